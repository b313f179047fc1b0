// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-row moves: the cells a click on a tile in the blank's row or column slides in turn, and the
// board making them, each an ordinary move that is counted, announced and can be undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "TestBoard.h"
#include "board/Rules.h"
#include "play/UndoHistory.h"

namespace tilora {
namespace {

TEST(LineMoves, TheTileNextToTheBlankFirstAndTheClickedOneLast) {
  const struct {
    int cols, rows, blank, cell;
    std::vector<int> cells;
  } cases[] = {
      // 4X3, blank in row 1, column 1 (cell 5)
      {4, 3, 5, 7, {6, 7}},
      {4, 3, 5, 6, {6}},
      {4, 3, 5, 4, {4}},
      {4, 3, 5, 1, {1}},
      {4, 3, 5, 9, {9}},
      {4, 3, 5, 0, {}},   // diagonal
      {4, 3, 5, 10, {}},  // neither its row nor its column
      {4, 3, 5, 5, {}},   // the blank itself
      {4, 3, 5, 12, {}},  // off the board
      {4, 3, 5, -1, {}},
      {4, 3, 12, 0, {}},  // a blank off the board
      // The last cell of a row is not in the next row.
      {4, 3, 3, 4, {}},
      {4, 3, 4, 3, {}},
      // 10X10, blank in the top left corner
      {10, 10, 0, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {10, 10, 0, 90, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {10, 10, 0, 99, {}},
      {10, 10, 99, 0, {}},
      {10, 10, 99, 9, {89, 79, 69, 59, 49, 39, 29, 19, 9}},
      {10, 10, 55, 50, {54, 53, 52, 51, 50}},
      // 2X10, a column of ten
      {2, 10, 19, 1, {17, 15, 13, 11, 9, 7, 5, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(BoardSizeName(c.cols, c.rows) + " blank " + std::to_string(c.blank) + " cell " + std::to_string(c.cell));
    const std::vector<int> got = LineMoveCells(c.cell, c.blank, c.cols, c.rows);
    EXPECT_EQ(got, c.cells);
    // Each is one step of the blank from where the one before left it.
    int blank = c.blank;
    for (const int cell : got) {
      bool next = false;
      for (int d = 0; d < 4; ++d) next = next || Neighbour(blank, d, c.cols, c.rows) == cell;
      EXPECT_TRUE(next) << cell;
      blank = cell;
    }
  }
}

struct Moved {
  int tile, from, to;
  bool operator==(const Moved&) const = default;
};

TEST(LineMoves, EachTileIsAMoveOfItsOwnThatIsCountedAnnouncedAndUndone) {
  test::RecordingPlatform platform;
  test::TestBoard b(4, 4);  // the Standard goal: the blank in cell 15
  const TBoardRecs start = b.cells;
  std::vector<Moved> moved;
  int announced = 0;
  UndoHistory history;
  b.OnMove = [&](SliderCore&) { ++announced; };
  b.OnMoved = [&](SliderCore&, int tile, int from, int to) { moved.push_back({tile, from, to}); };
  EXPECT_EQ(b.LineMoves(3), (std::vector<int>{11, 7, 3}));
  EXPECT_EQ(b.MoveLine(3), 3);
  EXPECT_EQ(moved, (std::vector<Moved>{{12, 11, 15}, {8, 7, 11}, {4, 3, 7}}));
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(b.movecount, 3);
  EXPECT_EQ(b.blankpos, 3);
  EXPECT_EQ(b.cells, test::Config({1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}));
  EXPECT_TRUE(b.TilesRestOnTheirCells());
  // Undone one move at a time, the last tile first.
  for (const Moved& m : moved) history.Played({m.from, m.to});
  b.OnMoved = nullptr;
  while (const std::optional<CellMove> u = history.NextUndo()) {
    ASSERT_TRUE(b.MoveTile(u->from));
    history.Undone();
  }
  EXPECT_EQ(b.cells, start);
  EXPECT_EQ(history.RedoSteps(), 3u);

  // Nothing for a tile out of line, the blank, or while a tile slides.
  moved.clear();
  EXPECT_EQ(b.MoveLine(0), 0);
  EXPECT_EQ(b.MoveLine(15), 0);
  b.sliding = true;
  EXPECT_EQ(b.MoveLine(12), 0);
  b.sliding = false;
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(b.cells, start);
}

}  // namespace
}  // namespace tilora
