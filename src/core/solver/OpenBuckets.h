// SPDX-License-Identifier: GPL-3.0-or-later
// The open list: entries of (fval, packed key), the smallest fval first and, among equal
// fvals, the smallest key (which orders as the configuration's NodeKey text). An entry carries
// no node: it stands for the open node of its configuration when that node has the entry's
// f-value. An entry whose node was replaced by a better one, or taken, is simply passed over
// when it comes first (the caller tests it); when such entries outnumber the others the list is
// swept.
//
// Entries are kept in one bucket per f-value, each a four-way heap of keys, with a small heap of
// the buckets by f-value beside them. A search takes from the smallest f-value and files most
// new nodes at f-values close to it, so the buckets it works on stay in the cache, where one
// heap over all entries would walk down to its far leaves at every take; and an entry is just
// its key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "solver/MemoryBudget.h"

namespace tilora {

template <class Key>
class TOpenBuckets {
 public:
  struct Entry {
    std::int64_t fval;
    Key key;
  };

  explicit TOpenBuckets(TMemoryBudget& budget) : budget_(budget) { ResizeMap(64); }
  TOpenBuckets(const TOpenBuckets&) = delete;
  TOpenBuckets& operator=(const TOpenBuckets&) = delete;
  ~TOpenBuckets() {
    for (Bucket& b : buckets_) std::free(b.keys);
    budget_.Give(bytes_);
  }

  std::size_t size() const { return size_; }
  // The first entry; the list must not be empty.
  Entry top() const {
    const Bucket& b = buckets_[order_[0]];
    return Entry{b.fval, b.keys[0]};
  }
  // Takes the first entry out.
  void Pop() {
    const std::uint32_t bi = order_[0];
    Bucket& b = buckets_[bi];
    PopKey(b);
    --size_;
    if (b.size == 0) DropBucket(bi);
  }

  void Push(std::int64_t fval, Key key) {
    std::uint32_t bi = FindBucket(fval);
    if (bi == kNone) bi = NewBucket(fval);
    Bucket& b = buckets_[bi];
    if (b.size == b.cap) GrowBucket(b);
    b.keys[b.size] = key;
    SiftUpKey(b, b.size++);
    ++size_;
  }

  void Clear() {
    while (!order_.empty()) {
      const std::uint32_t bi = order_.back();
      buckets_[bi].size = 0;
      DropBucket(bi);
    }
    size_ = 0;
  }

  // Visits the entries in the list's order, the first first, until visit(entry) returns false.
  // Each entry visited costs a step down a small frontier of the buckets' heap and of its
  // bucket's heap; nothing is changed.
  template <class Visit>
  void VisitInOrder(Visit visit) const {
    std::vector<std::size_t> outer, inner;  // positions in order_, in a bucket's keys; min-heaps
    const auto outerlater = [&](std::size_t a, std::size_t b) { return Earlier(order_[b], order_[a]); };
    if (!order_.empty()) outer.push_back(0);
    while (!outer.empty()) {
      std::pop_heap(outer.begin(), outer.end(), outerlater);
      const std::size_t at = outer.back();
      outer.pop_back();
      for (std::size_t c = 2 * at + 1; c <= 2 * at + 2 && c < order_.size(); ++c) {
        outer.push_back(c);
        std::push_heap(outer.begin(), outer.end(), outerlater);
      }
      const Bucket& b = buckets_[order_[at]];
      const auto innerlater = [&](std::size_t x, std::size_t y) { return b.keys[y] < b.keys[x]; };
      inner.assign(1, 0);
      while (!inner.empty()) {
        std::pop_heap(inner.begin(), inner.end(), innerlater);
        const std::size_t k = inner.back();
        inner.pop_back();
        if (!visit(Entry{b.fval, b.keys[k]})) return;
        for (std::size_t c = 4 * k + 1; c <= 4 * k + 4 && c < b.size; ++c) {
          inner.push_back(c);
          std::push_heap(inner.begin(), inner.end(), innerlater);
        }
      }
    }
  }

