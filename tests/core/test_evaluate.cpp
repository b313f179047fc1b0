// SPDX-License-Identifier: GPL-3.0-or-later
// Node evaluation: the Manhattan sum, the three heuristics and the f-value.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "solver/Evaluator.h"
#include "solver/Node.h"

namespace tilora {
namespace {

using test::RecordingPlatform;

struct Board4 {
  RecordingPlatform platform;
  SliderCore b{TemplatePanel{}, 4, 4};
  TNodeArena arena{16};
  explicit Board4(const std::vector<int>& cells, int goal = 0) {
    b.targettype = goal;
    b.target = test::Goal(b);
    test::SetCells(b, cells);
  }
  // extra of the root with the given switches (weight 1, so fval = dist + extra).
  int Extra(bool linear, bool lastmoves, bool corner) {
    b.SetHeuristics(linear, lastmoves, corner);
    b.weight = 1;
    const TmoveObj* r = test::RootOf(b, arena);
    return static_cast<int>(r->fval - r->dist);
  }
};

const std::vector<int> kWorked = {13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 15, 11, 9, 14, 12, 0};

TEST(Evaluate, WorkedExampleRootHeuristicByHeuristic) {
  Board4 w(kWorked);
  EXPECT_EQ(w.Extra(false, false, false), 0);
  EXPECT_EQ(w.Extra(false, false, true), 4);   // Corner Tiles
  EXPECT_EQ(w.Extra(false, true, false), 2);   // Last Moves
  EXPECT_EQ(w.Extra(true, false, false), 4);   // Linear Conflict
  EXPECT_EQ(w.Extra(true, true, true), 10);
}

TEST(Evaluate, WorkedExampleRootAndItsTwoSuccessors) {
  Board4 w(kWorked);
  w.b.SetHeuristics(true, true, true);
  w.b.weight = 5;
  TmoveObj* root = test::RootOf(w.b, w.arena);
  EXPECT_EQ(root->dist, 10);
  EXPECT_EQ(root->fval, 100);
  EXPECT_EQ(root->pathcost, 20);

  const TmoveObj* l = test::Step(w.b, w.arena, root, 'L');
  EXPECT_EQ(l->dist, 9);
  EXPECT_EQ(l->fval, 105);
  EXPECT_EQ(l->pathcost, 37);

  const TmoveObj* u = test::Step(w.b, w.arena, root, 'U');
  EXPECT_EQ(u->dist, 11);
  EXPECT_EQ(u->fval, 125);
  EXPECT_EQ(u->pathcost, 41);
}

TEST(Evaluate, SecondWorkedExample) {
  Board4 w({2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
  EXPECT_EQ(w.Extra(true, false, false), 0);
  EXPECT_EQ(w.Extra(false, false, true), 2);
  EXPECT_EQ(w.Extra(false, true, false), 0);
  w.b.SetHeuristics(true, true, true);
  w.b.weight = 5;
  const TmoveObj* r = test::RootOf(w.b, w.arena);
  EXPECT_EQ(r->dist, 3);
  EXPECT_EQ(r->fval, 25);
}

TEST(Evaluate, GoalGetsNoPenaltyAndWeightOneAddsInheritedCost) {
  Board4 w({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
  w.b.SetHeuristics(true, true, true);
  w.b.weight = 1;
  TmoveObj* r = test::RootOf(w.b, w.arena);
  EXPECT_EQ(r->dist, 0);
  EXPECT_EQ(r->fval, 0);
  TmoveObj* u = test::Step(w.b, w.arena, r, 'U');  // 12 down into the corner
  TmoveObj* back = test::Step(w.b, w.arena, u, 'D');
  EXPECT_EQ(back->dist, 0);
  EXPECT_EQ(back->fval, u->pathcost);  // own dist + extra is 0: f = inherited cost
  EXPECT_EQ(u->fval, u->pathcost - r->pathcost + r->pathcost);  // weight 1: own part + inherited
}

TEST(Evaluate, SpiralAndZigzagSkipCornerAndLastMovesButNotLinear) {
  // Zigzag on 4X4 puts the blank's goal in cell 12; Spiral somewhere inside. Both goals start
  // with 1, 2, 3 in the top row; the row 3, 1, 2 holds one conflicting pair (3 left of 1, with
  // its goal beyond 1's cell).
  for (const int goal : {1, 2}) {
    RecordingPlatform platform;
    SliderCore b(TemplatePanel{}, 4, 4);
    b.targettype = goal;
    b.target = test::Goal(b);
    ASSERT_NE(b.target[15], 0) << goal;
    b.cells = b.target;
    b.cells[0] = 3;
    b.cells[1] = 1;
    b.cells[2] = 2;
    for (int i = 0; i < 16; ++i)
      if (b.cells[i] == 0) b.blankpos = static_cast<std::uint8_t>(i);
    TNodeArena arena(16);
    b.weight = 1;
    b.SetHeuristics(false, true, true);
    const TmoveObj* r = test::RootOf(b, arena);
    EXPECT_EQ(r->fval, r->dist) << goal;
    b.SetHeuristics(true, false, false);
    const TmoveObj* l = test::RootOf(b, arena);
    EXPECT_EQ(l->fval, l->dist + 2) << goal;
  }
}

TEST(Evaluate, CornerTilesNeverAddsOnNarrowBoards) {
  for (const int size : {2, 3}) {
    RecordingPlatform platform;
    SliderCore b(TemplatePanel{}, size, size);
    b.target = test::Goal(b);
    std::mt19937 rng(3u);
    TNodeArena arena(size * size);
    b.SetHeuristics(false, false, true);
    b.weight = 1;
    b.BeginFast();
    for (int k = 0; k < 200; ++k) {
      b.MoveTile(static_cast<int>(rng() % static_cast<unsigned>(size * size)));
      const std::vector<int> near = {b.blankpos - 1, b.blankpos + 1, b.blankpos - size, b.blankpos + size};
      for (const int c : near)
        if (b.IsAdjacent(c)) {
          b.MoveTile(c);
          break;
        }
      const TmoveObj* r = test::RootOf(b, arena);
      ASSERT_EQ(r->fval, r->dist);
    }
  }
}

// On every size and goal, the incremental Manhattan sum of a successor equals the full sum, and
// evaluating the same node again gives the same figures.
TEST(Evaluate, IncrementalDistanceEqualsFullSumEverywhere) {
  const int sizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {4, 2}, {4, 3}};
  for (const auto& sz : sizes)
    for (int goal = 0; goal < 3; ++goal) {
      RecordingPlatform platform;
      SliderCore b(TemplatePanel{}, sz[0], sz[1]);
      b.targettype = goal;
      b.target = test::Goal(b);
      b.cells = b.target;
      for (int i = 0; i < b.Cells(); ++i)
        if (b.cells[i] == 0) b.blankpos = static_cast<std::uint8_t>(i);
      b.SetHeuristics(true, true, true);
      b.weight = 3;
      TNodeArena arena(b.Cells());
      TmoveObj* n = test::RootOf(b, arena);
      std::mt19937 rng(static_cast<unsigned>(sz[0] * 10 + sz[1] + goal));
      for (int k = 0; k < 300; ++k) {
        char m;
        int bc = n->blankpos;
        for (;;) {
          const int d = static_cast<int>(rng() % 4);
          m = kMoveLetters[d];
          if (Neighbour(bc, d, b.ncols, b.nrows) >= 0) break;
        }
        TmoveObj* next = test::Step(b, arena, n, m);
        TmoveObj* again = TmoveObj::Create(arena, nullptr);
        again->ncells = next->ncells;
        std::copy(next->cells(), next->cells() + next->ncells, again->cells());
        again->blankpos = next->blankpos;
        b.Evaluate(*again, -1, -1);
        ASSERT_EQ(next->dist, again->dist) << sz[0] << "X" << sz[1] << " goal " << goal;
        // Same configuration, same own part: f minus inherited cost agrees.
        ASSERT_EQ(next->fval - n->pathcost, again->fval) << sz[0] << "X" << sz[1] << " goal " << goal;
        n = next;
      }
    }
}

// The user guide's worked boards for Linear Conflict, first 3X3 in the Standard goal:
//   7 2 3 / 4 6 5 / 1 8 _
// Only the pair 7 over 4 in column 0 counts (7 belongs in cell 6, beyond 4's cell 3); 7 over 1,
// 4 over 1 and 6 left of 5 are reversed pairs too, but the left or upper tile's goal cell is
// not beyond the other tile's present cell.
TEST(Evaluate, LinearConflictOfTheGuidesWorkedBoard) {
  RecordingPlatform platform;
  SliderCore b(TemplatePanel{}, 3, 3);
  b.target = test::Goal(b);
  test::SetCells(b, {7, 2, 3, 4, 6, 5, 1, 8, 0});
  TNodeArena arena(9);
  b.weight = 1;
  b.SetHeuristics(true, false, false);
  const TmoveObj* r = test::RootOf(b, arena);
  EXPECT_EQ(r->dist, 6);
  EXPECT_EQ(r->fval - r->dist, 2);
  // And its 4X4 example, top row 3 4 1 2: the pairs 3-4 (in order) and 4-1 count.
  Board4 top({3, 4, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
  EXPECT_EQ(top.Extra(true, false, false), 4);
}

// The heuristics' penalty written out rule by rule, cell by cell, as a model to hold the
// evaluator's tables to.
int LiteralExtra(const SliderCore& b, const std::vector<std::uint8_t>& c, int dist) {
  const int n = b.ncols * b.nrows;
  const bool blanklast = b.target[n - 1] == 0;
  int extra = 0;
  if (b.usecorner && b.ncols > 3 && dist > 0 && blanklast) {
    const int corners[3][3] = {{0, 1, b.ncols}, {b.ncols - 1, b.ncols - 2, 2 * b.ncols - 1}, {n - b.ncols, n - 2 * b.ncols, n - b.ncols + 1}};
    for (const auto& k : corners) {
      if (c[k[0]] == 0 || c[k[0]] == b.target[k[0]]) continue;
      for (int j = 1; j < 3; ++j)
        if (c[k[j]] != 0 && c[k[j]] == b.target[k[j]]) extra += 2;
    }
  }
  const auto find = [&](int tile) {
    for (int i = 0; i < n; ++i)
      if (c[i] == tile) return i;
    return 0;
  };
  if (b.uselastmoves && dist > 0 && blanklast) {
    const int l = find(b.target[n - 2]), a = find(b.target[n - 1 - b.ncols]);
    if (b.rowof[l] != b.ncols - 1 && b.colof[a] != b.nrows - 1) extra += 2;
  }
  if (b.uselinear) {
    for (int i = 0; i < n; ++i) {
      if (c[i] == 0) continue;
      const int goal = b.goalcell[c[i]];
      if (b.rowof[goal] == b.rowof[i])
        for (int j = (i / b.ncols) * b.ncols; j < i; ++j)
          if (c[j] != 0 && b.rowof[b.goalcell[c[j]]] == b.rowof[i] && i < b.goalcell[c[j]]) extra += 2;
      if (b.colof[goal] == b.colof[i])
        for (int k = i % b.ncols; k <= i - b.ncols; k += b.ncols)
          if (c[k] != 0 && b.colof[b.goalcell[c[k]]] == b.colof[i] && i < b.goalcell[c[k]]) extra += 2;
    }
  }
  return extra;
}

// On random configurations of every size and goal, with every set of switches: the penalty from
// scratch and the one a successor gets from its prepared parent both equal the model's. The
// window's six sizes, boards whose rows or columns are too long for the coded lines, and boards
// beyond 25 cells up to 10X10, whose Manhattan sums pass 255.
TEST(Evaluate, PenaltyFollowsTheRulesOnEverySizeGoalAndSwitches) {
  const int sizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {4, 2}, {4, 3}, {6, 4}, {4, 6}, {10, 2},
                          {2, 10}, {8, 3}, {3, 8}, {6, 3}, {3, 5}, {7, 5}, {9, 6}, {5, 9}, {10, 10}};
  std::mt19937 rng(5);
  for (const auto& sz : sizes)
    for (int goal = 0; goal < 3; ++goal)
      for (int switches = 1; switches < 8; ++switches) {
        SliderCore b(TemplatePanel{}, sz[0], sz[1]);
        b.targettype = goal;
        b.target = test::Goal(b);
        b.SetHeuristics(switches & 1, switches & 2, switches & 4);
        const TEvaluator e(b);
        const int n = b.Cells();
        std::vector<std::uint8_t> c(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) c[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        for (int round = 0; round < 300; ++round) {
          std::shuffle(c.begin(), c.end(), rng);
          if (round % 5 == 0) c = b.target;  // near the goal, where most penalties change
          const int dist = e.ManhattanSum(c.data());
          ASSERT_EQ(e.Extra(c.data(), dist), LiteralExtra(b, c, dist)) << sz[0] << "X" << sz[1] << " " << goal;
          TEvaluator::TPrepared p;
          e.Prepare(c.data(), p);
          int blank = 0;
          while (c[static_cast<std::size_t>(blank)] != 0) ++blank;
          for (int d = 0; d < 4; ++d) {
            const int nb = Neighbour(blank, d, b.ncols, b.nrows);
            if (nb < 0) continue;
            std::vector<std::uint8_t> s = c;
            s[static_cast<std::size_t>(blank)] = c[static_cast<std::size_t>(nb)];
            s[static_cast<std::size_t>(nb)] = 0;
            const int sd = e.MovedDist(dist, c[static_cast<std::size_t>(nb)], blank, nb);
            ASSERT_EQ(sd, e.ManhattanSum(s.data()));
            ASSERT_EQ(e.SuccessorExtra(p, blank, nb, sd), LiteralExtra(b, s, sd)) << sz[0] << "X" << sz[1] << " " << goal;
          }
        }
      }
}

TEST(Evaluate, SetHeuristicsSetsTheThreeSwitchesInOrder) {
  RecordingPlatform platform;
  SliderCore b(TemplatePanel{}, 3, 3);
  b.SetHeuristics(true, false, false);
  EXPECT_TRUE(b.uselinear);
  EXPECT_FALSE(b.uselastmoves);
  EXPECT_FALSE(b.usecorner);
  b.SetHeuristics(false, true, true);
  EXPECT_FALSE(b.uselinear);
  EXPECT_TRUE(b.uselastmoves);
  EXPECT_TRUE(b.usecorner);
}

}  // namespace
}  // namespace tilora
