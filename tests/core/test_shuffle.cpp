// SPDX-License-Identifier: GPL-3.0-or-later
// The fair shuffle: the bounded draw is unbiased, every layout can reach its goal, all of them are
// equally likely (a chi-square test at a fixed seed), and a seed gives the same layouts
// everywhere.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/Rules.h"
#include "board/Shuffle.h"
#include "board/SliderCore.h"

namespace tilora {
namespace {

TEST(Shuffle, TheBoundedDrawHasNoBias) {
  std::mt19937 g(3);
  EXPECT_EQ(UniformBelow(g, 0), 0u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(UniformBelow(g, 1), 0u);
  // With n = 3 * 2^30 the plain remainder of a 32-bit draw would land below 2^30 half of the
  // time; an unbiased draw a third of the time.
  const std::uint32_t n = 3u << 30;
  int below = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    const std::uint32_t x = UniformBelow(g, n);
    ASSERT_LT(x, n);
    below += x < (1u << 30);
  }
  EXPECT_NEAR(static_cast<double>(below) / draws, 1.0 / 3, 0.015);
}

// Pearson's statistic of counts against equal expectations.
double ChiSquare(const std::map<TBoardRecs, int>& counts, int draws, int categories) {
  const double expected = static_cast<double>(draws) / categories;
  double chi = 0;
  for (const auto& [layout, count] : counts) chi += (count - expected) * (count - expected) / expected;
  // Categories never drawn add their whole expectation.
  chi += expected * (categories - static_cast<int>(counts.size()));
  return chi;
}

TEST(Shuffle, EveryPositionOfTwoByTwoThatCanReachTheGoalIsEquallyLikely) {
  for (const int goal : {0, 1}) {
    SCOPED_TRACE(kGoalNames[goal]);
    std::mt19937 g(2024);
    const int draws = 24000;
    std::map<TBoardRecs, int> counts;
    const int goalparity = Parity(MakeGoal(2, 2, goal).cells, 2);
    for (int i = 0; i < draws; ++i) {
      const TBoardRecs c = ShuffledLayout(2, 2, goal, g);
      ASSERT_EQ(Parity(c, 2), goalparity) << SliderCore::CellsToText(c);
      ++counts[c];
    }
    // Half of the 24 permutations, each about 2000 times: below 31.26, the 0.1 % point of the
    // chi-square distribution with 11 degrees of freedom.
    EXPECT_EQ(counts.size(), 12u);
    EXPECT_LT(ChiSquare(counts, draws, 12), 31.26);
  }
}

TEST(Shuffle, EveryLayoutOfEverySizeAndGoalCanReachItsGoal) {
  std::mt19937 g(11);
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows)
      for (int goal = 0; goal < 3; ++goal) {
        SCOPED_TRACE(BoardSizeName(cols, rows) + " " + kGoalNames[goal]);
        const int n = cols * rows;
        const int goalparity = Parity(MakeGoal(cols, rows, goal).cells, cols);
        for (int i = 0; i < 8; ++i) {
          const TBoardRecs c = ShuffledLayout(cols, rows, goal, g);
          ASSERT_EQ(static_cast<int>(c.size()), n);
          std::vector<bool> seen(static_cast<std::size_t>(n), false);
          for (const std::uint8_t t : c) {
            ASSERT_LT(t, n);
            ASSERT_FALSE(seen[t]);
            seen[t] = true;
          }
          ASSERT_EQ(Parity(c, cols), goalparity) << SliderCore::CellsToText(c);
        }
      }
  EXPECT_THROW(ShuffledLayout(11, 2, 0, g), std::invalid_argument);
  EXPECT_THROW(ShuffledLayout(1, 1, 0, g), std::invalid_argument);
}

// The standard fixes std::mt19937's output, and the shuffle draws through nothing else: these
// layouts are the same with every compiler and library. A change here changes every seed's
// layouts for the users who keep them.
TEST(Shuffle, ASeedGivesTheSameLayoutsEverywhere) {
  std::mt19937 g(1);
  const std::string expected[] = {
      "(6,9,8,0,13,2,3,11,15,10,12,7,1,4,14,5)",
      "(9,10,6,5,7,0,2,11,8,14,1,4,13,3,15,12)",
      "(7,5,15,12,8,13,4,0,6,3,10,1,14,9,11,2)",
  };
  for (const std::string& e : expected) EXPECT_EQ(SliderCore::CellsToText(ShuffledLayout(4, 4, 2, g)), e);
  // Two generators of one seed agree; of another seed they do not.
  std::mt19937 a(77), b(77), c(78);
  for (int i = 0; i < 5; ++i) {
    const TBoardRecs la = ShuffledLayout(7, 5, 1, a);
    EXPECT_EQ(la, ShuffledLayout(7, 5, 1, b));
    EXPECT_NE(la, ShuffledLayout(7, 5, 1, c));
  }
}

}  // namespace
}  // namespace tilora
