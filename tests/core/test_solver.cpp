// SPDX-License-Identifier: GPL-3.0-or-later
// The search driver: results, figures, reports, cancellation, the open and closed set rules and
// the clean-up after every way a search ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "SearchProbe.h"
#include "SolverFixture.h"
#include "platform/Platform.h"
#include "solver/Evaluator.h"
#include "solver/Node.h"
#include "solver/Search.h"
#include "solver/StatsText.h"

namespace tilora {
namespace {

using test::RecordingPlatform;

struct Search {
  RecordingPlatform platform;
  SliderCore b;
  int reports = 0;
  std::vector<TStatsrec> seen;
  Search(int cols, int rows, const std::vector<int>& cells, int goal = 0) : b(TemplatePanel{}, cols, rows) {
    b.targettype = goal;
    b.target = test::Goal(b);
    test::SetCells(b, cells);
    b.BeginFast();
    b.pumpinterval = 0;
    b.OnStats = [this](SliderCore& s) {
      ++reports;
      seen.push_back(s.stats);
    };
  }
  bool Run() { return b.Solve(test::Goal(b)); }
};

// A 4X4 layout a few moves from the goal.
const std::vector<int> kMedium = {5, 1, 2, 4, 9, 6, 3, 8, 13, 10, 7, 11, 14, 0, 15, 12};
// A 3X3 layout whose search at weight 1 takes some thousands of expansions.
const std::vector<int> kLong = {8, 6, 7, 2, 5, 4, 3, 0, 1};

TEST(Solve, AlreadyAtGoal) {
  Search s(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0});
  EXPECT_TRUE(s.Run());
  EXPECT_EQ(s.b.stats.solutionlength, 0);
  EXPECT_EQ(s.b.stats.loops, 0);
  EXPECT_EQ(s.b.movecount, 0);
  EXPECT_EQ(s.reports, 1);
  EXPECT_EQ(s.b.solutionpath.size(), 1u);
  EXPECT_EQ(s.b.stats.starttext, "(1,2,3,4,5,6,7,8,0)");
  EXPECT_EQ(s.b.stats.targettext, "(1,2,3,4,5,6,7,8,0)");
  test::ExpectIdle(s.b);
}

TEST(Solve, OneMoveAway) {
  Search s(3, 3, {1, 2, 3, 4, 5, 6, 7, 0, 8});
  EXPECT_TRUE(s.Run());
  EXPECT_EQ(s.b.stats.loops, 1);
  EXPECT_EQ(s.b.stats.solutionlength, 1);
  EXPECT_EQ(s.b.stats.solutionsteps, "8");
  EXPECT_EQ(s.b.cells, s.b.target);
  test::ExpectIdle(s.b);
}

TEST(Solve, TagAlreadySetRunsNoIteration) {
  Search s(4, 4, kMedium);
  s.b.stats.stoptime = 12.5;
  s.b.Tag = 1;
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.b.stats.loops, 0);
  EXPECT_EQ(s.b.stats.stoptime, 12.5);
  EXPECT_EQ(s.b.stats.activecount, 0);
  EXPECT_EQ(s.platform.pumps, 0);
  EXPECT_EQ(s.reports, 0);
  test::ExpectIdle(s.b);
}

TEST(Solve, WithoutOnStatsNothingIsPlayed) {
  Search s(4, 4, kMedium);
  s.b.OnStats = nullptr;
  const TBoardRecs before = s.b.cells;
  EXPECT_TRUE(s.Run());
  EXPECT_GT(s.b.stats.solutionlength, 0);
  EXPECT_GT(s.b.stats.loops, 0);
  EXPECT_EQ(s.b.cells, before);
  EXPECT_EQ(s.b.stats.solutionsteps, "");
  EXPECT_EQ(s.b.stats.maxchecked, 0);
  EXPECT_EQ(s.b.stats.curfval, 0);
  test::ExpectIdle(s.b);
}

