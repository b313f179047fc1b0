// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/Puzzle.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace tilora::optimal {

namespace {

Puzzle Make(int ncols, int nrows, int targettype) {
  Puzzle p;
  p.ncols = ncols;
  p.nrows = nrows;
  p.n = ncols * nrows;
  // The rules build the goal the window's board builds, so the search aims at what it shows.
  TGoal goal = MakeGoal(ncols, nrows, targettype);
  p.targettype = goal.targettype;
  p.goalblank = goal.blank;
  p.goal = std::move(goal.cells);
  p.goalcell = GoalCells(p.goal);
  p.parity = Parity(p.goal, ncols);
  p.name = std::to_string(ncols) + "X" + std::to_string(nrows) + " " + GoalName(p.targettype);
  p.step = StepTable(ncols, nrows);

  // The grid's maps: transpose (square boards only), then either flip. Kept when they leave the
  // goal's blank where it is; the tile relabelling follows from the goal.
  for (int transpose = 0; transpose < (ncols == nrows ? 2 : 1); ++transpose)
    for (int fliprows = 0; fliprows < 2; ++fliprows)
      for (int flipcols = 0; flipcols < 2; ++flipcols) {
        if (!transpose && !fliprows && !flipcols) continue;
        Symmetry s;
        for (int c = 0; c < p.n; ++c) {
          int r = c / ncols, col = c % ncols;
          if (transpose) std::swap(r, col);
          if (fliprows) r = nrows - 1 - r;
          if (flipcols) col = ncols - 1 - col;
          s.cell[c] = static_cast<std::uint8_t>(r * ncols + col);
        }
        if (s.cell[p.goalblank] != p.goalblank) continue;
        for (int t = 1; t < p.n; ++t) s.tile[t] = p.goal[s.cell[p.goalcell[t]]];
        p.symmetries.push_back(s);
      }
  return p;
}

}  // namespace

bool IsBoardSize(int ncols, int nrows) { return IsPlayableSize(ncols, nrows) && ncols * nrows <= kMaxCells; }

bool ExactTakesLong(int ncols, int nrows) {
  // Two-line boards have long solutions that their splits see little of: 2X7's take seconds and
  // 2X8's up to a quarter of a minute (tilora-bench-optimal --sizes).
  return ncols * nrows > 16 || (std::min(ncols, nrows) == 2 && ncols * nrows > 12);
}

const char* GoalName(int targettype) {
  switch (targettype) {
    case 0: return "standard";
    case 1: return "zigzag";
    case 2: return "spiral";
    default: return "unknown";
  }
}

const Puzzle& PuzzleFor(int ncols, int nrows, int targettype) {
  if (!IsBoardSize(ncols, nrows))
    throw std::invalid_argument("no board of " + std::to_string(ncols) + "X" + std::to_string(nrows));
  if (targettype < 0 || targettype > 2)
    throw std::invalid_argument("no goal pattern " + std::to_string(targettype));
  // Never destroyed: a database build still running when the program ends reads its puzzle.
  static std::mutex lock;
  static Puzzle* made[kMaxSide + 1][kMaxSide + 1][3] = {};
  const std::lock_guard<std::mutex> hold(lock);
  Puzzle*& slot = made[ncols][nrows][targettype];
  if (!slot) slot = new Puzzle(Make(ncols, nrows, targettype));
  return *slot;
}

void CheckCells(const Puzzle& p, const TBoardRecs& cells) {
  if (static_cast<int>(cells.size()) != p.n)
    throw std::invalid_argument("a " + std::to_string(p.ncols) + "X" + std::to_string(p.nrows) + " board has " +
                                std::to_string(p.n) + " cells, not " + std::to_string(cells.size()));
  std::uint32_t seen = 0;
  for (const std::uint8_t v : cells) {
    if (v >= p.n || (seen >> v & 1u)) throw std::invalid_argument("the cells do not hold each of 0 to n-1 once");
    seen |= 1u << v;
  }
}

int ParityOf(const Puzzle& p, const TBoardRecs& cells) { return Parity(cells, p.ncols); }

}  // namespace tilora::optimal
