// SPDX-License-Identifier: GPL-3.0-or-later
// The board an optimal search works on: its size, its goal as the rules build it, the
// cells the blank can step to, and the grid symmetries that keep the goal's blank cell in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Rules.h"

namespace tilora::optimal {

inline constexpr int kMaxCells = kMaxBoardCells;  // 25

// Moves are the rules' directions and letters (kLeft, kUp, kRight, kDown; kMoveLetters).

// A map of the grid onto itself that keeps the goal's blank cell where it is. A configuration
// mapped by it (tile t in cell c becomes tile tile[t] in cell cell[c]) is exactly as far from
// the goal as the configuration itself, so a heuristic may take the larger of the two values.
struct Symmetry {
  std::array<std::uint8_t, kMaxCells> cell{};
  std::array<std::uint8_t, kMaxCells> tile{};  // tile[0] is 0: the blank stays the blank
};

struct Puzzle {
  int ncols = 0, nrows = 0, n = 0;
  int targettype = 0;  // as the rules build it: a Spiral on two rows is a Zigzag
  TBoardRecs goal;     // tile per cell, 0 for the blank
  TBoardRecs goalcell; // cell per tile; entry 0 (the blank) is 255
  int goalblank = 0;
  int parity = 0;
  // step[c][m]: the cell the blank reaches from cell c by move m, -1 when it would leave the board.
  TStepTable step{};
  std::vector<Symmetry> symmetries;  // the identity left out
  std::string name;                  // "4X4 standard"
};

// The sizes the optimal solver takes: every board of 2 to 10 columns and rows with at most 25
// cells (kMaxCells), the window's six among them.
bool IsBoardSize(int ncols, int nrows);
// Boards where an exact answer can take minutes or hours: those of more than 16 cells, and the
// two-line boards of more than 12 (2X7, 2X8, 7X2, 8X2). The window and the laboratory give their
// searches a node budget there and show a bound when it runs out, and a hint comes from searches
// that need not be optimal.
bool ExactTakesLong(int ncols, int nrows);
// "standard", "zigzag" or "spiral" for targettype 0 to 2.
const char* GoalName(int targettype);

// The puzzle for a size and goal pattern (0 Standard, 1 Zigzag, 2 Spiral), made once per process
// and shared by every thread. std::invalid_argument for another size or pattern code.
const Puzzle& PuzzleFor(int ncols, int nrows, int targettype);

// std::invalid_argument unless cells holds each of 0 to n-1 once.
void CheckCells(const Puzzle& p, const TBoardRecs& cells);
// The board's parity rule; equal parities mean the goal can be reached.
int ParityOf(const Puzzle& p, const TBoardRecs& cells);

}  // namespace tilora::optimal