TEST(Solve, ReportsEvery1024ExpansionsBeforeTheNodeIsExpanded) {
  Search s(3, 3, kLong);
  s.b.weight = 1;
  std::vector<int> opencounts, checkedcounts;
  s.b.OnStats = [&](SliderCore& b) {
    s.seen.push_back(b.stats);
    if (!TSearch::Running()) return;  // the last report, after the solution was played
    opencounts.push_back(TSearch::Running()->OpenCount());
    checkedcounts.push_back(static_cast<int>(TSearch::Running()->ExpandedCount()));
  };
  ASSERT_TRUE(s.Run());
  ASSERT_GT(s.b.stats.loops, 2048) << "the case should take a few reports";
  ASSERT_EQ(s.seen.size(), static_cast<std::size_t>(s.b.stats.loops / 1024 + 1));
  ASSERT_EQ(opencounts.size(), s.seen.size() - 1);
  for (std::size_t k = 0; k + 1 < s.seen.size(); ++k) {
    EXPECT_EQ(s.seen[k].loops, static_cast<std::int64_t>(1024 * (k + 1)));
    EXPECT_EQ(s.seen[k].activecount, opencounts[k]);  // taken out, successors not filed yet
    EXPECT_EQ(s.seen[k].maxchecked, k == 0 ? checkedcounts[0] : std::max(s.seen[k - 1].maxchecked, checkedcounts[k]));
    EXPECT_LE(checkedcounts[k], 1024 * static_cast<int>(k + 1) - 1);  // this node not yet in
  }
  EXPECT_EQ(s.seen.back().curdist, 0);
  EXPECT_FALSE(s.seen.back().solutionsteps.empty());
}

TEST(Solve, NoReportBeforeThe1024thExpansion) {
  Search s(3, 3, kLong);
  s.b.weight = 1;
  std::vector<std::int64_t> at;
  s.b.OnStats = [&](SliderCore& b) { at.push_back(b.searching ? b.stats.loops : -1); };
  ASSERT_TRUE(s.Run());
  ASSERT_GE(s.b.stats.loops, 1024);
  EXPECT_EQ(at.front(), 1024);
}

// The search's result is its own: the path letters, the figures and how it ended. Played from
// the start, the letters reach the goal; a search without reports plays nothing.
TEST(Solve, TheResultCarriesThePathAndTheFigures) {
  Search s(4, 4, kMedium);
  const TSearchResult r = RunSearch(test::CaseOf(s.b), [](const TSearch&) {});
  ASSERT_TRUE(r.Solved());
  EXPECT_EQ(static_cast<int>(r.path.size()), r.figures.solutionlength);
  EXPECT_GT(r.figures.loops, 0);
  EXPECT_GT(r.peakbytes, 0u);
  EXPECT_EQ(r.figures.starttext, SliderCore::CellsToText(s.b.cells));
  TBoardRecs c = s.b.cells;
  int blank = s.b.blankpos;
  for (const char m : r.path) {
    const int nb = Neighbour(blank, DirectionOf(m), 4, 4);
    ASSERT_GE(nb, 0) << r.path;
    std::swap(c[static_cast<std::size_t>(blank)], c[static_cast<std::size_t>(nb)]);
    blank = nb;
  }
  EXPECT_EQ(c, s.b.target);
  test::ExpectIdle(s.b);
  // The board's own Solve finds the same path, and plays it.
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.b.cells, s.b.target);
  EXPECT_EQ(static_cast<int>(s.b.solutionpath.size()), static_cast<int>(r.path.size()) + 1);
  EXPECT_EQ(s.b.stats.loops, r.figures.loops);
  EXPECT_EQ(s.b.stats.maxchecked, r.figures.maxchecked);
}

// The search's nodes and tables are gone before the first move of the solution: while it plays
// no search runs and no node is allocated, and the board is no longer searching.
TEST(Solve, TheSolutionPlaysAfterTheSearchIsReleased) {
  Search s(3, 3, kLong);
  s.b.weight = 1;
  int moves = 0;
  bool released = true;
  s.b.OnMove = [&](SliderCore& b) {
    ++moves;
    released = released && !b.searching && TSearch::Running() == nullptr && TSearch::LiveNodes() == 0;
  };
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(moves, s.b.stats.solutionlength);
  EXPECT_TRUE(released);
}

TEST(Steps, RootWithBlankTopLeftHasOnlyRightAndDown) {
  Search s(3, 3, {0, 1, 3, 4, 2, 5, 7, 8, 6});
  const auto search = TSearch::Make(test::CaseOf(s.b));
  ASSERT_TRUE(search->Step());
  EXPECT_EQ(search->OpenCount(), 2);
  EXPECT_EQ(search->ExpandedCount(), 1);
  EXPECT_EQ(search->Figures().loops, 1);
}

