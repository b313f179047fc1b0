// SPDX-License-Identifier: GPL-3.0-or-later
// The mean optimal lengths behind the records' rule: on the boards of up to nine cells the
// table's figure is the mean distance of every solvable position from the goal, by a
// breadth-first search here; the larger boards' figures come from tilora-mean-lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "TestBoard.h"
#include "play/TypicalLengths.h"

namespace {

using tilora::TBoardRecs;

// The order of the cells' values as a number below n!.
std::size_t Rank(const TBoardRecs& c) {
  std::size_t r = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    std::size_t less = 0;
    for (std::size_t j = i + 1; j < c.size(); ++j) less += c[j] < c[i];
    r = r * (c.size() - i) + less;
  }
  return r;
}

// The mean distance from the goal of every position that reaches it.
double MeanDistance(int ncols, int nrows, int targettype) {
  tilora::test::TestBoard b(ncols, nrows);
  b.targettype = targettype;
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  const int n = ncols * nrows;
  std::size_t all = 1;
  for (int i = 2; i <= n; ++i) all *= static_cast<std::size_t>(i);
  std::vector<int> dist(all, -1);
  std::deque<TBoardRecs> queue{goal};
  dist[Rank(goal)] = 0;
  double sum = 0;
  std::size_t count = 0;
  while (!queue.empty()) {
    TBoardRecs c = queue.front();
    queue.pop_front();
    const int d = dist[Rank(c)];
    sum += d;
    ++count;
    int e = 0;
    while (c[static_cast<std::size_t>(e)] != 0) ++e;
    for (int direction = 0; direction < 4; ++direction) {
      const int to = tilora::Neighbour(e, direction, ncols, nrows);
      if (to < 0) continue;
      std::swap(c[static_cast<std::size_t>(e)], c[static_cast<std::size_t>(to)]);
      int& slot = dist[Rank(c)];
      if (slot < 0) {
        slot = d + 1;
        queue.push_back(c);
      }
      std::swap(c[static_cast<std::size_t>(e)], c[static_cast<std::size_t>(to)]);
    }
  }
  EXPECT_EQ(count, all / 2);  // half of all orders reach the goal
  return sum / static_cast<double>(count);
}

TEST(TypicalLengths, SmallBoardsAreTheMeanOfEveryPosition) {
  const struct {
    int ncols, nrows;
  } sizes[] = {{2, 2}, {4, 2}, {3, 3}};
  for (const auto& s : sizes)
    for (int goal = 0; goal < 3; ++goal) {
      SCOPED_TRACE(std::to_string(s.ncols) + "X" + std::to_string(s.nrows) + " goal " + std::to_string(goal));
      const double mean = MeanDistance(s.ncols, s.nrows, goal);
      EXPECT_NEAR(tilora::MeanOptimalLength(s.ncols, s.nrows, goal), mean, 0.0005);
      EXPECT_EQ(tilora::RecordStartLength(s.ncols, s.nrows, goal), static_cast<int>(std::ceil(mean / 2)));
    }
  EXPECT_EQ(tilora::RecordStartLength(3, 3, 0), 11);  // 21.97 moves on average
}

TEST(TypicalLengths, LargerBoardsGrowWithTheirSize) {
  // 3X3 < 4X3 < 4X4 < 5X5, each goal; the figures themselves are measured apart.
  for (int goal = 0; goal < 3; ++goal) {
    const double m[] = {tilora::MeanOptimalLength(3, 3, goal), tilora::MeanOptimalLength(4, 3, goal),
                        tilora::MeanOptimalLength(4, 4, goal), tilora::MeanOptimalLength(5, 5, goal)};
    for (int i = 1; i < 4; ++i) EXPECT_GT(m[i], m[i - 1] + 10) << goal;
  }
  EXPECT_EQ(tilora::RecordStartLength(4, 4, 0), 27);
  EXPECT_EQ(tilora::MeanOptimalLength(6, 6, 0), 0);  // no such board
  EXPECT_EQ(tilora::MeanOptimalLength(4, 4, 3), 0);  // no such goal
  EXPECT_EQ(tilora::RecordStartLength(6, 6, 0), 0);
}

}  // namespace