  // Keeps the entries for which keep(entry) is true.
  template <class Keep>
  void Sweep(Keep keep) {
    for (std::size_t i = order_.size(); i-- > 0;) {
      const std::uint32_t bi = order_[i];
      Bucket& b = buckets_[bi];
      std::uint32_t w = 0;
      for (std::uint32_t k = 0; k < b.size; ++k)
        if (keep(Entry{b.fval, b.keys[k]})) b.keys[w++] = b.keys[k];
      size_ -= b.size - w;
      b.size = w;
      for (std::uint32_t k = w / 4 + 1; k-- > 0;)
        if (k < w) SiftDownKey(b, k);
    }
    std::vector<std::uint32_t> empty;
    for (const std::uint32_t bi : order_)
      if (buckets_[bi].size == 0) empty.push_back(bi);
    for (const std::uint32_t bi : empty) DropBucket(bi);
  }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  struct Bucket {
    std::int64_t fval = 0;
    Key* keys = nullptr;
    std::uint32_t size = 0, cap = 0;
    std::uint32_t place = 0;  // position in order_
  };
  struct MapSlot {
    std::int64_t fval;
    std::uint32_t bucket;  // kNone in a free slot
  };

  static std::uint64_t Mix(std::int64_t f) {
    std::uint64_t x = static_cast<std::uint64_t>(f) * 0x9e3779b97f4a7c15ULL;
    return x ^ (x >> 29);
  }

  // --- the map from f-value to bucket: open addressing, at most half full, no deletion marks
  // (a removal shifts the following entries back).
  std::uint32_t FindBucket(std::int64_t f) const {
    for (std::size_t i = Mix(f) & mapmask_;; i = (i + 1) & mapmask_) {
      const MapSlot& s = map_[i];
      if (s.bucket == kNone) return kNone;
      if (s.fval == f) return s.bucket;
    }
  }
  void MapAdd(std::int64_t f, std::uint32_t bucket) {
    if ((mapcount_ + 1) * 2 > map_.size()) ResizeMap(map_.size() * 2);
    std::size_t i = Mix(f) & mapmask_;
    while (map_[i].bucket != kNone) i = (i + 1) & mapmask_;
    map_[i] = MapSlot{f, bucket};
    ++mapcount_;
  }
  void MapRemove(std::int64_t f) {
    std::size_t i = Mix(f) & mapmask_;
    while (map_[i].fval != f || map_[i].bucket == kNone) i = (i + 1) & mapmask_;
    // Shift back every following entry whose home does not lie between the hole and itself.
    for (std::size_t j = (i + 1) & mapmask_; map_[j].bucket != kNone; j = (j + 1) & mapmask_) {
      const std::size_t home = Mix(map_[j].fval) & mapmask_;
      const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (between) continue;
      map_[i] = map_[j];
      i = j;
    }
    map_[i].bucket = kNone;
    --mapcount_;
  }
  void ResizeMap(std::size_t slots) {
    std::vector<MapSlot> old;
    old.swap(map_);
    const std::size_t more = slots * sizeof(MapSlot);
    budget_.Take(more);
    try {
      map_.assign(slots, MapSlot{0, kNone});
    } catch (...) {
      budget_.Give(more);
      map_.swap(old);
      throw;
    }
    budget_.Give(old.size() * sizeof(MapSlot));
    bytes_ += more - old.size() * sizeof(MapSlot);
    mapmask_ = slots - 1;
    mapcount_ = 0;
    for (const MapSlot& s : old)
      if (s.bucket != kNone) MapAdd(s.fval, s.bucket);
  }

  // --- the buckets, and the heap of buckets by f-value (order_)
  bool Earlier(std::uint32_t a, std::uint32_t b) const { return buckets_[a].fval < buckets_[b].fval; }
  void PlaceOrder(std::size_t k, std::uint32_t bi) {
    order_[k] = bi;
    buckets_[bi].place = static_cast<std::uint32_t>(k);
  }
  void OrderUp(std::size_t k) {
    const std::uint32_t bi = order_[k];
    while (k > 0) {
      const std::size_t p = (k - 1) / 2;
      if (!Earlier(bi, order_[p])) break;
      PlaceOrder(k, order_[p]);
      k = p;
    }
    PlaceOrder(k, bi);
  }
  void OrderDown(std::size_t k) {
    const std::size_t n = order_.size();
    const std::uint32_t bi = order_[k];
    for (;;) {
      std::size_t c = 2 * k + 1;
      if (c >= n) break;
      if (c + 1 < n && Earlier(order_[c + 1], order_[c])) ++c;
      if (!Earlier(order_[c], bi)) break;
      PlaceOrder(k, order_[c]);
      k = c;
    }
    PlaceOrder(k, bi);
  }

