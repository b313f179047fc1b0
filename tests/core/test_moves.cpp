// SPDX-License-Identifier: GPL-3.0-or-later
// Moving tiles: the order of a move's events, the twenty-step slide, fast mode, moves that
// cannot be made, re-entry during a slide, adjacency, the solved test, playing a path, clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "RecordingPlatform.h"
#include "TestBoard.h"

namespace {

using tilora::SliderCore;
using tilora::TBoardRecs;
using tilora::test::Config;
using tilora::test::RecordingPlatform;
using tilora::test::TestBoard;
using tilora::test::TilePos;

TEST(MoveTile, CountsAndNotifiesBeforeTheSlideAndUpdatesCellsAfterIt) {
  RecordingPlatform platform;
  TestBoard b(4, 4);
  const TBoardRecs before = b.cells;
  std::vector<std::string> log;
  b.log = &log;
  b.OnMove = [&](SliderCore& sender) {
    EXPECT_EQ(&sender, &b);
    EXPECT_EQ(sender.movecount, 1);        // the move under way is counted
    EXPECT_EQ(sender.cells, before);       // but not yet made
    EXPECT_EQ(sender.blankpos, 15);
    EXPECT_EQ(sender.tileleft[15], 144);   // the tile still in its old place
    log.push_back("onmove");
  };
  platform.onpump = [&] {
    // Between the steps the configuration still shows the old cells.
    EXPECT_EQ(b.cells, before);
    log.push_back("pump");
  };
  EXPECT_TRUE(b.MoveTile(14));
  ASSERT_EQ(log.size(), 1u + 20 * 2 + 1);
  EXPECT_EQ(log[0], "onmove");
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(log[1 + 2 * k], "place 15");
    EXPECT_EQ(log[2 + 2 * k], "pump");
  }
  EXPECT_EQ(log.back(), "place 15");
  EXPECT_EQ(b.cells, Config({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}));
  EXPECT_EQ(b.blankpos, 14);
  EXPECT_EQ(b.movecount, 1);
  EXPECT_EQ(platform.pumps, 20);
  EXPECT_EQ(platform.slept, 20);
  EXPECT_TRUE(b.TilesRestOnTheirCells());
  EXPECT_FALSE(b.sliding);
}

TEST(MoveTile, ReportsTheMoveOnceTheSlideIsOver) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  std::vector<std::string> seen;
  b.OnMoved = [&](SliderCore& sender, int tile, int from, int to) {
    EXPECT_EQ(&sender, &b);
    EXPECT_FALSE(sender.sliding);
    EXPECT_EQ(sender.cells[static_cast<std::size_t>(to)], tile);
    EXPECT_EQ(sender.blankpos, from);
    seen.push_back(std::to_string(tile) + ":" + std::to_string(from) + ">" + std::to_string(to) + " #" +
                   std::to_string(sender.movecount));
    // A move made from the report is a move of its own.
    if (seen.size() == 1) {
      EXPECT_TRUE(sender.MoveTile(4));
    }
  };
  EXPECT_TRUE(b.MoveTile(7));
  EXPECT_EQ(seen, (std::vector<std::string>{"8:7>8 #1", "5:4>7 #2"}));
  EXPECT_FALSE(b.MoveTile(4));  // the blank's cell: no move, no report
  EXPECT_EQ(seen.size(), 2u);
}

struct Slide {
  int cols, rows;
  std::vector<int> setup;  // cells moved in fast mode first
  int cell;                // the cell whose tile slides
  int stepx, stepy, lastx, lasty;
};

