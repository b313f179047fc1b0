// SPDX-License-Identifier: GPL-3.0-or-later
// A fair shuffle: a position drawn uniformly from every position of a size that can reach the
// goal of a pattern. The draws come from std::mt19937, whose output the C++ standard fixes, through
// this file's own bounded draw (the standard fixes no output for its distributions), so a seed
// gives the same positions on every machine and with every library.
#pragma once

#include <cstdint>
#include <random>

#include "board/Rules.h"

namespace tilora {

// A whole number from 0 to n - 1, each as likely as the others; 0 when n is 0. Draws of g below
// 2^32 mod n are thrown away, so that every remainder stands for equally many draws.
std::uint32_t UniformBelow(std::mt19937& g, std::uint32_t n);

// A layout of a board of ncols x nrows drawn uniformly from those with the parity of the goal of
// `targettype` (as MakeGoal builds it): a random permutation of the cells (Fisher-Yates, from the
// last cell down), and when its parity is the other one, the tiles of its first two cells that
// do not hold the blank exchanged. Exchanging two tiles turns the parity over and pairs every
// position of the wrong parity with exactly one of the right parity, so each of those is drawn
// twice as often as any permutation. std::invalid_argument for a size that is not playable.
TBoardRecs ShuffledLayout(int ncols, int nrows, int targettype, std::mt19937& g);

// A seed taken from the clock, for a shuffle that was given none.
std::uint32_t ClockSeed();

}  // namespace tilora
