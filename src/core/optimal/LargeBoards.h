// SPDX-License-Identifier: GPL-3.0-or-later
// Answers for the boards the optimal solver does not take (more than 25 cells: 7X5, 6X6, 10X10):
// a lower bound of the moves to go that costs one pass over the cells, and a hint from a bounded
// weighted search that need not be optimal. Both take every playable size, the optimal solver's
// too, and need no database.
#pragma once

#include <cstdint>

#include "optimal/Optimal.h"

namespace tilora::optimal {

// The weighted search's budget and weight for a hint (Options::maxnodes 0 takes the budget).
// The whole budget takes about a second on 10X10, a fraction of one on smaller boards.
inline constexpr std::uint64_t kWeightedHintNodes = 200'000;
inline constexpr int kWeightedHintWeight = 10;

// A number of moves no solution of the board goes below: the sum over the tiles of their row and
// column distances to their goal cells (every move brings one tile one cell nearer at most). 0 at
// the goal. The parity is not looked at. std::invalid_argument for a size that is not playable, a
// goal code other than 0 to 2, or cells that are not a permutation of 0 to n-1.
int ManhattanBound(const Problem& problem);

// The first move of a path the weighted search finds within Options::maxnodes expansions
// (kWeightedHintNodes when 0) at kWeightedHintWeight, with the Manhattan sum and Linear Conflict.
// kSolved with Hint::cell and Hint::move, never optimal; kAlreadySolved, kParity; kBudget when
// the search found no path within its budget or its memory; kStopped once Options::stop is set
// (seen every 1024 expansions). Runs on the calling thread and lets no window events run. Errors
// as ManhattanBound's.
Hint WeightedHint(const Problem& problem, const Options& options = {});

}  // namespace tilora::optimal