TEST(MoveTile, SlidesInTwentyTruncatedStepsThenTheRest) {
  const Slide cases[] = {
      {4, 4, {}, 14, 3, 0, 12, 0},        // right on 72-pixel tiles
      {4, 4, {14}, 15, -3, 0, -12, 0},    // left: truncated toward zero, not -4
      {4, 4, {11}, 15, 0, -3, 0, -12},    // up
      {4, 4, {}, 11, 0, 3, 0, 12},        // down
      {5, 5, {}, 23, 2, 0, 17, 0},        // 57-pixel tiles
      {5, 5, {23}, 24, -2, 0, -17, 0},
      {3, 3, {}, 5, 0, 4, 0, 16},         // 96 pixels
      {2, 2, {}, 2, 7, 0, 4, 0},          // 144 pixels
      {4, 2, {6}, 7, -3, 0, -12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "X" + std::to_string(c.rows) + " cell " + std::to_string(c.cell));
    RecordingPlatform platform;
    TestBoard b(c.cols, c.rows);
    b.FastMoves(c.setup);
    const int tile = b.cells[c.cell];
    const int x0 = b.tileleft[tile], y0 = b.tiletop[tile];
    b.placed.clear();
    ASSERT_TRUE(b.MoveTile(c.cell));
    ASSERT_EQ(b.placed.size(), 21u);
    int x = x0, y = y0;
    for (int k = 0; k < 20; ++k) {
      x += c.stepx;
      y += c.stepy;
      ASSERT_EQ(b.placed[k], (TilePos{tile, x, y})) << "step " << k + 1;
    }
    EXPECT_EQ(b.placed[20], (TilePos{tile, x + c.lastx, y + c.lasty}));
    EXPECT_TRUE(b.TilesRestOnTheirCells());
  }
}

TEST(MoveTile, FastModeNeitherPumpsNorSleeps) {
  RecordingPlatform platform;
  TestBoard b(4, 4);
  int moves = 0;
  b.OnMove = [&](SliderCore&) { ++moves; };
  b.BeginFast();
  EXPECT_TRUE(b.fastmode);
  EXPECT_TRUE(b.MoveTile(14));
  EXPECT_TRUE(b.MoveTile(10));
  EXPECT_EQ(platform.pumps, 0);
  EXPECT_EQ(platform.slept, 0);
  EXPECT_EQ(b.placed, (std::vector<TilePos>{{15, 216, 216}, {11, 144, 216}}));  // one placement each
  EXPECT_EQ(b.movecount, 2);
  EXPECT_EQ(moves, 2);
  EXPECT_TRUE(b.repainted.empty());
  b.EndFast();
  EXPECT_FALSE(b.fastmode);
  std::vector<int> all;
  for (int t = 1; t < 16; ++t) all.push_back(t);
  EXPECT_EQ(b.repainted, all);
}

TEST(MoveTile, ABlankOrOffBoardCellChangesAndCountsNothing) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  b.FastMoves({7});
  b.placed.clear();
  int moves = 0;
  b.OnMove = [&](SliderCore&) { ++moves; };
  const TBoardRecs before = b.cells;
  for (const int cell : {7, -1, 9, 255, 1000}) {
    EXPECT_FALSE(b.MoveTile(cell)) << cell;
    EXPECT_EQ(b.cells, before);
    EXPECT_EQ(b.blankpos, 7);
    EXPECT_EQ(b.movecount, 1);
  }
  EXPECT_EQ(moves, 0);
  EXPECT_TRUE(b.placed.empty());
  EXPECT_EQ(platform.pumps, 0);
}

