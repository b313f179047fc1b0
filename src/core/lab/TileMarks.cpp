// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/TileMarks.h"

#include <cstdlib>

#include "board/Rules.h"

namespace tilora::lab {

TileMarks MarkTiles(const TBoardRecs& cells, int ncols, int nrows, const TBoardRecs& goal) {
  TileMarks m;
  const int n = ncols * nrows;
  if (ncols <= 0 || nrows <= 0 || cells.size() != static_cast<std::size_t>(n) || goal.size() != cells.size())
    return m;
  std::vector<int> goalcell(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    const int t = goal[static_cast<std::size_t>(i)];
    if (t >= n || goalcell[static_cast<std::size_t>(t)] >= 0) return m;
    goalcell[static_cast<std::size_t>(t)] = i;
  }
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  for (const std::uint8_t t : cells) {
    if (t >= n || seen[t]) return m;
    seen[t] = true;
  }
  m.distance.assign(static_cast<std::size_t>(n), 0);
  m.conflict.assign(static_cast<std::size_t>(n), false);
  const auto at = [&](int cell) { return static_cast<int>(cells[static_cast<std::size_t>(cell)]); };
  const auto home = [&](int tile) { return goalcell[static_cast<std::size_t>(tile)]; };
  for (int i = 0; i < n; ++i) {
    const int t = at(i);
    if (t == 0) continue;
    const int c = home(t);
    m.distance[static_cast<std::size_t>(t)] = std::abs(i % ncols - c % ncols) + std::abs(i / ncols - c / ncols);
    if (c / ncols == i / ncols)
      for (int j = i / ncols * ncols; j < i; ++j) {
        const int u = at(j);
        if (u != 0 && home(u) / ncols == i / ncols && i < home(u))
          m.conflict[static_cast<std::size_t>(t)] = m.conflict[static_cast<std::size_t>(u)] = true;
      }
    if (c % ncols == i % ncols)
      for (int k = i % ncols; k <= i - ncols; k += ncols) {
        const int u = at(k);
        if (u != 0 && home(u) % ncols == i % ncols && i < home(u))
          m.conflict[static_cast<std::size_t>(t)] = m.conflict[static_cast<std::size_t>(u)] = true;
      }
  }
  return m;
}

}  // namespace tilora::lab
