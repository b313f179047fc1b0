// SPDX-License-Identifier: GPL-3.0-or-later
// The fewest moves of a group's own tiles home from every placement, found by a plain 0-1
// breadth-first search over the group's cells and the blank's cell (a move of another tile
// costs nothing), for tests of the pattern tables' builder. By the placement's dense rank
// (Placement.h); 255 for a placement that no configuration has.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "optimal/Placement.h"
#include "optimal/Puzzle.h"

namespace tilora::test {

inline std::vector<std::uint8_t> PatternDistances(const optimal::Puzzle& p, const std::vector<std::uint8_t>& tiles) {
  const int n = p.n, k = static_cast<int>(tiles.size());
  const std::size_t placements = optimal::PlacementCount(n, k), cells = static_cast<std::size_t>(n);
  // A state: the placement's rank times n, plus the blank's cell.
  std::vector<std::uint8_t> dist(placements * cells, 255);
  std::uint8_t pos[optimal::kMaxGroup];
  for (int i = 0; i < k; ++i) pos[i] = p.goalcell[tiles[static_cast<std::size_t>(i)]];
  const std::size_t home = optimal::RankPlacement(pos, n, k);
  std::deque<std::size_t> queue;
  // The blank may stand on any cell the group leaves free.
  for (int b = 0; b < n; ++b) {
    bool taken = false;
    for (int i = 0; i < k; ++i) taken = taken || pos[i] == b;
    if (taken) continue;
    dist[home * cells + static_cast<std::size_t>(b)] = 0;
    queue.push_back(home * cells + static_cast<std::size_t>(b));
  }
  while (!queue.empty()) {
    const std::size_t s = queue.front();
    queue.pop_front();
    const int blank = static_cast<int>(s % cells);
    const int d = dist[s];
    optimal::UnrankPlacement(s / cells, n, k, pos);
    for (int m = 0; m < 4; ++m) {
      const int c = p.step[blank][m];
      if (c < 0) continue;
      // The blank steps onto c: a group tile there slides onto the blank's cell.
      int owner = -1;
      for (int i = 0; i < k; ++i)
        if (pos[i] == c) owner = i;
      if (owner >= 0) pos[owner] = static_cast<std::uint8_t>(blank);
      const std::size_t t = optimal::RankPlacement(pos, n, k) * cells + static_cast<std::size_t>(c);
      if (owner >= 0) pos[owner] = static_cast<std::uint8_t>(c);
      const int cost = owner >= 0 ? 1 : 0;
      if (dist[t] <= d + cost) continue;
      dist[t] = static_cast<std::uint8_t>(d + cost);
      if (cost == 0) queue.push_front(t);
      else queue.push_back(t);
    }
  }
  std::vector<std::uint8_t> best(placements, 255);
  for (std::size_t s = 0; s < dist.size(); ++s) {
    std::uint8_t& b = best[s / cells];
    if (dist[s] < b) b = dist[s];
  }
  return best;
}

}  // namespace tilora::test
