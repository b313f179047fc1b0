// The configurations a search has reached, each with its open node (at most one) and its
// expanded nodes, oldest first. A configuration once reached stays open or expanded until the
// search ends, so records are never removed and the table needs no deletion marks.
//
// Open addressing with linear probing, at most three quarters full. A growth doubles the slot
// array in place (the pages are remapped, not copied) and refiles the records where they stand:
// a record is lifted out, put at the first slot from its new home that is free or holds a record
// not yet refiled, and the record it displaces is refiled next. Refiled records never move
// again and the slots between a record's home and its place stay taken, so every lookup finds
// its record. Slot positions are invisible outside the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/MappedArray.h"
#include "solver/MemoryBudget.h"
#include "solver/SearchNodes.h"

namespace tilora {

template <class Key>
class TStateTable {
 public:
  struct Record {
    Key key;                 // empty (all bits zero) in a free slot
    std::uint32_t open;      // the open node, kNoNode when none
    std::uint32_t expanded;  // the newest expanded node of the ring, kNoNode when none
  };
  // Called every so often while a growth refiles the records (the window's events run there).
  using Progress = void (*)(void* context);

  TStateTable(TMemoryBudget& budget, Progress progress, void* context)
      : budget_(budget), progress_(progress), context_(context) {
    Resize(kInitialSlots);
  }
  TStateTable(const TStateTable&) = delete;
  TStateTable& operator=(const TStateTable&) = delete;
  ~TStateTable() { budget_.Give(slots_.bytes()); }

  std::size_t count() const { return count_; }
  std::size_t capacity() const { return mask_ + 1; }
  std::size_t bytes() const { return slots_.bytes(); }
  // True while a growth refiles the records.
  bool growing() const { return growing_; }

  void Prefetch(Key key) const { __builtin_prefetch(&slots_[key.Hash() & mask_]); }

  Record* Find(Key key) const {
    for (std::size_t i = key.Hash() & mask_;; i = (i + 1) & mask_) {
      Record& r = slots_[i];
      if (r.key == key) return &r;
      if (r.key.empty()) return nullptr;
    }
  }

  // The record of the configuration, made (with no open and no expanded node) when there is
  // none. The reference holds until the next call that may add a record.
  Record& FindOrAdd(Key key) {
    std::size_t i = key.Hash() & mask_;
    for (;; i = (i + 1) & mask_) {
      Record& r = slots_[i];
      if (r.key == key) return r;
      if (r.key.empty()) break;
    }
    if ((count_ + 1) * 4 > capacity() * 3) {
      Grow();
      for (i = key.Hash() & mask_; !slots_[i].key.empty(); i = (i + 1) & mask_) {
      }
    }
    Record& r = slots_[i];
    r.key = key;
    r.open = kNoNode;
    r.expanded = kNoNode;
    ++count_;
    return r;
  }

 private:
  static constexpr std::size_t kInitialSlots = 1024;

  void Resize(std::size_t slots) {
    GrowWithin(budget_, slots_, slots);
    mask_ = slots - 1;
  }

  void Grow() {
    const std::size_t old = capacity();
    const std::size_t cap = old * 2;
    // The marks of refiled records, one bit a slot, for the time of the growth.
    const std::size_t markbytes = (cap + 63) / 64 * 8;
    budget_.Take(markbytes);
    struct GiveBack {
      TMemoryBudget& b;
      std::size_t n;
      ~GiveBack() { b.Give(n); }
    } giveback{budget_, markbytes};
    std::vector<std::uint64_t> done((cap + 63) / 64, 0);
    Resize(cap);  // the new half reads as zero: free slots

    growing_ = true;
    struct Grown {
      bool& flag;
      ~Grown() { flag = false; }
    } grown{growing_};
    const auto isdone = [&](std::size_t i) { return (done[i >> 6] >> (i & 63)) & 1u; };
    const auto markdone = [&](std::size_t i) { done[i >> 6] |= std::uint64_t{1} << (i & 63); };
    std::size_t refiled = 0;
    for (std::size_t i = 0; i < cap; ++i) {
      if (slots_[i].key.empty() || isdone(i)) continue;
      Record moving = slots_[i];
      slots_[i].key = Key{};
      for (;;) {
        std::size_t j = moving.key.Hash() & mask_;
        while (!slots_[j].key.empty() && isdone(j)) j = (j + 1) & mask_;
        const Record displaced = slots_[j];
        slots_[j] = moving;
        markdone(j);
        if ((++refiled & 0x3fff) == 0 && progress_) progress_(context_);
        if (displaced.key.empty()) break;
        moving = displaced;
      }
    }
  }

  TMemoryBudget& budget_;
  Progress progress_;
  void* context_;
  TMappedArray<Record> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  bool growing_ = false;
};

}  // namespace tilora
