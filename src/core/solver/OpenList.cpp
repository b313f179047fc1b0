#include "solver/OpenList.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/LargeBlock.h"
#include "solver/Node.h"

namespace tilora {

TOpenList::~TOpenList() { FreeLarge(data_, capbytes_); }

TOpenList::OrderKey TOpenList::KeyOf(const TmoveObj& node) {
  OrderKey k;
  const std::uint8_t* c = node.cells();
  const int n = node.ncells;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t code = c[i] ? (c[i] & 31u) : 31u;
    k.hi = (k.hi << 5) | (k.lo >> 59);
    k.lo = (k.lo << 5) | code;
  }
  // Left-align, so a key's first cell is its most significant part.
  const int shift = 128 - 5 * n;
  if (shift >= 128) {
    k.hi = k.lo = 0;
  } else if (shift >= 64) {
    k.hi = k.lo << (shift - 64);
    k.lo = 0;
  } else if (shift > 0) {
    k.hi = (k.hi << shift) | (k.lo >> (64 - shift));
    k.lo <<= shift;
  }
  return k;
}

// An entry is current while its node is open under the same fval and configuration. A marked
// entry's slot may have been reused by another node; that node then also has its own entry,
// identical to this one whenever this one would pass the test.
bool TOpenList::Current(const Entry& e) {
  return e.node->inopen && e.node->fval == e.fval && KeyOf(*e.node) == e.key;
}

void TOpenList::Grow() {
  const std::size_t cap = cap_ ? cap_ * 2 : 1024;
  // Whole cache lines, so the figure the memory budget counts is what the block occupies.
  const std::size_t bytes = ((cap + 3) * sizeof(Entry) + 63) / 64 * 64;
  auto* d = static_cast<Entry*>(AllocLarge(bytes));
  if (!d) throw std::bad_alloc();
  if (data_) std::memcpy(static_cast<void*>(d), data_, (size_ + 3) * sizeof(Entry));
  FreeLarge(data_, capbytes_);
  data_ = d;
  cap_ = cap;
  capbytes_ = bytes;
}

void TOpenList::Add(TmoveObj* node) {
  if (size_ == cap_) Grow();
  at(size_) = Entry{node->fval, KeyOf(*node), node};
  ++size_;
  node->inopen = 1;
  ++live_;
  SiftUp(size_ - 1);
}

void TOpenList::SiftUp(std::size_t k) {
  const Entry e = at(k);
  while (k > 0) {
    const std::size_t p = (k - 1) / 4;
    if (!Before(e, at(p))) break;
    at(k) = at(p);
    k = p;
  }
  at(k) = e;
}

void TOpenList::SiftDown(std::size_t k) {
  const std::size_t n = size_;
  const Entry e = at(k);
  for (;;) {
    const std::size_t c0 = 4 * k + 1;
    if (c0 >= n) break;
    // The children's own groups are requested before the comparisons pick one, so the miss of
    // the next level overlaps this one's.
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

void TOpenList::PopTop() {
  at(0) = at(size_ - 1);
  --size_;
  if (size_ > 0) SiftDown(0);
}

void TOpenList::DropMarkedTop() {
  while (size_ > 0 && !Current(at(0))) PopTop();
}

TmoveObj* TOpenList::First() {
  DropMarkedTop();
  return size_ ? at(0).node : nullptr;
}

void TOpenList::DeleteFirst() {
  DropMarkedTop();
  if (!size_) return;
  at(0).node->inopen = 0;
  --live_;
  PopTop();
  // The next first entry's node is read at the next First (its test) and then expanded; the
  // expansion of this one hides the miss.
  if (size_) __builtin_prefetch(at(0).node);
}

bool TOpenList::Remove(TmoveObj* node) {
  if (!node->inopen) return false;
  node->inopen = 0;
  --live_;
  if (size_ > 4096 && size_ > 2 * static_cast<std::size_t>(live_)) Sweep();
  return true;
}

void TOpenList::Sweep() {
  std::size_t w = 0;
  for (std::size_t k = 0; k < size_; ++k)
    if (Current(at(k))) at(w++) = at(k);
  size_ = w;
  for (std::size_t k = w / 4 + 1; k-- > 0;)
    if (k < w) SiftDown(k);
}

void TOpenList::Clear() {
  for (std::size_t k = 0; k < size_; ++k) at(k).node->inopen = 0;
  size_ = 0;
  live_ = 0;
}

}  // namespace tilora