TEST(Steps, ReversalIsNeverGenerated) {
  // After the root (blank in the centre) and its best successor are expanded, the root's
  // configuration must not be open again: the second expansion skipped the move back.
  Search s(3, 3, {4, 1, 3, 7, 0, 2, 8, 6, 5});
  TPackedSearch<TKey64> search(test::CaseOf(s.b), {});
  ASSERT_TRUE(search.Step());
  ASSERT_TRUE(search.Step());
  EXPECT_FALSE(TSearchProbe<TKey64>(search).OpenFval(s.b.cells).has_value());
}

// Stepping is the search Run takes: stepped to its end, a search gives Run's result.
TEST(Steps, SteppedToTheEndASearchGivesRunsResult) {
  Search s(3, 3, kLong);
  s.b.weight = 1;
  int reports = 0;
  const auto search = TSearch::Make(test::CaseOf(s.b), [&](const TSearch&) { ++reports; });
  EXPECT_EQ(search->Status(), TSearchStatus::kRunning);
  std::int64_t steps = 0;
  while (search->Step()) {
    ++steps;
    ASSERT_EQ(search->Figures().loops, steps);
  }
  EXPECT_FALSE(search->Step());
  const TSearchResult stepped = search->Result();
  const TSearchResult run = RunSearch(test::CaseOf(s.b), [](const TSearch&) {});
  ASSERT_EQ(stepped.status, TSearchStatus::kSolved);
  EXPECT_EQ(stepped.path, run.path);
  EXPECT_EQ(stepped.figures.loops, run.figures.loops);
  EXPECT_EQ(stepped.figures.maxchecked, run.figures.maxchecked);
  EXPECT_EQ(reports, stepped.figures.loops / 1024 + 1);
}

// The open and closed set rules, driven step by step: the root of a 3X3 board with the blank in
// the centre is expanded, and the configuration of its "L" successor is prepared beforehand.
struct Steps {
  RecordingPlatform platform;
  SliderCore b{TemplatePanel{}, 3, 3};
  std::unique_ptr<TPackedSearch<TKey64>> search;
  std::unique_ptr<TSearchProbe<TKey64>> s;
  TBoardRecs root, left;  // the root's configuration and that of its "L" successor
  std::int64_t rootpathcost = 0, leftfval = 0;  // the root's path cost; the f-value its "L" successor gets
  Steps() {
    b.target = test::Goal(b);
    test::SetCells(b, {1, 2, 3, 4, 0, 5, 7, 8, 6});
    search = std::make_unique<TPackedSearch<TKey64>>(test::CaseOf(b), TSearch::Progress{});
    s = std::make_unique<TSearchProbe<TKey64>>(*search);
    s->TakeRoot();
    TNodeArena arena(9);
    TmoveObj* r = test::RootOf(b, arena);
    TmoveObj* l = test::Step(b, arena, r, 'L');
    root = b.cells;
    rootpathcost = r->pathcost;
    left.assign(l->cells(), l->cells() + 9);
    leftfval = l->fval;
  }
  void ExpandRoot() { s->Expand(root, ' ', rootpathcost); }
};

TEST(Successors, EqualFvalOpenNodeStays) {
  Steps t;
  t.s->AddOpen(t.left, t.leftfval);
  t.ExpandRoot();
  EXPECT_EQ(t.s->OpenFval(t.left), t.leftfval);
  EXPECT_EQ(t.search->OpenCount(), 4);
  EXPECT_EQ(TSearch::LiveNodes(), 5);  // the root, the open node and three new ones: the equal one was dropped
}

TEST(Successors, SmallerFvalReplacesTheOpenNode) {
  Steps t;
  t.s->AddOpen(t.left, 1000);
  t.ExpandRoot();
  EXPECT_EQ(t.s->OpenFval(t.left), t.leftfval);
  EXPECT_LT(t.leftfval, 1000);
  EXPECT_EQ(t.search->OpenCount(), 4);
  EXPECT_EQ(TSearch::LiveNodes(), 5);  // the replaced node was released
  EXPECT_TRUE(t.platform.messages.empty());
}

