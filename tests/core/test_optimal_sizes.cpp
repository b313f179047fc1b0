// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver on the boards beyond the window's six sizes: every board of up to 25 cells,
// whose databases are cut from the goal's cells. Small boards against breadth-first search;
// larger ones against the Manhattan distance's IDA*, on the reduced splits that build in
// milliseconds (the default ones of boards over 16 cells take seconds and are left to the
// benchmark).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "OptimalFixture.h"
#include "Positions.h"
#include "optimal/Optimal.h"
#include "optimal/Partition.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

using test::BreadthFirst;
using test::Cells;

Options With(const std::string& partition) {
  Options o;
  o.partition = partition;
  return o;
}

bool WindowSize(int cols, int rows) { return BoardSizeOf(cols, rows) != nullptr; }

TEST(OptimalEverySize, TheSolverTakesEveryBoardOfUpTo25Cells) {
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows) {
      EXPECT_EQ(IsBoardSize(cols, rows), cols * rows <= 25) << cols << "X" << rows;
      const bool twolines = std::min(cols, rows) == 2 && cols * rows > 12;
      EXPECT_EQ(ExactTakesLong(cols, rows), cols * rows > 16 || twolines) << cols << "X" << rows;
    }
  EXPECT_FALSE(IsBoardSize(1, 5));
  EXPECT_FALSE(IsBoardSize(11, 2));
  EXPECT_THROW(PuzzleFor(7, 5, 0), std::invalid_argument);
  EXPECT_EQ(PuzzleFor(6, 4, 2).name, "6X4 spiral");
}

// Every split cut from a goal holds each tile once, in groups whose tables build quickly (the
// default's at most 2^24 entries), the strongest first and the Manhattan distance last.
TEST(OptimalEverySize, SplitsCutFromTheGoalHoldEveryTileOnce) {
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows) {
      if (cols * rows > 25 || cols * rows <= 9 || WindowSize(cols, rows)) continue;
      for (int goal = 0; goal < 3; ++goal) {
        const Puzzle& p = PuzzleFor(cols, rows, goal);
        const std::vector<Partition> parts = PartitionsFor(p);
        ASSERT_GE(parts.size(), 2u) << p.name;
        EXPECT_EQ(parts.back().name, "manhattan") << p.name;
        std::size_t previous = SIZE_MAX;
        for (const Partition& part : parts) {
          std::multiset<int> tiles;
          std::size_t largest = 0;
          for (const auto& g : part.groups) {
            tiles.insert(g.begin(), g.end());
            largest = std::max(largest, g.size());
          }
          EXPECT_EQ(tiles.size(), static_cast<std::size_t>(p.n - 1)) << p.name << " " << part.name;
          for (int t = 1; t < p.n; ++t) EXPECT_EQ(tiles.count(t), 1u) << p.name << " " << part.name << " tile " << t;
          EXPECT_LT(largest, previous) << p.name << " " << part.name;
          EXPECT_LE(TableEntries(p.n, largest), std::size_t{1} << 24) << p.name << " " << part.name;
          previous = largest;
        }
        // The default splits use most of what a quick build allows.
        EXPECT_GE(PartitionBytes(p, parts.front()), std::size_t{1} << 20) << p.name << " " << parts.front().name;
      }
    }
}

struct SmallBoard {
  int cols, rows;
  std::size_t positions;
  int every;  // every so many positions are searched with each split
  int goals;  // the first so many goals
};

// Every configuration against breadth-first search: its length on the exact table (boards of
// up to 9 cells), and on a sample a path of that length over each split.
void MatchBreadthFirst(const SmallBoard& b) {
  for (int goal = 0; goal < b.goals; ++goal) {
    const Puzzle& p = PuzzleFor(b.cols, b.rows, goal);
    const auto dist = BreadthFirst(p);
    ASSERT_EQ(dist.size(), b.positions) << p.name;
    int k = 0;
    for (const auto& [key, d] : dist) {
      const Problem pr{b.cols, b.rows, goal, Cells(key)};
      const bool sampled = k++ % b.every == 0;
      if (p.n <= 9) {
        const Solution s = SolveOptimal(pr);
        ASSERT_EQ(static_cast<int>(s.path.size()), d) << p.name << " " << SliderCore::CellsToText(pr.cells);
      }
      if (!sampled || d == 0) continue;
      for (const Partition& part : PartitionsFor(p)) {
        const Solution s = SolveOptimal(pr, With(part.name));
        ASSERT_EQ(s.outcome, Outcome::kSolved) << p.name << " " << part.name;
        EXPECT_EQ(static_cast<int>(s.path.size()), d) << p.name << " " << part.name;
        EXPECT_TRUE(test::ReachesGoal(pr, s.path)) << p.name << " " << part.name << " " << s.path;
      }
    }
  }
}

