// SPDX-License-Identifier: GPL-3.0-or-later
// The search's own structures: mapped arrays that grow without a copy, the configuration table
// that grows in place, the memory budget, and the memory figure the window shows.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "platform/MappedArray.h"
#include "platform/Platform.h"
#include "solver/MemoryBudget.h"
#include "solver/PackedKey.h"
#include "solver/Search.h"
#include "solver/StateTable.h"

namespace tilora {
namespace {

TEST(MappedArray, GrowsKeepingItsContentsWithTheNewPartZero) {
  const std::size_t before = MappedBytes();
  {
    TMappedArray<std::uint64_t> a;
    a.Grow(1000);
    for (std::size_t i = 0; i < 1000; ++i) a[i] = i * 7 + 1;
    for (const std::size_t n : {std::size_t{5000}, std::size_t{1} << 20, std::size_t{3} << 20}) {
      a.Grow(n);
      ASSERT_GE(a.capacity(), n);
      for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(a[i], i * 7 + 1);
      ASSERT_EQ(a[n - 1], 0u);
    }
    EXPECT_EQ(MappedBytes() - before, a.bytes());
  }
  EXPECT_EQ(MappedBytes(), before);
}

// "Memory in use" counts the arrays the search maps directly, not only malloc's heap.
TEST(MappedArray, HeapFigureCountsMappedArrays) {
  const std::size_t before = HeapBytes();
  TMappedArray<char> a;
  a.Grow(std::size_t{64} << 20);
  std::memset(a.data(), 1, a.bytes());
  EXPECT_GE(HeapBytes(), before + (std::size_t{64} << 20));
}

template <class Key>
Key RandomKey(std::mt19937_64& rng) {
  Key k;
  if constexpr (sizeof(Key) == 8) {
    k.v = rng() | 1;
  } else if constexpr (sizeof(Key) == 16) {
    k.hi = rng();
    k.lo = rng() | 1;
  } else {
    for (std::uint64_t& w : k.w) w = rng();
    k.w[0] |= 1;
  }
  return k;
}

template <class Key>
struct KeyHash {
  std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.Hash()); }
};

// Records are found, with what was written into them, across many growths in place; a growth
// calls back while it refiles; a budget too small for a growth refuses it and keeps the table.
template <class Key>
void CheckTable() {
  TMemoryBudget budget(std::size_t{1} << 30);
  int calls = 0;
  bool growingseen = false;
  struct Context {
    int* calls;
    bool* growingseen;
    const TStateTable<Key>* table;
  } context{&calls, &growingseen, nullptr};
  TStateTable<Key> table(
      budget,
      [](void* c) {
        auto* x = static_cast<Context*>(c);
        ++*x->calls;
        *x->growingseen = *x->growingseen || x->table->growing();
      },
      &context);
  context.table = &table;
  std::unordered_map<Key, std::uint32_t, KeyHash<Key>> ref;
  std::mt19937_64 rng(3);
  std::vector<Key> keys;
  for (std::uint32_t i = 0; i < 200000; ++i) {
    const Key k = RandomKey<Key>(rng);
    if (ref.count(k)) continue;
    auto& r = table.FindOrAdd(k);
    ASSERT_EQ(r.open, kNoNode);
    ASSERT_EQ(r.expanded, kNoNode);
    r.open = i;
    r.expanded = ~i;
    ref[k] = i;
    keys.push_back(k);
    if ((i & (i - 1)) == 0 || i == 199999) {
      for (const Key& x : keys) {
        const auto* found = table.Find(x);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->open, ref[x]);
        ASSERT_EQ(found->expanded, ~ref[x]);
        ASSERT_EQ(&table.FindOrAdd(x), found);
      }
      for (int m = 0; m < 100; ++m) ASSERT_EQ(table.Find(RandomKey<Key>(rng)), nullptr);
    }
  }
  EXPECT_EQ(table.count(), ref.size());
  EXPECT_LE(table.count() * 4, table.capacity() * 3);
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(growingseen);
  EXPECT_FALSE(table.growing());
}

TEST(StateTable, FindsEveryRecordAcrossGrowthsInPlace64) { CheckTable<TKey64>(); }
TEST(StateTable, FindsEveryRecordAcrossGrowthsInPlace128) { CheckTable<TKey128>(); }
TEST(StateTable, FindsEveryRecordAcrossGrowthsInPlaceWide) { CheckTable<TKeyWide100>(); }

TEST(StateTable, AGrowthPastTheBudgetIsRefusedAndTheTableStaysWhole) {
  TMemoryBudget budget(std::size_t{1} << 20);
  TStateTable<TKey64> table(budget, nullptr, nullptr);
  std::mt19937_64 rng(5);
  std::vector<TKey64> keys;
  bool refused = false;
  for (int i = 0; i < 100000 && !refused; ++i) {
    const TKey64 k = RandomKey<TKey64>(rng);
    const std::size_t count = table.count();
    try {
      table.FindOrAdd(k).open = static_cast<std::uint32_t>(i);
      keys.push_back(k);
    } catch (const EOutOfMemory&) {
      refused = true;
      EXPECT_EQ(table.count(), count);
    }
  }
  ASSERT_TRUE(refused);
  EXPECT_LE(budget.used(), budget.limit());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_NE(table.Find(keys[i]), nullptr);
    EXPECT_EQ(table.Find(keys[i])->open, i);
  }
}

// A search that fits its budget exactly runs to its end with the same figures; one byte less
// and the growth that needs it stops the search.
TEST(SearchBudget, ASearchThatFitsItsBudgetIsNeverStoppedEarly) {
  const auto run = [](std::size_t limit, std::size_t* peak) {
    test::RecordingPlatform platform;
    SliderCore b(TemplatePanel{}, 4, 4);
    b.target = test::Goal(b);
    test::SetCells(b, {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2});
    b.weight = 28;
    b.BeginFast();
    b.memorylimit = limit;
    const TSearchResult r = b.Search(test::Goal(b), [](const TSearch&) {});
    if (peak) *peak = r.peakbytes;
    test::ExpectIdle(b);
    return std::make_pair(r.Solved(), b.stats.loops);
  };
  std::size_t peak = 0;
  const auto free = run(0, &peak);
  ASSERT_TRUE(free.first);
  ASSERT_GT(peak, std::size_t{1} << 20);
  EXPECT_EQ(run(peak, nullptr), free);
  EXPECT_THROW(run(peak - 1, nullptr), EOutOfMemory);
}

}  // namespace
}  // namespace tilora