TEST(Successors, ExpandedConfigurationIsReopenedAndLeavesTheClosedSetOnlyWhenStrictlyBetter) {
  for (const bool better : {false, true}) {
    Steps t;
    t.s->AddExpanded(t.left, better ? t.leftfval + 1 : t.leftfval);
    ASSERT_EQ(t.search->ExpandedCount(), 1);
    t.ExpandRoot();
    EXPECT_EQ(t.search->ExpandedCount(), better ? 0 : 1) << better;
    EXPECT_EQ(t.s->OpenFval(t.left), t.leftfval) << better;  // opened again either way
    EXPECT_EQ(t.search->OpenCount(), 4) << better;
  }
}

// A configuration expanded twice has two entries in the closed set; a successor is compared with
// the one added first, whatever their f-values, and takes it out when it is strictly better.
TEST(Successors, ClosedSetLookupFindsTheOldestEntry) {
  Steps t;
  t.s->AddExpanded(t.left, t.leftfval + 10);
  t.s->AddExpanded(t.left, t.leftfval - 10);
  ASSERT_EQ(t.s->ExpandedFvals(t.left), (std::vector<std::int64_t>{t.leftfval + 10, t.leftfval - 10}));
  t.ExpandRoot();  // between the two: the older one goes
  EXPECT_EQ(t.s->ExpandedFvals(t.left), std::vector<std::int64_t>{t.leftfval - 10});
  t.s->AddExpanded(t.left, t.leftfval + 20);
  t.ExpandRoot();  // the oldest (leftfval - 10) is better: nothing goes
  EXPECT_EQ(t.s->ExpandedFvals(t.left), (std::vector<std::int64_t>{t.leftfval - 10, t.leftfval + 20}));
  EXPECT_EQ(t.search->ExpandedCount(), 2);
}

TEST(Successors, ExpandTriesLUDRInOrderAndSkipsTheReversal) {
  Steps t;
  t.ExpandRoot();
  EXPECT_EQ(t.search->OpenCount(), 4);
  // From the left-middle cell after an "L": U and D (R would undo the L; no L from column 0).
  Steps u;
  u.s->Expand(u.left, 'L', 0);
  EXPECT_EQ(u.search->OpenCount(), 2);
  EXPECT_FALSE(u.s->OpenFval(u.root).has_value());
}

TEST(Solve, CancelIsSeenAtTheNextTopOfAnIteration) {
  for (const int interval : {0, 10}) {
    Search s(4, 4, kMedium);
    s.b.pumpinterval = interval;
    int pumps = 0;
    s.platform.onpump = [&] {
      if (++pumps == 1) s.b.Tag = 1;
    };
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.b.stats.loops, 1) << interval;  // the iteration that pumped still finished
    test::ExpectIdle(s.b);
  }
}

TEST(Solve, ThrottledPumpStillRunsOnTheFirstIteration) {
  Search s(4, 4, kMedium);
  s.b.pumpinterval = 10;
  ASSERT_TRUE(s.Run());
  EXPECT_GE(s.platform.pumps, 1);
  EXPECT_LT(s.platform.pumps, s.b.stats.loops);
}

// Expanded configurations are opened again whenever they are reached while not open, so a search
// for a goal of the other parity never runs dry: it runs until its memory budget stops it.
TEST(Solve, UnreachableGoalEndsAtTheMemoryBudget) {
  Search s(2, 2, {1, 2, 3, 0});
  TBoardRecs goal = test::Goal(s.b);
  std::swap(goal[0], goal[1]);
  for (int t = 1; t < 4; ++t)
    for (int c = 0; c < 4; ++c)
      if (goal[c] == t) s.b.goalcell[t] = static_cast<std::uint8_t>(c);
  s.b.memorylimit = std::size_t{16} << 20;
  EXPECT_THROW(s.b.Solve(goal), EOutOfMemory);
  EXPECT_GT(s.b.stats.loops, 1000);
  test::ExpectIdle(s.b);
}

TEST(Solve, ErrorsPassThroughTheCleanUp) {
  {
    Search s(4, 4, kMedium);
    s.b.memorylimit = 1;
    EXPECT_THROW(s.Run(), EOutOfMemory);
    test::ExpectIdle(s.b);
  }
  {
    Search s(3, 3, kLong);
    s.b.weight = 1;
    int pumps = 0;
    s.platform.onpump = [&] {
      if (++pumps == 50) throw std::runtime_error("from a handler");
    };
    EXPECT_THROW(s.Run(), std::runtime_error);
    test::ExpectIdle(s.b);
  }
  {
    Search s(3, 3, kLong);
    s.b.weight = 1;
    s.b.OnStats = [](SliderCore&) { throw std::runtime_error("from a report"); };
    EXPECT_THROW(s.Run(), std::runtime_error);
    test::ExpectIdle(s.b);
  }
}

