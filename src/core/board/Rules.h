// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle's rules, written once for every caller: the board, both searches, tilora-solve, the
// window and the tests. The board sizes, the goal patterns with the goal cell table, the parity
// rule, and the moves of the blank by letter and by direction.
//
// Cells are numbered row by row from 0 at the top left; cell c lies in column c mod ncols and row
// c div ncols. A move is named by the direction in which the blank travels: the tile on the cell
// the blank enters slides into the blank's old cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilora {

// One byte per cell: the tile number, 0 for the blank. A goal cell table uses the same type
// indexed by tile number, holding cells.
using TBoardRecs = std::vector<std::uint8_t>;

// --- board sizes

struct TBoardSize {
  const char* name;  // as the window lists it, columns by rows
  int cols, rows;
};
inline constexpr TBoardSize kBoardSizes[] = {{"2X2", 2, 2}, {"3X3", 3, 3}, {"4X4", 4, 4},
                                             {"5X5", 5, 5}, {"4X2", 4, 2}, {"4X3", 4, 3}};
// The most cells a board of the table has.
inline constexpr int kMaxBoardCells = 25;

// Any size a board can be played at: 2 to 10 columns and 2 to 10 rows. The six of the table are
// among them; the others are chosen by name ("7X5") rather than from the list.
inline constexpr int kMinSide = 2;
inline constexpr int kMaxSide = 10;
// The most cells any board has (10X10): a cell index and a tile number still fit in a byte.
inline constexpr int kMostCells = kMaxSide * kMaxSide;

struct TBoardDims {
  int cols = 0, rows = 0;
  int Cells() const { return cols * rows; }
  bool operator==(const TBoardDims&) const = default;
};

constexpr bool IsPlayableSize(int cols, int rows) {
  return cols >= kMinSide && cols <= kMaxSide && rows >= kMinSide && rows <= kMaxSide;
}
// The size's name, columns by rows: "7X5".
std::string BoardSizeName(int cols, int rows);
// A size from its name: columns, "X" or "x", rows, each a decimal number from 2 to 10 without a
// sign, blanks or leading zeros ("7X5", "7x5", "10X10"). The six of the table read the same way.
// nullopt for anything else.
std::optional<TBoardDims> ReadBoardSize(std::string_view text);

// The size of that name in any case ("4x4" too), or nullptr.
const TBoardSize* FindBoardSize(std::string_view name);
// The size of a board of cols columns and rows rows, or nullptr when it is none of the table's.
const TBoardSize* BoardSizeOf(int cols, int rows);
// The size of a board of `cells` cells, or nullptr when no size has that many.
const TBoardSize* BoardSizeOfCells(int cells);
// The index of a size in kBoardSizes, or -1 for none.
int SizeIndexOf(const TBoardSize* size);

// --- goals and parity

// The goal patterns by targettype.
inline constexpr const char* kGoalNames[] = {"Standard", "Zigzag", "Spiral"};
// The goal's targettype for its name in any case, or -1.
int FindGoal(std::string_view name);

struct TGoal {
  TBoardRecs cells;    // the tile of each cell, 0 for the blank's goal cell
  int blank = 0;       // the blank's goal cell
  int targettype = 0;  // the pattern built: a Spiral on fewer than three rows is built as Zigzag
};
// The goal of a pattern on a board of ncols x nrows: Standard (1, 2, ... row by row, the blank
// last), Zigzag (even rows left to right, odd rows right to left, the blank at the end of the
// last row's run) or Spiral (clockwise inwards from the top left corner, the blank where the
// spiral ends). A code other than 0 to 2 builds the Standard goal and is kept as it is.
TGoal MakeGoal(int ncols, int nrows, int targettype);
// The goal cell of every tile, indexed by tile number; entry 0, the blank's, is 255.
TBoardRecs GoalCells(const TBoardRecs& goal);
// 0 or 1: the number of tile pairs out of order, plus on boards of even width the blank's row
// counted from 1, taken mod 2. Configurations of equal parity reach each other by moves.
int Parity(const TBoardRecs& cells, int ncols);
// Whether c holds each of 0 to n-1 once: a configuration of a board of n cells.
bool IsPermutation(const TBoardRecs& c, int n);
// The cell that holds the blank (the first 0), -1 when there is none.
int BlankOf(const TBoardRecs& c);

// --- moves

// The directions the blank travels, in the order the searches try them; also the scramble's
// direction codes.
enum TDirection : int { kLeft = 0, kUp = 1, kRight = 2, kDown = 3 };
inline constexpr char kMoveLetters[4] = {'L', 'U', 'R', 'D'};

constexpr int OppositeOf(int direction) { return direction ^ 2; }

// The direction of a move letter, or -1 for any other character.
constexpr int DirectionOf(char letter) {
  switch (letter) {
    case 'L': return kLeft;
    case 'U': return kUp;
    case 'R': return kRight;
    case 'D': return kDown;
    default: return -1;
  }
}

// The letter that undoes a move letter ("R" for "L", "D" for "U"...); 0 for any other character,
// so that it matches no letter.
constexpr char ReverseLetter(char letter) {
  const int d = DirectionOf(letter);
  return d < 0 ? '\0' : kMoveLetters[OppositeOf(d)];
}

// How much the cell number changes by one step in a direction, edges not looked at.
constexpr int StepOffset(int direction, int ncols) {
  switch (direction) {
    case kLeft: return -1;
    case kUp: return -ncols;
    case kRight: return 1;
    case kDown: return ncols;
    default: return 0;
  }
}

// The cell the blank enters from `cell` by a step in `direction` on a board of ncols x nrows;
// -1 when the step would leave the board (or its row) or the direction is none of the four.
constexpr int Neighbour(int cell, int direction, int ncols, int nrows) {
  const int col = cell % ncols, row = cell / ncols;
  switch (direction) {
    case kLeft: return col > 0 ? cell - 1 : -1;
    case kUp: return row > 0 ? cell - ncols : -1;
    case kRight: return col < ncols - 1 ? cell + 1 : -1;
    case kDown: return row < nrows - 1 ? cell + ncols : -1;
    default: return -1;
  }
}

// The moves a click on `cell` makes when whole lines slide: with `cell` in the blank's row or
// column, the cells whose tiles move into the blank in turn, the one next to the blank first and
// the one clicked last. Each is an ordinary move of one tile into the blank as it stands by then,
// and the blank ends on `cell`. Empty for the blank's own cell, a cell in neither its row nor its
// column, and a cell or blank off the board.
std::vector<int> LineMoveCells(int cell, int blank, int ncols, int nrows);

// Neighbour for every cell and direction at once, as the searches read it: [cell][direction].
using TStepTable = std::array<std::array<std::int8_t, 4>, kMaxBoardCells>;
TStepTable StepTable(int ncols, int nrows);

}  // namespace tilora
