// SPDX-License-Identifier: GPL-3.0-or-later
// What the board shows of each tile when the laboratory's "Show distances" is on: its Manhattan
// distance to its goal cell, and whether a Linear Conflict pair counts it. A pair counts as the
// search's Linear Conflict counts it: tile t stands in its goal row (or column), and a tile u
// left of it (or above it) in that line belongs in the same line at a cell beyond t's present
// cell; both t and u are marked.
#pragma once

#include <cstdint>
#include <vector>

#include "board/SliderCore.h"

namespace tilora::lab {

struct TileMarks {
  std::vector<std::int32_t> distance;  // by tile number; entry 0, the blank's, is 0
  std::vector<bool> conflict;          // by tile number
};

// The marks of a configuration of ncols x nrows toward a goal of the same size (both holding
// every tile once; empty marks otherwise).
TileMarks MarkTiles(const TBoardRecs& cells, int ncols, int nrows, const TBoardRecs& goal);

}  // namespace tilora::lab