TEST(Solve, RefusesABoardThatIsNotAPermutation) {
  Search s(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0});
  s.b.cells[0] = 2;
  EXPECT_THROW(s.Run(), std::invalid_argument);
  EXPECT_FALSE(s.b.searching);
  EXPECT_EQ(TNodeArena::LiveNodes(), 0);
}

// The search takes every playable size, 2X2 to 10X10, and refuses the others with an error
// before it makes anything.
TEST(Solve, TakesEveryPlayableBoard) {
  for (int cols = 0; cols <= 11; ++cols)
    for (int rows = 0; rows <= 11; ++rows)
      EXPECT_EQ(SearchCovers(cols, rows), cols >= 2 && cols <= 10 && rows >= 2 && rows <= 10) << cols << "X" << rows;
  for (const auto& [cols, rows] : {std::pair{11, 2}, {2, 11}, {1, 5}, {0, 0}}) {
    TSearchCase c;
    c.ncols = cols;
    c.nrows = rows;
    EXPECT_THROW(TSearch::Make(c), std::invalid_argument) << cols << "X" << rows;
    EXPECT_EQ(TSearch::LiveNodes(), 0);
  }
  // A goal is found at once on every key width, the widest included.
  for (const auto& [cols, rows] : {std::pair{4, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 8}, {10, 7}, {10, 10}}) {
    TSearchCase c;
    c.ncols = cols;
    c.nrows = rows;
    c.cells = c.target = MakeGoal(cols, rows, 2).cells;
    const TSearchResult r = RunSearch(c);
    EXPECT_TRUE(r.Solved()) << cols << "X" << rows;
    EXPECT_EQ(r.path, "") << cols << "X" << rows;
    EXPECT_EQ(TSearch::LiveNodes(), 0);
  }
}

// Far from the goal on 10X10 the Manhattan sum passes 255, and so does the penalty of Linear
// Conflict on lines of ten: the node taken, the open nodes and the figures keep them whole.
TEST(Solve, LargeBoardsKeepTheirWholeFigures) {
  TSearchCase c;
  c.ncols = c.nrows = 10;
  c.target = MakeGoal(10, 10, 0).cells;
  c.cells = c.target;
  for (int r = 0; r < 10; ++r)  // every row mirrored: each tile in its goal row, in conflict
    std::reverse(c.cells.begin() + 10 * r, c.cells.begin() + 10 * r + 10);
  c.weight = 7;
  c.uselinear = true;
  const TEvaluator eval(c.ncols, c.nrows, c.target, c.weight, true, false, false);
  const int dist = eval.ManhattanSum(c.cells.data());
  const int own = dist + eval.Extra(c.cells.data(), dist);
  ASSERT_GT(dist, 255);
  ASSERT_GT(own - dist, 255);
  const auto search = TSearch::Make(c, [](const TSearch&) {});
  ASSERT_TRUE(search->Step());
  const std::optional<TTakenNode> root = search->Taken();
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->node.dist, dist);
  EXPECT_EQ(root->node.extra, own - dist);
  EXPECT_EQ(root->node.fval, std::int64_t{7} * own);
  for (const TNodeView& v : search->BestOpen(4)) {
    const int d = eval.ManhattanSum(v.cells.data());
    EXPECT_EQ(v.dist, d);
    EXPECT_EQ(v.extra, eval.Extra(v.cells.data(), d));
    EXPECT_EQ(v.fval, std::int64_t{7} * (v.dist + v.extra) + own);
  }
  for (int k = 0; k < 2000; ++k) ASSERT_TRUE(search->Step());
  EXPECT_GT(search->Figures().curdist, 255);
}

TEST(Solve, SameCaseGivesTheSameFigures) {
  Search a(4, 4, kMedium), b(4, 4, kMedium);
  a.b.SetHeuristics(true, true, true);
  b.b.SetHeuristics(true, true, true);
  ASSERT_TRUE(a.Run());
  ASSERT_TRUE(b.Run());
  EXPECT_EQ(a.b.stats.loops, b.b.stats.loops);
  EXPECT_EQ(a.b.stats.maxchecked, b.b.stats.maxchecked);
  EXPECT_EQ(a.b.solutionpath, b.b.solutionpath);
}

