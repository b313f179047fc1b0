// SPDX-License-Identifier: GPL-3.0-or-later
// The marks "Show distances" draws: the distances, and the tiles of the Linear Conflict pairs,
// on the worked examples of the evaluation, and refusals of configurations that are none.
#include <gtest/gtest.h>

#include "board/Rules.h"
#include "lab/TileMarks.h"

namespace tilora::lab {
namespace {

TEST(TileMarks, DistancesAndConflictPairsOfTheWorkedExamples) {
  const TBoardRecs goal = MakeGoal(4, 4, 0).cells;
  struct Case {
    const char* what;
    TBoardRecs cells;
    std::vector<int> conflicting;  // the tiles marked
    std::vector<std::pair<int, int>> distances;  // some tiles' distances
  } const cases[] = {
      {"the goal", goal, {}, {{1, 0}, {15, 0}}},
      // Column 0 reads 13, 1, 5, 9 from the top: 1 and 5 stand in their goal column below 13,
      // whose goal cell is beyond theirs; 9 on cell 12 is not below a tile that belongs beyond 12.
      {"column 0", {13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15, 0}, {13, 1, 5}, {{13, 3}, {1, 1}, {9, 1}}},
      // Top row 2 1 3 4: tile 2 left of 1 belongs at cell 1, not beyond 1's cell 1: no pair.
      {"top row 2 1", {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}, {}, {{2, 1}, {1, 1}, {15, 1}}},
      // Top row 3 1 2 4: 3 belongs at cell 2, beyond the cell of 1 (1) but not beyond that of 2 (2).
      {"top row 3 1 2", {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}, {3, 1}, {{3, 2}, {1, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    const TileMarks m = MarkTiles(c.cells, 4, 4, goal);
    ASSERT_EQ(m.distance.size(), 16u) << c.what;
    for (int t = 1; t < 16; ++t) {
      const bool want = std::find(c.conflicting.begin(), c.conflicting.end(), t) != c.conflicting.end();
      EXPECT_EQ(m.conflict[static_cast<std::size_t>(t)], want) << c.what << ", tile " << t;
    }
    for (const auto& [tile, d] : c.distances) EXPECT_EQ(m.distance[static_cast<std::size_t>(tile)], d) << c.what;
  }
}

TEST(TileMarks, ConfigurationsThatAreNoneGetNoMarks) {
  const TBoardRecs goal = MakeGoal(3, 3, 0).cells;
  const TBoardRecs cases[] = {{1, 2, 3}, {1, 1, 3, 4, 5, 6, 7, 8, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  for (const TBoardRecs& c : cases) EXPECT_TRUE(MarkTiles(c, 3, 3, goal).distance.empty());
  EXPECT_TRUE(MarkTiles(goal, 3, 3, {1, 2, 3}).distance.empty());
}

}  // namespace
}  // namespace tilora::lab