// A tile that is not next to the blank cannot slide into it: two cells away, diagonal, and the
// cell before the blank's in cell order that ends the row above.
TEST(MoveTile, ACellNotNextToTheBlankChangesAndCountsNothing) {
  struct Case {
    int cols, rows;
    std::vector<int> setup;  // moves that put the blank in place
    std::vector<int> cells;  // cells not next to it
  };
  const Case cases[] = {
      {3, 3, {7}, {0, 1, 2, 3, 5}},
      {4, 4, {11, 7, 6, 5, 4}, {3, 1, 6, 9, 12, 15}},
      {4, 2, {3}, {0, 1, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    RecordingPlatform platform;
    TestBoard b(c.cols, c.rows);
    b.FastMoves(c.setup);
    b.placed.clear();
    int moves = 0;
    b.OnMove = [&](SliderCore&) { ++moves; };
    const TBoardRecs before = b.cells;
    const int blank = b.blankpos;
    const int count = b.movecount;
    for (const int cell : c.cells) {
      SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + ", cell " + std::to_string(cell));
      ASSERT_FALSE(b.IsAdjacent(cell));
      EXPECT_FALSE(b.MoveTile(cell));
      EXPECT_EQ(b.cells, before);
      EXPECT_EQ(b.blankpos, blank);
      EXPECT_EQ(b.movecount, count);
    }
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(b.placed.empty());
    EXPECT_TRUE(b.TilesRestOnTheirCells());
  }
}

TEST(MoveTile, MovesAndClicksDuringASlideAreIgnored) {
  RecordingPlatform platform;
  TestBoard b(4, 4);
  b.FastMoves({14});  // blank at 14: tiles 15 (cell 15), 14 (cell 13) and 11 (cell 10) are next to it
  b.movecount = 0;
  int moves = 0;
  b.OnMove = [&](SliderCore&) { ++moves; };
  std::vector<bool> refused;
  platform.onpump = [&] {
    // Another tile next to the same blank, by a direct move and by a click.
    refused.push_back(!b.MoveTile(15));
    b.TileClick(11);
    b.TileClick(15);
  };
  ASSERT_TRUE(b.MoveTile(13));
  EXPECT_EQ(refused, std::vector<bool>(20, true));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(b.movecount, 1);
  EXPECT_EQ(b.cells, Config({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 14, 15}));
  EXPECT_EQ(b.blankpos, 13);
  EXPECT_TRUE(b.TilesRestOnTheirCells());
  EXPECT_TRUE(platform.messages.empty());
  // Once the slide is over, moves are taken again.
  platform.onpump = nullptr;
  EXPECT_TRUE(b.MoveTile(12));
  EXPECT_TRUE(b.TilesRestOnTheirCells());
}

TEST(IsAdjacent, SameRowOrColumnNeighboursOnly) {
  for (const auto& [cols, rows] : {std::pair{2, 2}, {3, 3}, {4, 4}, {5, 5}, {4, 2}, {4, 3}}) {
    TestBoard b(cols, rows);
    const int n = b.Cells();
    for (int blank = 0; blank < n; ++blank) {
      b.blankpos = static_cast<std::uint8_t>(blank);
      for (int i = 0; i < n; ++i) {
        const int d = std::abs(i % cols - blank % cols) + std::abs(i / cols - blank / cols);
        ASSERT_EQ(b.IsAdjacent(i), d == 1) << cols << "X" << rows << " blank " << blank << " cell " << i;
      }
      EXPECT_FALSE(b.IsAdjacent(-1));
      EXPECT_FALSE(b.IsAdjacent(n));
    }
  }
  // The row ends by name: the last cell of a row is not next to the first of the next row.
  TestBoard b(4, 4);
  b.blankpos = 3;
  EXPECT_FALSE(b.IsAdjacent(4));
  b.blankpos = 4;
  EXPECT_FALSE(b.IsAdjacent(3));
}

TEST(IsSolved, NeedsAMoveAndTheGoal) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  EXPECT_EQ(b.cells, b.target);
  EXPECT_FALSE(b.IsSolved());  // no move counted yet
  b.FastMoves({7});
  EXPECT_FALSE(b.IsSolved());
  b.FastMoves({8});
  EXPECT_EQ(b.movecount, 2);
  EXPECT_TRUE(b.IsSolved());
  b.movecount = 0;
  EXPECT_FALSE(b.IsSolved());
}

