// SPDX-License-Identifier: GPL-3.0-or-later
// The search's nodes, referred to by 32-bit index: 24 bytes each on boards of up to 25 cells,
// whose Manhattan sum fits a byte, 32 on larger ones. A node holds no configuration: the open
// list and the configuration table carry the packed key, and a node taken for expansion is
// unpacked from its key. Its f-value follows from its path cost and its own figure h
// (dist + extra): fval = pathcost - h + weight x h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/MappedArray.h"
#include "solver/MemoryBudget.h"

namespace tilora {

inline constexpr std::uint32_t kNoNode = 0xffffffffu;

// Nodes of every store on this thread, whatever its node type.
struct TNodeCount {
  static inline thread_local std::int64_t live = 0;
};

// Dist holds the Manhattan sum: at most 24 x 8 = 192 on 25 cells, at most 99 x 18 on 10X10. h
// (dist + extra) stays below 65536 on every board: Linear Conflict adds at most 90 a line of ten.
template <class Dist>
struct TSearchNodeOf {
  using DistType = Dist;
  std::int64_t pathcost;  // sum of dist + extra over this node and all its ancestors
  std::uint32_t parent;   // kNoNode for the root
  std::uint32_t next;     // expanded nodes of one configuration form a ring; free nodes a list
  std::int32_t depth;
  std::uint16_t h;        // dist + extra
  Dist dist;              // Manhattan sum
  std::uint8_t move;      // 'L', 'U', 'R', 'D', or ' ' for the root

  std::int64_t Fval(std::int64_t weight) const { return pathcost - h + weight * h; }
};
using TSearchNode = TSearchNodeOf<std::uint8_t>;
using TWideSearchNode = TSearchNodeOf<std::uint16_t>;
static_assert(sizeof(TSearchNode) == 24);
static_assert(sizeof(TWideSearchNode) == 32);

template <class Node>
class TNodeStoreOf {
 public:
  explicit TNodeStoreOf(TMemoryBudget& budget) : budget_(budget) {}
  TNodeStoreOf(const TNodeStoreOf&) = delete;
  TNodeStoreOf& operator=(const TNodeStoreOf&) = delete;
  ~TNodeStoreOf() {
    TNodeCount::live -= live_;
    budget_.Give(nodes_.bytes());
  }

  Node& operator[](std::uint32_t i) const { return nodes_[i]; }

  // A node's index; its fields are the caller's to fill. Reuses released nodes first.
  std::uint32_t Allocate() {
    std::uint32_t i;
    if (free_ != kNoNode) {
      i = free_;
      free_ = nodes_[i].next;
    } else {
      if (used_ == nodes_.capacity()) Grow();
      i = static_cast<std::uint32_t>(used_++);
    }
    ++live_;
    ++TNodeCount::live;
    return i;
  }
  // Gives a node back; no other node may name it as its parent.
  void Release(std::uint32_t i) {
    nodes_[i].next = free_;
    free_ = i;
    --live_;
    --TNodeCount::live;
  }

  // Nodes of all searches that are allocated now (0 whenever no search runs).
  static std::int64_t LiveNodes() { return TNodeCount::live; }

 private:
  void Grow() {
    const std::size_t cap = nodes_.capacity();
    if (cap >= kNoNode - 1) throw std::bad_alloc();
    // A quarter more each time (no copy is made, so small steps cost little), from 64 KiB.
    std::size_t want = cap + cap / 4;
    if (want < cap + 2730) want = cap + 2730;
    if (want > kNoNode - 1) want = kNoNode - 1;
    GrowWithin(budget_, nodes_, want);
  }

  TMemoryBudget& budget_;
  TMappedArray<Node> nodes_;
  std::size_t used_ = 0;
  std::uint32_t free_ = kNoNode;
  std::int64_t live_ = 0;
};
using TNodeStore = TNodeStoreOf<TSearchNode>;

}  // namespace tilora
