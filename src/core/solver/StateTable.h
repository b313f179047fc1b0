// SPDX-License-Identifier: GPL-3.0-or-later
// The configurations a search has reached, each with its open node (at most one) and its
// expanded nodes, oldest first. A configuration once reached stays open or expanded until the
// search ends, so records are never removed and the table needs no deletion marks.
//
// Open addressing, at most three quarters full, probing a line of four slots (one cache line)
// first: a record's home slot, the other slots of its line, then the following lines in turn.
// Keys spread a configuration and its sideways neighbours over one line (TKey64::Hash), and a
// record stays in its line while the line has room, so one line read finds it.
//
// A growth doubles the slot array in place (the pages are remapped, not copied) and refiles the
// records where they stand: a record is lifted out, put at the first slot of its probe sequence
// that is free or holds a record not yet refiled, and the record it displaces is refiled next.
// Refiled records never move again and the slots before a record's place in its probe sequence
// stay taken, so every lookup finds its record. Slot positions are invisible outside the table.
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
  // True while a growth refiles the records.
  bool growing() const { return growing_; }

  void Prefetch(Key key) const { __builtin_prefetch(&slots_[key.Hash() & mask_]); }

  Record* Find(Key key) const {
    for (Probe p(key.Hash(), mask_);; p.Next()) {
      Record& r = slots_[p.slot];
      if (r.key == key) return &r;
      if (r.key.empty()) return nullptr;
    }
  }

  // Calls f(record) for every record, in no particular order.
  template <class F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < capacity(); ++i)
      if (!slots_[i].key.empty()) f(slots_[i]);
  }

  // The record of the configuration, made (with no open and no expanded node) when there is
  // none. The reference holds until the next call that may add a record.
  Record& FindOrAdd(Key key) {
    Probe p(key.Hash(), mask_);
    for (;; p.Next()) {
      Record& r = slots_[p.slot];
      if (r.key == key) return r;
      if (r.key.empty()) break;
    }
    if ((count_ + 1) * 4 > capacity() * 3) {
      Grow();
      for (p = Probe(key.Hash(), mask_); !slots_[p.slot].key.empty(); p.Next()) {
      }
    }
    Record& r = slots_[p.slot];
    r.key = key;
    r.open = kNoNode;
    r.expanded = kNoNode;
    ++count_;
    return r;
  }

 private:
  static constexpr std::size_t kInitialSlots = 1024;

  // The probe sequence from a home slot: the four slots of its line, the home first, then the
  // following lines whole.
  struct Probe {
    std::size_t slot, line, mask;
    unsigned step = 0;
    Probe(std::uint64_t hash, std::size_t m) : slot(hash & m), line(hash & m & ~std::size_t{3}), mask(m) {}
    void Next() {
      ++step;
      if (step < 4) {
        slot = line | ((slot + 1) & 3);
      } else {
        if ((step & 3) == 0) line = (line + 4) & mask;
        slot = line | (step & 3);
      }
    }
  };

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
        Probe p(moving.key.Hash(), mask_);
        while (!slots_[p.slot].key.empty() && isdone(p.slot)) p.Next();
        const std::size_t j = p.slot;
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
