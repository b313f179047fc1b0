// SPDX-License-Identifier: GPL-3.0-or-later
// Configurations for the optimal solver's tests and benchmarks: the goal after random moves,
// none undoing the one before, and one drawn uniformly from all that reach the goal. Both follow
// from the generator's seed alone.
#pragma once

#include <algorithm>
#include <random>
#include <utility>

#include "board/Rules.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {

// The goal of any playable size after `moves` random moves of the blank, none undoing the one
// before.
inline TBoardRecs RandomWalk(int ncols, int nrows, int targettype, int moves, std::mt19937& rng) {
  const TGoal goal = MakeGoal(ncols, nrows, targettype);
  TBoardRecs cells = goal.cells;
  int blank = goal.blank, prev = -1;
  for (int k = 0; k < moves;) {
    const int m = static_cast<int>(rng() % 4), c = Neighbour(blank, m, ncols, nrows);
    if (c < 0 || (prev >= 0 && m == OppositeOf(prev))) continue;
    std::swap(cells[static_cast<std::size_t>(blank)], cells[static_cast<std::size_t>(c)]);
    blank = c;
    prev = m;
    ++k;
  }
  return cells;
}

inline TBoardRecs RandomWalk(const Puzzle& p, int moves, std::mt19937& rng) {
  return RandomWalk(p.ncols, p.nrows, p.targettype, moves, rng);
}

inline TBoardRecs RandomSolvable(const Puzzle& p, std::mt19937& rng) {
  TBoardRecs cells = p.goal;
  std::shuffle(cells.begin(), cells.end(), rng);
  if (ParityOf(p, cells) != p.parity) {
    // Exchanging two tiles changes the parity; half of all orders reach the goal.
    const int a = cells[0] == 0 ? 2 : 0, b = cells[1] == 0 ? 2 : 1;
    std::swap(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
  }
  return cells;
}

}  // namespace tilora::optimal
