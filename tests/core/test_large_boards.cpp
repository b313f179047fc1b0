// SPDX-License-Identifier: GPL-3.0-or-later
// The answers for boards beyond the optimal solver: the Manhattan bound (never above the true
// distance where breadth-first search or the optimal solver gives it, and the sum of the tiles'
// row and column distances by hand on a 7X5 board) and the weighted search's hint (a move of the
// blank that, hint after hint, brings the board to its goal; the ends of a search that finds
// nothing).
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "OptimalFixture.h"
#include "Positions.h"
#include "optimal/LargeBoards.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

TEST(ManhattanBound, NeverAboveTheTrueDistanceOnEvery3X3Layout) {
  for (int goal = 0; goal < 3; ++goal) {
    const Puzzle& p = PuzzleFor(3, 3, goal);
    for (const auto& [key, distance] : test::BreadthFirst(p)) {
      const int bound = ManhattanBound(Problem{3, 3, goal, test::Cells(key)});
      ASSERT_LE(bound, distance) << goal << " " << key.size();
      ASSERT_EQ(bound == 0, distance == 0);
    }
  }
}

TEST(ManhattanBound, NeverAboveTheOptimalLengthOn4X4) {
  std::mt19937 rng(2112);
  Options o;
  o.partition = "manhattan";
  for (int goal = 0; goal < 3; ++goal)
    for (int k = 0; k < 4; ++k) {
      const Problem pr{4, 4, goal, RandomWalk(PuzzleFor(4, 4, goal), 18 + 2 * k, rng)};
      const Solution s = SolveOptimal(pr, o);
      ASSERT_EQ(s.outcome, Outcome::kSolved);
      EXPECT_LE(ManhattanBound(pr), static_cast<int>(s.path.size())) << goal << " " << k;
    }
}

TEST(ManhattanBound, IsTheSumOfTheTilesRowAndColumnDistances) {
  // 7X5, Standard goal: tile t belongs on cell t - 1, the blank on cell 34.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> exchanges;  // cells whose contents change places, in turn
    int bound;
  };
  const Case cases[] = {
      {"the goal", {}, 0},
      {"the blank two left and one up", {{34, 33}, {33, 32}, {32, 25}}, 3},
      {"tiles 1 and 34 exchanged across the board", {{0, 33}}, 18},
      {"tiles 7 and 28 exchanged down the last column", {{6, 27}}, 6},
  };
  for (const Case& c : cases) {
    TBoardRecs cells = MakeGoal(7, 5, 0).cells;
    for (const auto& [a, b] : c.exchanges) std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
    EXPECT_EQ(ManhattanBound(Problem{7, 5, 0, cells}), c.bound) << c.what;
  }
  // Every goal of every size: 0 at the goal, and one move away 1.
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows)
      for (int goal = 0; goal < 3; ++goal) {
        const TGoal g = MakeGoal(cols, rows, goal);
        EXPECT_EQ(ManhattanBound(Problem{cols, rows, goal, g.cells}), 0);
        TBoardRecs next = g.cells;
        const int c = g.blank >= cols ? g.blank - cols : g.blank + cols;
        std::swap(next[static_cast<std::size_t>(g.blank)], next[static_cast<std::size_t>(c)]);
        EXPECT_EQ(ManhattanBound(Problem{cols, rows, goal, next}), 1) << cols << "X" << rows << " " << goal;
      }
}

TEST(LargeBoards, RefuseWhatIsNoBoard) {
  TBoardRecs twice = MakeGoal(7, 5, 0).cells;
  twice[0] = twice[1];
  const Problem bad[] = {
      {11, 5, 0, TBoardRecs(55)},                   // no playable size
      {7, 5, 3, MakeGoal(7, 5, 0).cells},           // no goal code
      {7, 5, 0, MakeGoal(6, 5, 0).cells},           // a layout of another size
      {7, 5, 0, twice},                             // a tile twice
  };
  for (const Problem& pr : bad) {
    EXPECT_THROW(ManhattanBound(pr), std::invalid_argument);
    EXPECT_THROW(WeightedHint(pr), std::invalid_argument);
  }
}

TEST(WeightedHint, HintAfterHintReachesTheGoal) {
  std::mt19937 rng(77);
  const struct {
    int cols, rows, goal, moves;
  } cases[] = {{7, 5, 0, 30}, {6, 6, 2, 40}, {10, 10, 1, 24}, {3, 3, 0, 20}};
  for (const auto& c : cases) {
    TBoardRecs cells = RandomWalk(c.cols, c.rows, c.goal, c.moves, rng);
    const TBoardRecs goal = MakeGoal(c.cols, c.rows, c.goal).cells;
    int hints = 0;
    for (; cells != goal && hints < 10 * c.moves; ++hints) {
      const Hint h = WeightedHint(Problem{c.cols, c.rows, c.goal, cells});
      ASSERT_EQ(h.outcome, Outcome::kSolved) << c.cols << "X" << c.rows << " after " << hints;
      EXPECT_FALSE(h.optimal);
      const int blank = BlankOf(cells);
      ASSERT_EQ(h.cell, Neighbour(blank, DirectionOf(h.move), c.cols, c.rows));
      ASSERT_GE(h.cell, 0);
      std::swap(cells[static_cast<std::size_t>(blank)], cells[static_cast<std::size_t>(h.cell)]);
    }
    EXPECT_EQ(cells, goal) << c.cols << "X" << c.rows << " after " << hints << " hints";
  }
}

TEST(WeightedHint, EndsWithoutAMoveWhereItHasNone) {
  const TBoardRecs goal = MakeGoal(7, 5, 0).cells;
  TBoardRecs odd = goal;
  std::swap(odd[0], odd[1]);
  std::mt19937 rng(5);
  const TBoardRecs far = RandomWalk(10, 10, 0, 2000, rng);
  Options one;
  one.maxnodes = 1;
  const std::atomic<bool> stopped{true};
  Options stop;
  stop.stop = &stopped;
  const struct {
    const char* what;
    Problem problem;
    Options options;
    Outcome outcome;
  } cases[] = {
      {"at the goal", {7, 5, 0, goal}, {}, Outcome::kAlreadySolved},
      {"the other parity", {7, 5, 0, odd}, {}, Outcome::kParity},
      {"one expansion for a far board", {10, 10, 0, far}, one, Outcome::kBudget},
      {"stopped", {10, 10, 0, far}, stop, Outcome::kStopped},
  };
  for (const auto& c : cases) {
    const Hint h = WeightedHint(c.problem, c.options);
    EXPECT_EQ(h.outcome, c.outcome) << c.what;
    EXPECT_EQ(h.cell, -1) << c.what;
  }
}

}  // namespace
}  // namespace tilora::optimal
