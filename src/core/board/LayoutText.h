// SPDX-License-Identifier: GPL-3.0-or-later
// A configuration read from its text form "(1,2,3,...,0)" (what SliderCore::CellsToText writes):
// the tile numbers cell by cell, row by row, 0 for the blank. The one reader behind the window's
// paste, its start arguments and tilora-solve; each of them words a fault in its own way.
//
// What is accepted: blanks (space, tab, carriage return, line feed) around the whole text and
// around each number; "(" first and ")" last; numbers of one to six digits, leading zeros
// allowed, separated by commas; as many as the board has cells, each of its tiles and its blank
// once. At most kLongestLayoutText characters once the blanks around the text are left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "board/Rules.h"

namespace tilora {

inline constexpr std::size_t kLongestLayoutText = 1000;

// What is wrong with a text, in the order the reader looks.
enum class TLayoutFault {
  kNone,
  kEmpty,          // nothing but blanks
  kTooLong,        // longer than kLongestLayoutText
  kNoOpening,      // does not begin with "("
  kNoClosing,      // does not end with ")"
  kNoNumbers,      // nothing but blanks between the brackets
  kMissingNumber,  // nothing between two commas, or between a comma and a bracket
  kNotANumber,     // item: a piece that is not one to six digits
  kUnknownSize,    // the size asked for is none of kBoardSizes (or not a playable size)
  kNoSuchSize,     // no size was asked for, and no board has `count` cells
  kWrongCount,     // the size asked for has another number of cells than `count`
  kNotATile,       // item, number: a number of no tile of the board
  kTwice,          // item, number: a number given twice
};

struct TLayoutText {
  TLayoutFault fault = TLayoutFault::kNone;
  int size = -1;          // index in kBoardSizes: the one asked for, or the one the count gives;
                          // -1 for a size of columns and rows that is none of the table's
  int cols = 0, rows = 0; // the size read for, once it is known
  TBoardRecs cells;       // the configuration; empty unless fault is kNone
  int count = 0;          // the pieces between the brackets, as the commas separate them
  std::string item;       // the piece at fault, without its blanks
  int number = 0;         // its value (kNotATile, kTwice)
  std::size_t length = 0; // the text's length without the blanks around it
  bool Ok() const { return fault == TLayoutFault::kNone; }
};

// Reads a layout for the size of that index in kBoardSizes, or with size -1 for the size whose
// count of cells is the text's count of numbers.
TLayoutText ReadLayoutText(std::string_view text, int size = -1);
// Reads a layout for a board of any playable size (IsPlayableSize), up to 10X10.
TLayoutText ReadLayoutText(std::string_view text, TBoardDims dims);

}  // namespace tilora
