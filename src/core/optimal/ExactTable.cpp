// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/ExactTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace tilora::optimal {

namespace {

std::size_t Factorial(int n) {
  std::size_t f = 1;
  for (int i = 2; i <= n; ++i) f *= static_cast<std::size_t>(i);
  return f;
}

}  // namespace

// The order of the cells' values as a number: digit i is how many later cells hold less.
std::size_t ExactTable::Rank(const std::uint8_t* cells) const {
  std::size_t r = 0;
  for (int i = 0; i < p_.n; ++i) {
    int less = 0;
    for (int j = i + 1; j < p_.n; ++j) less += cells[j] < cells[i];
    r = r * static_cast<std::size_t>(p_.n - i) + static_cast<std::size_t>(less);
  }
  return r;
}

ExactTable::ExactTable(const Puzzle& p) : p_(p) {
  if (p.n > kMaxCells) throw std::invalid_argument("no exact table for " + p.name);
  dist_.assign(Factorial(p.n), kUnreachable);
  // The queue holds configurations with their blank cell; every reachable one is queued once.
  struct Queued {
    std::array<std::uint8_t, kMaxCells> cells;
    int blank;
  };
  std::vector<Queued> queue;
  queue.reserve(dist_.size() / 2);
  Queued goal{{}, p.goalblank};
  std::copy(p.goal.begin(), p.goal.end(), goal.cells.begin());
  queue.push_back(goal);
  dist_[Rank(p.goal.data())] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    std::array<std::uint8_t, kMaxCells> cells = queue[head].cells;
    const int blank = queue[head].blank;
    const std::uint8_t d = dist_[Rank(cells.data())];
    for (int m = 0; m < 4; ++m) {
      const int c = p.step[blank][m];
      if (c < 0) continue;
      std::swap(cells[blank], cells[c]);
      std::uint8_t& slot = dist_[Rank(cells.data())];
      if (slot == kUnreachable) {
        slot = static_cast<std::uint8_t>(d + 1);
        queue.push_back({cells, c});
      }
      std::swap(cells[blank], cells[c]);
    }
  }
}

int ExactTable::Distance(const TBoardRecs& cells) const { return dist_[Rank(cells.data())]; }

std::string ExactTable::Path(const TBoardRecs& start) const {
  std::string path;
  TBoardRecs cells = start;
  int d = Distance(cells);
  if (d == kUnreachable) return path;
  int blank = BlankOf(cells);
  while (d > 0) {
    for (int m = 0; m < 4; ++m) {
      const int c = p_.step[blank][m];
      if (c < 0) continue;
      std::swap(cells[blank], cells[c]);
      if (Distance(cells) == d - 1) {
        path += kMoveLetters[m];
        blank = c;
        --d;
        break;
      }
      std::swap(cells[blank], cells[c]);
    }
  }
  return path;
}

}  // namespace tilora::optimal