  std::uint32_t NewBucket(std::int64_t f) {
    std::uint32_t bi;
    if (!spare_.empty()) {
      bi = spare_.back();
      spare_.pop_back();
    } else {
      bi = static_cast<std::uint32_t>(buckets_.size());
      buckets_.emplace_back();
    }
    buckets_[bi].fval = f;
    MapAdd(f, bi);
    order_.push_back(bi);
    OrderUp(order_.size() - 1);
    return bi;
  }

  // Takes an empty bucket out of the map and the order. Its key array is kept for the next
  // bucket made, unless it is big.
  void DropBucket(std::uint32_t bi) {
    Bucket& b = buckets_[bi];
    MapRemove(b.fval);
    const std::size_t k = b.place;
    const std::uint32_t last = order_.back();
    order_.pop_back();
    if (k < order_.size()) {
      PlaceOrder(k, last);
      OrderDown(k);
      OrderUp(buckets_[last].place);
    }
    if (b.cap > kKeepKeys) {
      std::free(b.keys);
      budget_.Give(std::size_t{b.cap} * sizeof(Key));
      bytes_ -= std::size_t{b.cap} * sizeof(Key);
      b.keys = nullptr;
      b.cap = 0;
    }
    spare_.push_back(bi);
  }

  void GrowBucket(Bucket& b) {
    const std::size_t cap = b.cap ? std::size_t{b.cap} * 2 : 8;
    if (cap > 0xffffffffu) throw std::bad_alloc();
    const std::size_t more = (cap - b.cap) * sizeof(Key);
    budget_.Take(more);
    // Large blocks are mapped by malloc and grow by remapping, without a copy.
    void* p = std::realloc(b.keys, cap * sizeof(Key));
    if (!p) {
      budget_.Give(more);
      throw std::bad_alloc();
    }
    b.keys = static_cast<Key*>(p);
    b.cap = static_cast<std::uint32_t>(cap);
    bytes_ += more;
  }

  // --- the keys of one bucket: a four-way heap
  static void SiftUpKey(Bucket& b, std::uint32_t k) {
    const Key e = b.keys[k];
    while (k > 0) {
      const std::uint32_t p = (k - 1) / 4;
      if (!(e < b.keys[p])) break;
      b.keys[k] = b.keys[p];
      k = p;
    }
    b.keys[k] = e;
  }
  static void SiftDownKey(Bucket& b, std::uint32_t k) {
    const std::uint32_t n = b.size;
    const Key e = b.keys[k];
    for (;;) {
      const std::uint32_t c0 = 4 * k + 1;
      if (c0 >= n) break;
      std::uint32_t best = c0;
      const std::uint32_t cend = c0 + 4 < n ? c0 + 4 : n;
      for (std::uint32_t c = c0 + 1; c < cend; ++c)
        if (b.keys[c] < b.keys[best]) best = c;
      if (!(b.keys[best] < e)) break;
      b.keys[k] = b.keys[best];
      k = best;
    }
    b.keys[k] = e;
  }
  static void PopKey(Bucket& b) {
    b.keys[0] = b.keys[--b.size];
    if (b.size > 0) SiftDownKey(b, 0);
  }

  static constexpr std::uint32_t kKeepKeys = 4096;

  TMemoryBudget& budget_;
  std::vector<Bucket> buckets_;
  std::vector<std::uint32_t> spare_;
  std::vector<std::uint32_t> order_;
  std::vector<MapSlot> map_;
  std::size_t mapmask_ = 0, mapcount_ = 0;
  std::size_t size_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace tilora
