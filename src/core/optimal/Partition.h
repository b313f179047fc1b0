// SPDX-License-Identifier: GPL-3.0-or-later
// How the tiles of a board are split into the disjoint groups of an additive pattern database,
// per board and goal, and what each split costs in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "optimal/Puzzle.h"

namespace tilora::optimal {

struct Partition {
  std::string name;                               // group sizes, largest first: "6-6-3"
  std::vector<std::vector<std::uint8_t>> groups;  // tile numbers; together every tile once
  // A strong partition: its groups are too large for tables indexed by the cells as digits, so
  // each table holds one entry per placement, by its dense rank (Placement.h). It is built only
  // when asked for, and used when it is there.
  bool strong = false;
};

// The splits a board and goal offer, the default first and then weaker, smaller ones; the last
// is always one tile per group, whose tables hold the Manhattan distance. The window's six sizes
// have splits drawn for them; every other board's are cut from its goal, runs of tiles that lie
// together there. Built on first use.
std::vector<Partition> PartitionsFor(const Puzzle& p);

// The board's strong split (8-7 on 4X4, 6-6-6-6 on 5X5, 8-3 on 4X3), stronger than any of
// PartitionsFor and much larger; none for the other boards.
std::optional<Partition> StrongPartitionFor(const Puzzle& p);

// A partition drawn on the goal: a letter per cell (row by row) names the tile's group, '.'
// marks the blank's cell. std::invalid_argument when the drawing does not fit the board.
Partition PartitionFromDrawing(const Puzzle& p, const std::string& cells, bool strong = false);

// The one with that name, the strong one among them; std::invalid_argument when the board
// offers none by that name.
Partition PartitionNamed(const Puzzle& p, const std::string& name);

// Entries of one group's table: n to the power of the group size, or for a strong partition
// the group's placements, n!/(n-k)! (4 bits each).
std::size_t TableEntries(int n, std::size_t groupsize, bool strong = false);
// Bytes all tables of a split take in memory.
std::size_t PartitionBytes(const Puzzle& p, const Partition& part);

}  // namespace tilora::optimal
