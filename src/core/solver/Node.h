// SPDX-License-Identifier: GPL-3.0-or-later
// The search node in its plain form (TmoveObj), the arena such nodes live in, and the three texts
// derived from a node: the configuration key (NodeKey), the fval-and-key text (FvalKey) and the
// move path (MovePath). They define how the open list orders nodes and how a path is read from
// a node. The program's search does not use them: it runs on compact nodes and packed keys that
// order exactly as these texts do (solver/SearchNodes.h, solver/PackedKey.h). The tests hold the
// search and the evaluation to them (SliderCore::Evaluate evaluates a TmoveObj), and a benchmark
// measures them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilora {

class TNodeArena;

// One search node. The configuration is stored right behind the fixed fields in the node's
// arena slot (one byte per cell), so a node costs one slot and no other allocation.
struct TmoveObj {
  TmoveObj* parent;        // the node this one was made from; nullptr for the root; not owned
  std::int64_t pathcost;   // sum of dist + extra over this node and all its ancestors
  std::int64_t fval;       // the open list's order: the smaller, the sooner expanded
  std::int32_t dist;       // Manhattan sum of the configuration
  std::int32_t depth;      // moves from the root
  std::uint8_t blankpos;   // cell of the blank
  char move;               // 'L', 'U', 'R' or 'D'; ' ' for the root; 0 until the maker sets it
  std::uint8_t ncells;     // length of the configuration (0 for an empty node)
  std::uint8_t inopen;     // has a live entry in the open list
  std::uint32_t reserved;

  std::uint8_t* cells() { return reinterpret_cast<std::uint8_t*>(this) + sizeof(TmoveObj); }
  const std::uint8_t* cells() const { return reinterpret_cast<const std::uint8_t*>(this) + sizeof(TmoveObj); }
  std::string_view view() const { return {reinterpret_cast<const char*>(cells()), ncells}; }

  // A node from a parent (a copy of its configuration and figures, one move deeper), or an empty
  // node when parent is nullptr.
  static TmoveObj* Create(TNodeArena& arena, const TmoveObj* parent);
};
static_assert(sizeof(TmoveObj) % 8 == 0);

// Fixed-size slots for the nodes of one search. Released nodes are reused; everything goes back
// in bulk when the arena is destroyed.
class TNodeArena {
 public:
  // cells: the longest configuration a node of this arena holds (at most 25).
  explicit TNodeArena(int cells);
  TNodeArena(const TNodeArena&) = delete;
  TNodeArena& operator=(const TNodeArena&) = delete;
  ~TNodeArena();

  // Raw storage for one node; Create fills it.
  TmoveObj* Allocate();
  // Gives a node's slot back for reuse. No other node may name it as its parent.
  void Release(TmoveObj* node);
  // Counts a node as released without touching it: the tables' releaser at the end of a search,
  // when the slots go back with the whole arena anyway.
  void Forget() { --live_; --g_live; }

  std::int64_t live() const { return live_; }
  std::int64_t made() const { return made_; }
  std::size_t MemoryBytes() const { return bytes_; }

  // Nodes of all arenas that are made and not yet released (0 whenever no search runs).
  static std::int64_t LiveNodes() { return g_live; }
  // Nodes made by all arenas since the program started.
  static std::int64_t MadeNodes() { return g_made; }

 private:
  void NewChunk();

  int cells_;
  std::size_t slot_;
  std::vector<std::pair<void*, std::size_t>> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  TmoveObj* free_ = nullptr;
  std::size_t chunkbytes_ = 64 * 1024;
  std::size_t bytes_ = 0;
  std::int64_t live_ = 0;
  std::int64_t made_ = 0;

  static inline std::int64_t g_live = 0;
  static inline std::int64_t g_made = 0;
};

// A short text kept inline, so building a key allocates nothing.
template <std::size_t N>
struct TKeyText {
  char data[N];
  std::uint8_t length = 0;
  std::string_view view() const { return {data, length}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
};

// Configuration key: one character per cell, code t for tile t, 'E' for the blank.
using TNodeKey = TKeyText<32>;
// Open-list key: fval as "%6.6d" (all digits kept, '-' first when negative) + NodeKey.
using TFvalKey = TKeyText<64>;

TNodeKey NodeKey(const TmoveObj& node);
TFvalKey FvalKey(const TmoveObj& node);
// The move letters from the root to the node.
std::string MovePath(const TmoveObj& node);

}  // namespace tilora
