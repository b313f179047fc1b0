// SPDX-License-Identifier: GPL-3.0-or-later
// THashStr: text keys to object references, open addressing with two-stage linear probing,
// deletion marks and additive growth. Each slot keeps its state byte, its object and its key
// (at most kMaxKeyCapacity bytes) side by side in one array, so storing a key allocates nothing
// and a probe usually costs a single cache miss.
//
// The table is kept in its own right, with its rules, its tests and its benchmark. The program
// itself does not use it: the weighted search files its configurations in a table of its own
// (solver/StateTable.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilora {

// Root of objects a table may release with the default releaser.
class TObject {
 public:
  virtual ~TObject() = default;
};

// One slot's record as the table sees it: the key ("" once deleted), the object (nil once
// deleted) and the deletion mark.
struct THashObject {
  std::string key;
  void* obj = nullptr;
  bool deleted = false;
};

class THashStr {
 public:
  // Releases a stored object; the default deletes it as a TObject.
  using Release = void (*)(void* obj, void* context);
  static void DeleteTObject(void* obj, void* context);

  static constexpr int kMaxKeyCapacity = 31;

  // size slots to start with (and as the growth step), load factor maxload; keycapacity is the
  // longest key the table will hold (25 is enough for every board).
  THashStr(int size, float maxload, bool keepstats, int keycapacity = 25);
  THashStr(const THashStr&) = delete;
  THashStr& operator=(const THashStr&) = delete;
  virtual ~THashStr();  // releases the slot arrays only, never the stored objects

  // The key's home slot: h := 1, then h := (c + 16 h) mod tablesize for every byte c.
  int Hash(std::string_view key) const;
  bool Find(std::string_view key, int& index);
  int IndexOf(std::string_view key);
  // Marks the live record in that slot deleted; an index without a live record is ignored.
  void Delete(int index);
  // Releases every record and stored object and returns to initsize slots.
  void Clear();
  bool Add(std::string_view key, void* obj);

  // One key's way through a table, for a caller that looks a key up and may then add it: the
  // home slot is computed once (and its cache lines requested by Prepare), and Find notes the
  // slot Add would fill. Results, figures and messages are those of Find and Add.
  struct TProbe {
    int home = -1;
    int size = 0;  // tablesize home belongs to
    std::uint64_t stamp = 0;
    int found = -1;
    int free = -1;
  };
  void Prepare(std::string_view key, TProbe& probe) const;
  bool Find(std::string_view key, TProbe& probe, int& index);
  bool Add(std::string_view key, void* obj, TProbe& probe);

  void SetReleaser(Release release, void* context) {
    release_ = release;
    releasecontext_ = context;
  }

  // Runs while the table grows, after every 16 kGrowingStep slots counted and every
  // kGrowingStep entries placed or copied, so an owner can keep a window alive through a long
  // refile. It must neither use this table nor throw.
  using Growing = void (*)(void* context);
  static constexpr int kGrowingStep = 1024;
  void SetGrowing(Growing growing, void* context) {
    growing_ = growing;
    growingcontext_ = context;
  }

  // Slot access for callers that hold an index from Find or IndexOf.
  void* obj(int index) const { return ObjAt(index); }
  template <class T>
  T* ObjAs(int index) const {
    return static_cast<T*>(ObjAt(index));
  }
  // The record in a slot, or nothing for a slot that has held nothing since the last
  // Init or Clear.
  std::optional<THashObject> slots(int index) const;
  // Bytes held by the slot array and the scratch kept for the next growth.
  std::size_t MemoryBytes() const;

  // Public figures, read by the tests and the benchmark.
  int tablesize = 0;
  int initsize = 0;
  float maxload = 0.5f;
  int rehashlimit = 0;
  int count = 0;
  bool keepstats = false;
  int probetotal = 0;
  int probemax = 0;
  int probecount = 0;

 private:
  // Per-slot meta byte: bits 0-4 key length, bits 5-6 state, bit 7 "key has a lower-case letter".
  static constexpr std::uint8_t kLenMask = 0x1F;
  static constexpr std::uint8_t kLive = 0x20;
  static constexpr std::uint8_t kDeleted = 0x40;
  static constexpr std::uint8_t kStateMask = 0x60;
  static constexpr std::uint8_t kLower = 0x80;

  void Init();
  void Rehash();
  // Rehash's parts: the live entries counted, and its two ways of refiling into newsize slots.
  int CountLive();
  int RefileInto(int newsize);
  void RefileByAdd(int newsize);
  // Add from home slot h; place, when not negative, is the slot Add's scan would stop at.
  bool AddFrom(std::string_view key, void* obj, int h, int place);
  void Allocate(int size);
  void FreeArrays();
  void ZeroMeta();
  int LimitFor(int size) const;
  void CountStage(int length);
  bool KeyEquals(int slot, std::string_view key, bool keylower) const;
  // Stores a key known to fit into a nil or deleted slot.
  void Store(int slot, std::string_view key, bool keylower, void* obj);
  void CheckKey(std::string_view key) const;

  // Slot layout: state byte, object pointer (unaligned), key bytes.
  static constexpr std::size_t kObjAt = 1;
  static constexpr std::size_t kKeyAt = 1 + sizeof(void*);
  std::uint8_t* Slot(int index) const { return slots_ + static_cast<std::size_t>(index) * stride_; }
  std::uint8_t& Meta(int index) const { return *Slot(index); }
  const char* KeyAt(int index) const { return reinterpret_cast<const char*>(Slot(index) + kKeyAt); }
  void* ObjAt(int index) const;
  void SetObj(int index, void* obj);

  int keycap_ = 25;
  std::size_t stride_ = 0;
  // Slots the current array was allocated for (its size when it is released).
  int allocslots_ = 0;
  // Divisor and reciprocal for Hash's reductions, refreshed whenever tablesize changes.
  mutable std::uint64_t hashdiv_ = 0;
  mutable std::uint64_t hashmul_ = 0;
  std::uint8_t* slots_ = nullptr;
  // Scratch of Rehash: occupancy of the new array.
  std::vector<std::uint64_t> occ_;
  // Raised by every change of the slots; with lastdeleted_, tells a TProbe whether its free slot
  // still holds.
  std::uint64_t stamp_ = 1;
  int lastdeleted_ = -1;
  Release release_ = &DeleteTObject;
  void* releasecontext_ = nullptr;
  Growing growing_ = nullptr;
  void* growingcontext_ = nullptr;
};

}  // namespace tilora
