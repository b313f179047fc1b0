// The six board sizes and three goal patterns by name, and layouts read from text in the
// program's own form "(1,2,3,...,0)": the tile numbers cell by cell, row by row, 0 for the blank.
#pragma once

#include <string>
#include <string_view>

#include "board/SliderCore.h"

namespace tilora {

struct BoardSize {
  std::string_view name;  // read as columns by rows: "4X2" is four columns wide, two rows high
  int cols;
  int rows;
};

// In the order the window offers them.
inline constexpr BoardSize kBoardSizes[] = {{"2X2", 2, 2}, {"3X3", 3, 3}, {"4X4", 4, 4},
                                            {"5X5", 5, 5}, {"4X2", 4, 2}, {"4X3", 4, 3}};
inline constexpr int kBoardSizeCount = static_cast<int>(std::size(kBoardSizes));
// By pattern code (targettype).
inline constexpr std::string_view kGoalNames[] = {"Standard", "Zigzag", "Spiral"};

// The index of a size named "4X4" (or "4x4"); -1 for none.
int SizeIndexOf(std::string_view name);
// The index of the size with that many cells; -1 for none.
int SizeIndexWithCells(int cells);
// The pattern code of a goal named in any case ("spiral"); -1 for none.
int GoalIndexOf(std::string_view name);

struct LayoutReading {
  int size = -1;       // index in kBoardSizes
  TBoardRecs cells;    // one entry per cell
  std::string error;   // what is wrong with the text; empty when it is a layout
  bool Ok() const { return error.empty(); }
};

// Reads a layout. Blanks and line breaks may stand around the numbers and the brackets. With
// size -1 the count of numbers picks the size; otherwise the layout must be of that size. The
// numbers must be the size's tiles and its blank, each once.
LayoutReading ReadLayout(std::string_view text, int size = -1);

}  // namespace tilora
