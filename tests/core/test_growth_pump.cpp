// SPDX-License-Identifier: GPL-3.0-or-later
// The message pump while the search's tables grow: a table calls its owner back as it refiles,
// the search lets events run then, and what those events do (a cancel, an error) takes effect
// as at the top of an iteration, with the same figures and nothing left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "hash/HashStr.h"
#include "solver/Search.h"

namespace tilora {
namespace {

using test::RecordingPlatform;

std::string Key(int i) {
  char k[16];
  std::snprintf(k, sizeof k, "K%07d", i);
  return k;
}

TEST(GrowthPump, TableCallsBackOnlyWhileItGrows) {
  RecordingPlatform platform;
  THashStr t(99991, 0.5f, false);
  int calls = 0;
  int countseen = -1;
  t.SetGrowing([](void* c) { ++*static_cast<int*>(c); }, &calls);
  static int obj;
  for (int i = 0; i < 49995; ++i) ASSERT_TRUE(t.Add(Key(i), &obj));
  EXPECT_EQ(calls, 0);
  int found = 0;
  EXPECT_TRUE(t.Find(Key(7), found));
  t.Delete(found);
  ASSERT_TRUE(t.Add(Key(7), &obj));
  EXPECT_EQ(calls, 0);

  // The Add that passes the limit grows the table: the count of its slots and the refile of its
  // 49996 entries call back along the way, at least once per kGrowingStep entries.
  ASSERT_TRUE(t.Add(Key(49995), &obj));
  EXPECT_EQ(t.tablesize, 199982);
  const int scanned = 99991 / (16 * THashStr::kGrowingStep);
  EXPECT_GE(calls, scanned + 49996 / THashStr::kGrowingStep);
  for (const int i : {0, 7, 25000, 49995}) EXPECT_GE(t.IndexOf(Key(i)), 0) << i;
  EXPECT_TRUE(platform.messages.empty());

  // Without a callback the table grows as before.
  t.SetGrowing(nullptr, nullptr);
  countseen = calls;
  for (int i = 49996; i < 100000; ++i) ASSERT_TRUE(t.Add(Key(i), &obj));
  EXPECT_EQ(t.tablesize, 299973);
  EXPECT_EQ(calls, countseen);
  t.SetReleaser([](void*, void*) {}, nullptr);
  t.Clear();
}

// Korf's first instance at weight 28: about 98 thousand expansions and 81 thousand open nodes, so
// the configuration table grows several times with tens of thousands of records to refile.
struct GrowingSearch {
  RecordingPlatform platform;
  SliderCore b;
  explicit GrowingSearch(int interval) : b(TemplatePanel{}, 4, 4) {
    b.target = test::Goal(b);
    test::SetCells(b, {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2});
    b.weight = 28;
    b.BeginFast();
    b.pumpinterval = interval;
    b.OnStats = [](SliderCore&) {};
  }
  bool Run() { return b.Solve(test::Goal(b)); }

  static bool Growing() { return TSearch::Running() && TSearch::Running()->Growing(); }
};

TEST(GrowthPump, SearchPumpsWhileItsTablesGrowWithTheSameFigures) {
  GrowingSearch quiet(10);
  ASSERT_TRUE(quiet.Run());

  GrowingSearch s(0);  // the pump runs at every chance
  int growing = 0;
  s.platform.onpump = [&] {
    if (s.b.searching && s.Growing()) ++growing;
  };
  ASSERT_TRUE(s.Run());
  EXPECT_GT(growing, 0);
  EXPECT_EQ(s.b.stats.loops, quiet.b.stats.loops);
  EXPECT_EQ(s.b.stats.maxchecked, quiet.b.stats.maxchecked);
  EXPECT_EQ(s.b.stats.maxactive, quiet.b.stats.maxactive);
  EXPECT_EQ(s.b.stats.solutionsteps, quiet.b.stats.solutionsteps);
  EXPECT_EQ(s.b.cells, s.b.target);
  test::ExpectIdle(s.b);
}

TEST(GrowthPump, CancelDuringGrowthEndsAtTheNextTopOfAnIteration) {
  GrowingSearch s(0);
  std::int64_t loops = -1;
  s.platform.onpump = [&] {
    if (loops < 0 && s.b.searching && s.Growing()) {
      loops = TSearch::Running()->Figures().loops;
      s.b.Tag = 1;
    }
  };
  EXPECT_FALSE(s.Run());
  ASSERT_GT(loops, 0);
  EXPECT_EQ(s.b.stats.loops, loops);  // the iteration that was growing still finished
  test::ExpectIdle(s.b);
}

TEST(GrowthPump, ErrorFromAHandlerDuringGrowthPassesThroughTheCleanUp) {
  GrowingSearch s(0);
  std::int64_t loops = -1;
  int after = 0;
  s.platform.onpump = [&] {
    if (loops >= 0) {
      ++after;  // a held error lets no further pump run in that growth
      return;
    }
    if (s.b.searching && s.Growing()) {
      loops = TSearch::Running()->Figures().loops;
      throw std::runtime_error("from a handler");
    }
  };
  EXPECT_THROW(s.Run(), std::runtime_error);
  ASSERT_GT(loops, 0);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.b.stats.loops, loops);
  test::ExpectIdle(s.b);
}

}  // namespace
}  // namespace tilora