TEST(PlaySolution, PlaysTheWorkedExample) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  b.targettype = 2;  // Spiral: 1 2 3 / 8 0 4 / 7 6 5, the blank in cell 4
  b.ResetToTarget();
  ASSERT_EQ(b.blankpos, 4);
  b.movecount = 5;
  int moves = 0;
  b.OnMove = [&](SliderCore&) { ++moves; };
  b.PlaySolution("LU");
  EXPECT_EQ(b.solutionpath.size(), 3u);
  EXPECT_EQ(b.solutionpath[1], 3);
  EXPECT_EQ(b.solutionpath[2], 0);
  EXPECT_EQ(b.stats.solutionsteps, "8, 1");
  EXPECT_EQ(b.blankpos, 0);
  EXPECT_EQ(b.movecount, 7);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(b.cells, Config({0, 2, 3, 1, 8, 4, 7, 6, 5}));
  EXPECT_EQ(platform.pumps, 40);  // both moves animated
  EXPECT_TRUE(b.TilesRestOnTheirCells());
}

// Stopped before its move k + 1 (Cancel, or the window closing): the board stays where the k-th
// move left it, the counter counts k moves, and the path and the steps are the whole solution's.
TEST(PlaySolution, AStoppedPlayKeepsTheWholeSolution) {
  const char* path = "ULURD";  // from the 3X3 Standard goal; the last two moves undo nothing
  TBoardRecs whole;
  std::vector<std::int32_t> wholepath;
  std::string wholesteps;
  {
    RecordingPlatform platform;
    TestBoard b(3, 3);
    b.PlaySolution(path);
    whole = b.cells;
    wholepath = b.solutionpath;
    wholesteps = b.stats.solutionsteps;
  }
  ASSERT_EQ(wholepath.size(), 6u);
  for (int k = 0; k <= 5; ++k) {
    SCOPED_TRACE(k);
    RecordingPlatform platform;
    TestBoard b(3, 3);
    const TBoardRecs start = b.cells;
    int moves = 0;
    bool playingseen = true;
    b.OnMoved = [&](SliderCore& s, int, int, int) {
      playingseen = playingseen && s.playing;
      if (++moves == k) s.stopplaying = true;
    };
    if (k == 0) b.stopplaying = true;
    b.PlaySolution(path);
    EXPECT_EQ(moves, k);
    EXPECT_EQ(b.movecount, k);
    EXPECT_TRUE(playingseen);
    EXPECT_FALSE(b.playing);
    EXPECT_EQ(b.solutionstart, start);
    EXPECT_EQ(b.solutionpath, wholepath);
    EXPECT_EQ(b.stats.solutionsteps, wholesteps);
    // Where the first k moves of the path leave the board.
    TBoardRecs expect = start;
    std::size_t blank = 8;
    for (int m = 1; m <= k; ++m) {
      const auto to = static_cast<std::size_t>(wholepath[static_cast<std::size_t>(m)]);
      std::swap(expect[blank], expect[to]);
      blank = to;
    }
    EXPECT_EQ(b.cells, expect);
    EXPECT_EQ(b.blankpos, blank);
    EXPECT_TRUE(b.TilesRestOnTheirCells());
    if (k == 5) {
      EXPECT_EQ(b.cells, whole);
    }
  }
}

struct PathCase {
  const char* name;
  int cols, rows;
  std::vector<int> setup;  // fast moves from the Standard goal
  const char* path;
  std::vector<int> solutionpath;  // entries 1 on
  const char* steps;
  int moves;
};

