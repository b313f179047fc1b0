// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts the window reads from text (a paste, a start argument, a saved game), in the program's
// own form "(1,2,3,...,0)": the rules' reader (board/LayoutText.h), with the window's words for
// what is wrong.
#pragma once

#include <string>
#include <string_view>

#include "board/LayoutText.h"
#include "board/SliderCore.h"
#include "solver/SolveCase.h"

namespace tilora {

struct LayoutReading {
  int size = -1;       // index in kBoardSizes; -1 for a size that is none of the table's
  int cols = 0, rows = 0;
  TBoardRecs cells;    // one entry per cell
  std::string error;   // what is wrong with the text; empty when it is a layout
  bool Ok() const { return error.empty(); }
};

// Reads a layout. With size -1 the count of numbers picks the size; otherwise the layout must be
// of that size.
LayoutReading ReadLayout(std::string_view text, int size = -1);
// Reads a layout for a board of any playable size.
LayoutReading ReadLayout(std::string_view text, TBoardDims dims);

}  // namespace tilora
