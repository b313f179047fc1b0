// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern tables' builder, which makes the strong tables as well as the others: every
// placement's entry against a plain breadth-first search on the small boards, the dense ranks
// the strong tables are indexed by, and lookups by dense rank against lookups by sparse index
// in the search itself (every symmetric view, rows and columns).
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

#include "OptimalFixture.h"
#include "PatternReference.h"
#include "Positions.h"
#include "optimal/Ida.h"
#include "optimal/Partition.h"
#include "optimal/PatternBuild.h"
#include "optimal/PatternDatabase.h"
#include "optimal/Placement.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

int Manhattan(const Puzzle& p, const std::vector<std::uint8_t>& tiles, const std::uint8_t* pos) {
  int md = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int home = p.goalcell[tiles[i]];
    md += std::abs(pos[i] / p.ncols - home / p.ncols) + std::abs(pos[i] % p.ncols - home % p.ncols);
  }
  return md;
}

// Every placement of the group: the builder's moves are the breadth-first search's, and a
// placement that search never reaches keeps 0.
void ExpectMatchesBreadthFirst(const Puzzle& p, const std::vector<std::uint8_t>& tiles) {
  const int k = static_cast<int>(tiles.size());
  std::vector<std::uint8_t> table(GroupTableBytes(p.n, k), 0);
  ASSERT_TRUE(BuildGroupTable(p, tiles, table.data(), nullptr));
  const std::vector<std::uint8_t> exact = test::PatternDistances(p, tiles);
  std::uint8_t pos[kMaxGroup];
  int wrong = 0;
  for (std::uint64_t r = 0; r < exact.size(); ++r) {
    UnrankPlacement(r, p.n, k, pos);
    const int entry = GroupEntry(table.data(), r);
    const int moves = exact[r] == 255 ? -1 : exact[r];
    if (moves < 0 ? entry != 0 : Manhattan(p, tiles, pos) + 2 * entry != moves) {
      if (++wrong <= 5)
        ADD_FAILURE() << p.name << " group of " << k << " from tile " << int(tiles[0]) << ", placement " << r
                      << ": entry " << entry << ", moves " << moves;
    }
  }
  EXPECT_EQ(wrong, 0) << p.name;
}

// The groups of every partition of the small boards, the strong ones among them, whose search
// takes at most `states` placements and blank cells; on 4X4 and 5X5 the smaller groups of the
// Standard goal.
void ForEachGroup(std::uint64_t smallest, std::uint64_t states) {
  const struct {
    int cols, rows, goals;
  } boards[] = {{2, 2, 2}, {3, 3, 3}, {4, 2, 2}, {4, 3, 3}, {4, 4, 1}, {5, 5, 1}};
  for (const auto& b : boards)
    for (int goal = 0; goal < b.goals; ++goal) {
      const Puzzle& p = PuzzleFor(b.cols, b.rows, goal);
      std::vector<Partition> parts = PartitionsFor(p);
      if (auto strong = StrongPartitionFor(p)) parts.push_back(*strong);
      for (const Partition& part : parts)
        for (const auto& tiles : part.groups) {
          const std::uint64_t size = PlacementCount(p.n, static_cast<int>(tiles.size())) * static_cast<std::uint64_t>(p.n);
          if (size < smallest || size > states || (part.name == "manhattan" && tiles[0] > 2)) continue;
          SCOPED_TRACE(p.name + " " + part.name);
          ExpectMatchesBreadthFirst(p, tiles);
        }
    }
}

TEST(PatternBuild, EveryPlacementMatchesBreadthFirst) { ForEachGroup(0, 8'000'000); }

TEST(PatternBuild, DenseRanksNumberEveryPlacementOnce) {
  const struct {
    int n, k;
  } cases[] = {{4, 2}, {9, 4}, {12, 5}, {16, 3}, {25, 2}};
  for (const auto& c : cases) {
    const std::uint64_t count = PlacementCount(c.n, c.k);
    std::uint8_t pos[kMaxGroup];
    for (std::uint64_t r = 0; r < count; ++r) {
      UnrankPlacement(r, c.n, c.k, pos);
      std::uint32_t seen = 0;
      for (int i = 0; i < c.k; ++i) {
        ASSERT_LT(pos[i], c.n);
        ASSERT_FALSE(seen >> pos[i] & 1u);
        seen |= 1u << pos[i];
      }
      ASSERT_EQ(RankPlacement(pos, c.n, c.k), r);
    }
  }
}

// The nodes of a search at the start of each bound's: the same for the same heuristic whatever
// the order the search tries the children in, as every bound but the last is searched whole.
std::vector<std::pair<int, std::uint64_t>> BoundStarts(const PatternDatabase& db, const TBoardRecs& cells, IdaResult& r) {
  std::vector<std::pair<int, std::uint64_t>> starts;
  IdaLimits l;
  l.interval = 1e9;
  l.progress = [&](std::uint64_t nodes, int bound) {
    if (starts.empty() || starts.back().first != bound) starts.emplace_back(bound, nodes);
  };
  r = RunIda(db, cells, l);
  return starts;
}

// The same tables by dense rank and by sparse index: the same heuristic everywhere, and the
// same search (the strong tables' search tries the children nearest the goal first, so only up
// to the last bound's), on boards with one view, with the transposed one, and with eight (5X5
// Spiral, where a move along a column passes four cells).
TEST(PatternBuild, DenseLookupsAgreeWithSparseOnes) {
  const struct {
    int cols, rows, goal;
    const char* drawing;
    int moves;
  } cases[] = {
      {4, 3, 0, "AABB" "AABB" "AAB.", 40},
      {4, 4, 0, "AAAB" "AABB" "CCBB" "CCC.", 36},
      {4, 4, 2, "AAAB" "AABB" "A.BB" "CCCB", 36},
      {5, 5, 2, "AABBC" "ADDBC" "AD.BC" "EEFFC" "GGGFH", 24},
  };
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    const Partition sparse = PartitionFromDrawing(p, c.drawing), dense = PartitionFromDrawing(p, c.drawing, true);
    std::vector<std::vector<std::uint8_t>> tables(sparse.groups.size());
    for (std::size_t g = 0; g < tables.size(); ++g) {
      tables[g].assign(GroupTableBytes(p.n, static_cast<int>(sparse.groups[g].size())), 0);
      ASSERT_TRUE(BuildGroupTable(p, sparse.groups[g], tables[g].data(), nullptr));
    }
    const PatternDatabase a(p, sparse, tables), b(p, dense, tables);
    ASSERT_TRUE(b.Dense());
    ASSERT_LT(b.Bytes(), a.Bytes());
    std::mt19937 rng(99u);
    for (int i = 0; i < 200; ++i) {
      const TBoardRecs cells = RandomSolvable(p, rng);
      ASSERT_EQ(a.Evaluate(cells), b.Evaluate(cells)) << p.name;
    }
    for (int i = 0; i < 4; ++i) {
      const TBoardRecs cells = RandomWalk(p, c.moves, rng);
      IdaResult x, y;
      const auto sparsestarts = BoundStarts(a, cells, x), densestarts = BoundStarts(b, cells, y);
      ASSERT_EQ(x.end, IdaResult::End::kFound);
      ASSERT_EQ(y.end, IdaResult::End::kFound);
      EXPECT_EQ(x.path.size(), y.path.size()) << p.name;
      EXPECT_EQ(test::Replay(p, cells, y.path), p.goal) << p.name;
      EXPECT_EQ(sparsestarts, densestarts) << p.name;
      EXPECT_GT(sparsestarts.size(), 1u) << p.name;
    }
  }
}

}  // namespace
}  // namespace tilora::optimal