TEST(OptimalEverySize, SmallBoardsMatchBreadthFirst) {
  for (const SmallBoard& b : {SmallBoard{2, 3, 360, 7, 3}, SmallBoard{3, 2, 360, 7, 3}, SmallBoard{2, 4, 20160, 401, 3}})
    MatchBreadthFirst(b);
}

// 2X5's 1,814,400 configurations take seconds to list: a sample of them is searched over its
// splits cut from the goal.
TEST(OptimalEverySizeHeavy, TwoByFiveSampleMatchesBreadthFirst) { MatchBreadthFirst({2, 5, 1814400, 90001, 1}); }

// Boards up to 25 cells, some moves from each goal: every split that builds in milliseconds
// finds the length the Manhattan distance's search finds, and the path plays on the board itself.
TEST(OptimalEverySize, LargerBoardsGiveTheManhattanSearchsLength) {
  const struct {
    int cols, rows, goal, moves;
  } cases[] = {{6, 4, 0, 30}, {4, 6, 2, 30}, {5, 4, 1, 34}, {4, 5, 0, 34}, {3, 7, 2, 34}, {7, 3, 0, 34},
               {3, 8, 1, 30}, {8, 3, 2, 30}, {2, 10, 0, 36}, {10, 2, 1, 36}, {3, 6, 2, 40}, {3, 5, 0, 40},
               {2, 8, 1, 40}, {2, 6, 0, 40}, {3, 4, 2, 40}, {6, 2, 1, 40}, {9, 2, 0, 36}, {2, 7, 2, 40}};
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    std::mt19937 rng(static_cast<unsigned>(p.n * 3 + c.goal));
    const Problem pr{c.cols, c.rows, c.goal, RandomWalk(p, c.moves, rng)};
    const Solution ref = SolveOptimal(pr, With("manhattan"));
    ASSERT_EQ(ref.outcome, Outcome::kSolved) << p.name;
    EXPECT_LE(static_cast<int>(ref.path.size()), c.moves) << p.name;
    int tried = 0;
    for (const Partition& part : PartitionsFor(p)) {
      std::size_t largest = 0;
      for (const auto& g : part.groups) largest = std::max(largest, g.size());
      if (TableEntries(p.n, largest) > (std::size_t{1} << 17)) continue;
      const Solution s = SolveOptimal(pr, With(part.name));
      ASSERT_EQ(s.outcome, Outcome::kSolved) << p.name << " " << part.name;
      EXPECT_EQ(s.path.size(), ref.path.size()) << p.name << " " << part.name;
      EXPECT_TRUE(test::ReachesGoal(pr, s.path)) << p.name << " " << part.name << " " << s.path;
      ++tried;
    }
    EXPECT_GE(tried, 2) << p.name;
  }
}

// On a board over 16 cells the moves to go and the hint are bounded as on 5X5.
TEST(OptimalEverySize, LargeBoardsGiveABoundAndAHintThatNeedNotBeOptimal) {
  const Puzzle& p = PuzzleFor(6, 4, 0);
  std::mt19937 rng(5u);
  const Problem far{6, 4, 0, RandomSolvable(p, rng)};
  Options o = With("3-3-3-3-3-3-3-2");
  o.maxnodes = 20000;
  const test::Distance d = test::MovesToGo(far, o);
  EXPECT_EQ(d.outcome, Outcome::kBudget);
  EXPECT_GT(d.moves, 40);
  const Hint h = GetHint(far, o);
  ASSERT_EQ(h.outcome, Outcome::kSolved);
  EXPECT_FALSE(h.optimal);
  EXPECT_EQ(h.cell, p.step[BlankOf(far.cells)][DirectionOf(h.move)]);
}

}  // namespace
}  // namespace tilora::optimal
