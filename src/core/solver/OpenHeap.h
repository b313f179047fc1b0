// The open list: entries of (fval, packed key) in a four-way heap, the smallest first, ties
// broken by the key (which orders as the configuration's NodeKey text). An entry carries no
// node: it stands for the open node of its configuration when that node has the entry's
// f-value. An entry whose node was replaced by a better one, or taken, is simply passed over
// when it comes first (the caller tests it); when such entries outnumber the others the list is
// swept. The four children of an entry are neighbours in memory, so a step down the heap
// touches one or two cache lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/MappedArray.h"
#include "solver/MemoryBudget.h"

namespace tilora {

template <class Key>
class TOpenHeap {
 public:
  struct Entry {
    std::int64_t fval;
    Key key;
  };

  explicit TOpenHeap(TMemoryBudget& budget) : budget_(budget) {}
  TOpenHeap(const TOpenHeap&) = delete;
  TOpenHeap& operator=(const TOpenHeap&) = delete;
  ~TOpenHeap() { budget_.Give(data_.bytes()); }

  std::size_t size() const { return size_; }
  std::size_t bytes() const { return data_.bytes(); }
  const Entry& top() const { return at(0); }

  void Push(std::int64_t fval, Key key) {
    if (size_ + kFront >= data_.capacity()) Grow();
    at(size_) = Entry{fval, key};
    SiftUp(size_++);
  }

  void Pop() {
    at(0) = at(--size_);
    if (size_ > 0) SiftDown(0);
  }

  void Clear() { size_ = 0; }

  // Keeps the entries for which keep(entry) is true and restores the heap order.
  template <class Keep>
  void Sweep(Keep keep) {
    std::size_t w = 0;
    for (std::size_t k = 0; k < size_; ++k)
      if (keep(at(k))) at(w++) = at(k);
    size_ = w;
    for (std::size_t k = w / 4 + 1; k-- > 0;)
      if (k < w) SiftDown(k);
  }

  static bool Before(const Entry& a, const Entry& b) { return a.fval != b.fval ? a.fval < b.fval : a.key < b.key; }

 private:
  // Three unused entries in front put the four children of every entry into one aligned group.
  static constexpr std::size_t kFront = 3;
  Entry& at(std::size_t k) const { return data_[k + kFront]; }

  void Grow() {
    const std::size_t cap = data_.capacity();
    std::size_t want = cap + cap / 4;
    if (want < cap + 4096) want = cap + 4096;
    const std::size_t more = data_.GrowthBytes(want);
    budget_.Take(more);
    try {
      data_.Grow(want);
    } catch (...) {
      budget_.Give(more);
      throw;
    }
  }

  void SiftUp(std::size_t k) {
    const Entry e = at(k);
    while (k > 0) {
      const std::size_t p = (k - 1) / 4;
      if (!Before(e, at(p))) break;
      at(k) = at(p);
      k = p;
    }
    at(k) = e;
  }

  void SiftDown(std::size_t k) {
    const std::size_t n = size_;
    const Entry e = at(k);
    for (;;) {
      const std::size_t c0 = 4 * k + 1;
      if (c0 >= n) break;
      // The children's own groups are requested before the comparisons pick one, so the next
      // level's misses overlap this level's.
      const std::size_t g0 = 4 * c0 + 1;
      if (g0 < n) {
        // Addresses by integer arithmetic: the last group may end inside the unused capacity.
        const std::uintptr_t g = reinterpret_cast<std::uintptr_t>(&at(g0));
        for (std::uintptr_t i = 0; i < 16 * sizeof(Entry); i += 64) __builtin_prefetch(reinterpret_cast<const void*>(g + i));
      }
      std::size_t best = c0;
      const std::size_t cend = c0 + 4 < n ? c0 + 4 : n;
      for (std::size_t c = c0 + 1; c < cend; ++c)
        if (Before(at(c), at(best))) best = c;
      if (!Before(at(best), e)) break;
      at(k) = at(best);
      k = best;
    }
    at(k) = e;
  }

  TMemoryBudget& budget_;
  TMappedArray<Entry> data_;
  std::size_t size_ = 0;
};

}  // namespace tilora
