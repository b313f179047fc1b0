// SPDX-License-Identifier: GPL-3.0-or-later
// The breadth-first build of one group's table of an additive pattern database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "optimal/Puzzle.h"

namespace tilora::optimal {

// Bytes of a group's table as BuildGroupTable fills it: PlacementCount(n, k) entries of 4 bits.
std::size_t GroupTableBytes(int n, int k);

// Fills `table` (GroupTableBytes, zeroed) with the fewest moves of the group's own tiles that
// bring each placement home, moves of other tiles free, one entry per placement by its dense
// rank (Placement.h; tiles[i] is the i-th cell of a placement). An entry holds the moves' excess
// over the tiles' Manhattan distance, halved, in 4 bits: entry r is the low half of byte r / 2
// for even r, the high half for odd r. A placement no configuration can have keeps 0 (on 2X2,
// where the lone free tile and the blank keep their order around the board).
//
// Every tile outside the group counts as a free cell, so the blank is anywhere among them; a
// state is a placement and the region of free cells the blank is in. The search keeps 2 bits a
// state, a state's region named by its lowest cell, so it needs PlacementCount(n, k) words of
// 2 (n - k) bits (for the 8 tiles of 4X4, 1 GiB) besides the table. All cores work on it.
// watch(fraction done) is called from this thread about every 20 ms and stops the build when it
// returns false (the result is then false and the table unusable). std::logic_error when an
// excess does not fit 4 bits.
bool BuildGroupTable(const Puzzle& p, const std::vector<std::uint8_t>& tiles, std::uint8_t* table,
                     const std::function<bool(double fraction)>& watch);

// Entry r of such a table, and the moves it stands for given the placement's Manhattan distance.
inline int GroupEntry(const std::uint8_t* table, std::uint64_t r) { return table[r >> 1] >> ((r & 1) << 2) & 15; }

}  // namespace tilora::optimal