TEST(PlaySolution, OddLettersAndPathsThatLeaveTheBoard) {
  const PathCase cases[] = {
      {"empty path", 3, 3, {}, "", {}, "", 0},
      {"unknown letter keeps the blank", 3, 3, {}, "LXU", {7, 7, 4}, "8, 5", 2},
      {"lower case is not a move", 3, 3, {}, "l", {8}, "", 0},
      {"right off the board", 3, 3, {}, "R", {}, "", 0},
      {"down off the board", 3, 3, {}, "D", {}, "", 0},
      {"left out of the row", 3, 3, {}, "LLL", {7, 6}, "8, 7", 2},
      {"right out of the row", 3, 3, {7, 6}, "RRR", {7, 8}, "7, 8", 2},
      {"up off the board", 3, 3, {}, "UUU", {5, 2}, "6, 3", 2},
      {"a valid path on 4X2", 4, 2, {}, "ULD", {3, 2, 6}, "4, 3, 7", 3},
      {"up from the top row", 2, 2, {1}, "U", {}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPlatform platform;
    TestBoard b(c.cols, c.rows);
    b.FastMoves(c.setup);
    b.movecount = 0;
    b.stats.solutionsteps = "left over";
    b.PlaySolution(c.path);
    std::vector<std::int32_t> want{0};
    want.insert(want.end(), c.solutionpath.begin(), c.solutionpath.end());
    ASSERT_GE(b.solutionpath.size(), 1u);
    EXPECT_EQ(std::vector<std::int32_t>(b.solutionpath.begin() + 1, b.solutionpath.end()),
              std::vector<std::int32_t>(want.begin() + 1, want.end()));
    EXPECT_EQ(b.stats.solutionsteps, c.steps);
    EXPECT_EQ(b.movecount, c.moves);
    EXPECT_TRUE(b.TilesRestOnTheirCells());
    // The configuration is still a permutation with its blank where blankpos says.
    EXPECT_EQ(b.cells[b.blankpos], 0);
    TBoardRecs sorted = b.cells;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < b.Cells(); ++i) EXPECT_EQ(sorted[i], i);
  }
}

TEST(TileClick, MovesOnlyInPlayModeAndOnlyNextToTheBlank) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  b.TileClick(1);  // not next to the blank
  EXPECT_EQ(b.movecount, 0);
  for (const int mode : {1, 2}) {
    b.playmode = mode;
    b.TileClick(8);
    EXPECT_EQ(b.movecount, 0) << "mode " << mode;
  }
  b.playmode = 0;
  b.searching = true;
  b.TileClick(8);
  EXPECT_EQ(b.movecount, 0);
  b.searching = false;
  b.TileClick(0);   // no such tile
  b.TileClick(9);
  b.TileClick(-4);
  EXPECT_EQ(b.movecount, 0);
  b.TileClick(8);
  EXPECT_EQ(b.movecount, 1);
  EXPECT_EQ(b.blankpos, 7);
  // 1 2 3 / 4 5 6 / 7 0 8: tiles 4 and 6 stand diagonally to the blank, tile 5 above it.
  b.TileClick(4);
  b.TileClick(6);
  EXPECT_EQ(b.movecount, 1);
  EXPECT_EQ(b.blankpos, 7);
  b.TileClick(5);
  EXPECT_EQ(b.movecount, 2);
  EXPECT_EQ(b.blankpos, 4);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(b.TilesRestOnTheirCells());
}

TEST(TileClick, CongratulatesWheneverTheBoardIsSolvedWithMovesCounted) {
  RecordingPlatform platform;
  TestBoard b(3, 3);
  b.TileClick(1);  // solved but no move counted: nothing
  EXPECT_TRUE(platform.messages.empty());
  b.TileClick(8);  // away from the goal
  EXPECT_TRUE(platform.messages.empty());
  b.TileClick(8);  // back to it
  EXPECT_EQ(platform.messages, std::vector<std::string>{"You did it!"});
  EXPECT_EQ(b.movecount, 2);
  b.TileClick(1);  // moves nothing, but the board is still solved
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"You did it!", "You did it!"}));
  EXPECT_EQ(b.movecount, 2);
  b.playmode = 1;  // a click that does not pass the mode test says nothing
  b.TileClick(1);
  EXPECT_EQ(platform.messages.size(), 2u);
}

}  // namespace
