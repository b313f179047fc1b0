// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts read from text: every size from its cell count, and the message for each way a text
// can fail to be a layout.
#include <gtest/gtest.h>

#include <string>

#include "TestBoard.h"
#include "play/Layouts.h"

namespace {

using tilora::kBoardSizes;
using tilora::LayoutReading;
using tilora::ReadLayout;
using tilora::SliderCore;
using tilora::test::Config;
using tilora::test::TestBoard;

// Turns boards into text and reads them back, then feeds the reader faulty texts and compares its
// messages word for word. ReadLayout finds the board from the number of cells when given the text
// alone, or holds the text to a size given as an index into kBoardSizes or as columns and rows. A
// reading carries either cells or an error, and a failed one has no cells.
TEST(Layouts, EverySizeIsReadBackFromItsOwnText) {
  for (int s = 0; s < static_cast<int>(std::size(kBoardSizes)); ++s) {
    SCOPED_TRACE(std::string(kBoardSizes[s].name));
    for (int goal = 0; goal < 3; ++goal) {
      TestBoard b(kBoardSizes[s].cols, kBoardSizes[s].rows);
      b.targettype = goal;
      b.ResetToTarget();
      // A blank in cell 0 has no cell before it, and blankpos - 1 would be -1, so cell 1 is named
      // instead.
      b.FastMoves({b.blankpos == 0 ? 1 : b.blankpos - 1});
      const std::string text = SliderCore::CellsToText(b.cells);
      const LayoutReading r = ReadLayout(text);
      ASSERT_TRUE(r.Ok()) << r.error;
      // Works because no two listed boards have the same number of cells; adding one with an equal
      // count would make the size ambiguous here.
      EXPECT_EQ(r.size, s);
      EXPECT_EQ(r.cells, b.cells);
      EXPECT_EQ(ReadLayout(text, s).cells, b.cells);
    }
  }
  // Blanks and line breaks around the numbers are welcome, leading zeros too.
  const LayoutReading spaced = ReadLayout("  ( 3, 1 ,\n 2,\t00 )\n");
  ASSERT_TRUE(spaced.Ok()) << spaced.error;
  EXPECT_EQ(spaced.size, 0);
  // "00" is read as 0, the blank.
  EXPECT_EQ(spaced.cells, Config({3, 1, 2, 0}));
  // Columns by rows: eight cells are the 4X2 board, twelve the 4X3 board.
  EXPECT_EQ(ReadLayout("(1,2,3,4,5,6,7,0)").size, 4);
  // Twelve cells would also fit 3X4, but a text without a size goes to the listed 4X3.
  EXPECT_EQ(ReadLayout("(1,2,3,4,5,6,7,8,9,10,11,0)").size, 5);
}

TEST(Layouts, EachFaultIsNamed) {
  // A size of -1 leaves the board to the cell count. In the messages an unprintable character
  // appears as "?", and a long item is cut to its first 24 characters, so a stray text cannot
  // garble or flood them.
  const struct {
    const char* text;
    int size;
    const char* error;
  } cases[] = {
      {"", -1, "the text is empty"},
      {" \n ", -1, "the text is empty"},
      {"1,2,3,0", -1, "it does not begin with \"(\""},
      {"(1,2,3,0", -1, "it does not end with \")\""},
      {"(", -1, "it does not end with \")\""},
      {"()", -1, "it has no numbers"},
      {"(1,2,,3,0)", -1, "a number is missing between two commas or at an end"},
      {"(1,2,3,0,)", -1, "a number is missing between two commas or at an end"},
      {"(1,2,x,0)", -1, "\"x\" is not a tile number"},
      {"(1,2,-3,0)", -1, "\"-3\" is not a tile number"},
      {"(1;2;3;0)", -1, "\"1;2;3;0\" is not a tile number"},
      {"(1,2,3\x01,0)", -1, "\"3?\" is not a tile number"},
      {"(1,2,3,0,9999999)", -1, "\"9999999\" is not a tile number"},
      {"(1,2,abcdefghijklmnopqrstuvwxyz,0)", -1, "\"abcdefghijklmnopqrstuvwx...\" is not a tile number"},
      {"(1,2,3,4,5,0)", -1, "it has 6 numbers, and no board has 6 cells (a board has 4, 9, 16, 25, 8 or 12)"},
      {"(1,0)", -1, "it has 2 numbers, and no board has 2 cells (a board has 4, 9, 16, 25, 8 or 12)"},
      {"(1,2,3,4,5,6,7,8,0)", 2, "it has 9 numbers, and the 4X4 board has 16 cells"},
      {"(1,2,3,4)", -1, "4 is not a tile of the 2X2 board (its tiles are 1 to 3, and 0 is the blank)"},
      {"(1,2,2,0)", -1, "tile 2 appears twice"},
      {"(1,0,3,0)", -1, "it has two blanks (0 twice)"},
      {"(1,2,3,0)", 9, "there is no such board size"},
  };
  // 2000 digits and two brackets make 2002 characters. The length is refused before the digits are
  // judged as a tile number.
  const std::string huge = "(" + std::string(2000, '1') + ")";
  EXPECT_EQ(ReadLayout(huge).error, "it is 2002 characters long, far too long for a layout");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const LayoutReading r = ReadLayout(c.text, c.size);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, c.error);
    // Numbers read before the fault are not handed out, so a caller cannot take up half a layout.
    EXPECT_TRUE(r.cells.empty());
  }
}

// A board of any size reads its layouts, and names itself in what is wrong.
TEST(Layouts, AnySizeReadsItsLayoutsAndNamesItselfInFaults) {
  using tilora::TBoardDims;
  TestBoard b(7, 5);
  const LayoutReading r = ReadLayout(SliderCore::CellsToText(b.cells), TBoardDims{7, 5});
  ASSERT_TRUE(r.Ok()) << r.error;
  // A good reading can have size -1, so success has to be judged by Ok() and the board taken from
  // cols and rows.
  EXPECT_EQ(r.size, -1);  // none of the window's list
  EXPECT_EQ(r.cols, 7);
  EXPECT_EQ(r.rows, 5);
  EXPECT_EQ(r.cells, b.cells);
  const LayoutReading six = ReadLayout("(1,2,3,4,5,6,7,0)", TBoardDims{4, 2});
  EXPECT_EQ(six.size, 4);
  // The same eight numbers fit both shapes, but 4X2 is on the list and 2X4 is not, so the given
  // dimensions decide the result.
  EXPECT_EQ(ReadLayout("(1,2,3,4,5,6,7,0)", TBoardDims{2, 4}).size, -1);
  // The 11X2 case has 4 numbers for 22 cells, yet the message is about the size: the dimensions
  // are checked before the count.
  const struct {
    const char* text;
    TBoardDims size;
    const char* error;
  } cases[] = {
      {"(1,2,3,0)", {7, 5}, "it has 4 numbers, and the 7X5 board has 35 cells"},
      {"(1,2,3,4,5,6,7,8)", {2, 4}, "8 is not a tile of the 2X4 board (its tiles are 1 to 7, and 0 is the blank)"},
      {"(1,2,3,0)", {11, 2}, "there is no such board size"},
      {"(1,2,3,0)", {0, 0}, "there is no such board size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const LayoutReading bad = ReadLayout(c.text, c.size);
    EXPECT_EQ(bad.error, c.error);
    EXPECT_TRUE(bad.cells.empty());
  }
}

}  // namespace
