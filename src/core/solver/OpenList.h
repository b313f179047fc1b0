// The open list: the open nodes in ascending (fval, NodeKey bytes as unsigned) order, its first
// entry being the next node to expand. A four-way heap of small entries that carry the node's
// order key, so sifting never touches a node; the four children of an entry share two cache
// lines. An entry taken out from the middle is only marked
// (its node leaves the list); marked entries are passed over when they come first and swept
// out when they grow as many as the live ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tilora {

struct TmoveObj;

class TOpenList {
 public:
  TOpenList() = default;
  TOpenList(const TOpenList&) = delete;
  TOpenList& operator=(const TOpenList&) = delete;
  ~TOpenList();

  // Files a node under its current fval and configuration. The node must not be in the list.
  void Add(TmoveObj* node);
  // The node of the first entry; nullptr when the list is empty.
  TmoveObj* First();
  // Removes the first entry.
  void DeleteFirst();
  // Takes the node's entry out; false when the list holds no entry with the node's fval and
  // configuration.
  bool Remove(TmoveObj* node);
  // Live entries.
  int Count() const { return live_; }
  // Empties the list; the nodes are not released (the list owns none).
  void Clear();
  std::size_t MemoryBytes() const { return capbytes_; }

  // The order key of a configuration: five bits per cell from the first cell on, tile t as t and
  // the blank as 31, so comparing keys compares the NodeKey bytes as unsigned.
  struct OrderKey {
    std::uint64_t hi = 0, lo = 0;
    friend bool operator==(const OrderKey&, const OrderKey&) = default;
  };
  static OrderKey KeyOf(const TmoveObj& node);

 private:
  struct alignas(32) Entry {
    std::int64_t fval;
    OrderKey key;
    TmoveObj* node;
  };
  static bool Before(const Entry& a, const Entry& b) {
    if (a.fval != b.fval) return a.fval < b.fval;
    if (a.key.hi != b.key.hi) return a.key.hi < b.key.hi;
    return a.key.lo < b.key.lo;
  }
  static bool Current(const Entry& e);
  // Entry k of the heap (k = 0 is the first); three unused entries in front align the groups of
  // children.
  Entry& at(std::size_t k) { return data_[k + 3]; }
  void Grow();
  void SiftUp(std::size_t k);
  void SiftDown(std::size_t k);
  void PopTop();
  void DropMarkedTop();
  void Sweep();

  Entry* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;  // entries that fit, not counting the three in front
  std::size_t capbytes_ = 0;
  int live_ = 0;
};

}  // namespace tilora