// On every size and goal: a scrambled board is solved, and the played path ends at the goal. The
// window's six sizes, boards of up to 25 cells with a row or a column longer than five, and
// boards beyond 25 cells on each wider key (up to 40, 64 and 100 cells).
TEST(Solve, FoundPathReachesTheGoalOnEverySizeAndGoal) {
  const int sizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {4, 2}, {4, 3}, {6, 4}, {4, 6}, {10, 2},
                          {2, 10}, {8, 3}, {3, 8}, {7, 3}, {6, 2}, {2, 6}, {3, 4}, {7, 5}, {5, 7},
                          {6, 6}, {8, 5}, {7, 7}, {8, 8}, {9, 9}, {10, 7}, {10, 10}};
  for (const auto& sz : sizes)
    for (int goal = 0; goal < 3; ++goal)
      for (const bool heur : {false, true}) {
        Search s(sz[0], sz[1], {}, goal);
        s.b.cells = s.b.target;
        for (int i = 0; i < s.b.Cells(); ++i)
          if (s.b.cells[i] == 0) s.b.blankpos = static_cast<std::uint8_t>(i);
        std::mt19937 rng(static_cast<unsigned>(sz[0] * 7 + sz[1] * 3 + goal));
        for (int k = 0; k < 40; ++k) {
          const int c = Neighbour(s.b.blankpos, static_cast<int>(rng() % 4), s.b.ncols, s.b.nrows);
          if (c >= 0) s.b.MoveTile(c);
        }
        s.b.SetHeuristics(heur, heur, heur);
        s.b.weight = 5;
        const TBoardRecs start = s.b.cells;
        const std::uint8_t startblank = s.b.blankpos;
        ASSERT_TRUE(s.Run()) << sz[0] << "X" << sz[1] << " goal " << goal;
        EXPECT_EQ(s.b.cells, s.b.target) << sz[0] << "X" << sz[1] << " goal " << goal;
        EXPECT_EQ(static_cast<int>(s.b.solutionpath.size()), s.b.stats.solutionlength + 1);
        // Replaying the recorded cells from the start reaches the goal too.
        s.b.cells = start;
        s.b.blankpos = startblank;
        for (std::size_t k = 1; k < s.b.solutionpath.size(); ++k) ASSERT_TRUE(s.b.MoveTile(s.b.solutionpath[k]));
        EXPECT_EQ(s.b.cells, s.b.target);
        test::ExpectIdle(s.b);
      }
}

TEST(StatsText, BlockOfABoardThatHasNotSearched) {
  RecordingPlatform platform;
  SliderCore b(TemplatePanel{}, 4, 4);
  const std::vector<std::string> lines = StatsLines(b, "4X4", {}, 1234);
  const std::vector<std::string> expect = {
      "Statistics:", "Board Size:4X4", "Start: ", "Target:", "Weight: 5", "Heuristics: None", "",
      "Debugging and progress statistics", "Configs checked: 0, Time (Seconds): 0",
      "Loops: 0, Max.Depth: 0", "Active Configurations: 0", "Distance from solution=0, FVal: 0",
      "Memory in use: 1234", ""};
  EXPECT_EQ(lines, expect);
}

TEST(StatsText, HeuristicsSecondsAndSteps) {
  RecordingPlatform platform;
  SliderCore b(TemplatePanel{}, 3, 3);
  b.stats.starttime = 100.0;
  b.stats.stoptime = 100.0 + 59.9 / 86400.0;
  b.stats.solutionsteps = "8, 6";
  b.stats.curfval = -7;
  const std::vector<std::string> lines = StatsLines(b, "3X3", {"Linear Conflict", "Corner Tiles"}, 0);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[5], "Heuristics: Linear Conflict,Corner Tiles");
  EXPECT_EQ(lines[8], "Configs checked: 0, Time (Seconds): 59");
  EXPECT_EQ(lines[11], "Distance from solution=0, FVal: -7");
  EXPECT_EQ(lines[14], "Solution steps: 8, 6");
  EXPECT_EQ(StatsSeconds(0, -1.0), -86400);
}

}  // namespace
}  // namespace tilora
