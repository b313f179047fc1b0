// SPDX-License-Identifier: GPL-3.0-or-later
// The search's node budget (TSearchCase::maxexpansions): it stops at the top of the iteration
// that finds the budget spent, and changes nothing of a search that ends within it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "solver/Search.h"

namespace tilora {
namespace {

TEST(SearchNodeBudget, StopsAtTheTopOfAnIterationOnceTheBudgetIsSpent) {
  struct Case {
    int cols, rows;
    std::vector<int> cells;
    int weight;
  };
  const Case cases[] = {{3, 3, {8, 6, 7, 2, 5, 4, 3, 0, 1}, 1}, {3, 3, {8, 6, 7, 2, 5, 4, 3, 0, 1}, 10},
                       {4, 4, {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2}, 100}, {2, 2, {0, 1, 3, 2}, 5}};
  for (const Case& k : cases) {
    test::RecordingPlatform platform;
    SliderCore b(TemplatePanel{}, k.cols, k.rows);
    b.target = test::Goal(b);
    test::SetCells(b, k.cells);
    b.weight = k.weight;
    TSearchCase c = test::CaseOf(b);
    const TSearchResult free = RunSearch(c, [](const TSearch&) {});
    ASSERT_TRUE(free.Solved());
    const std::int64_t needed = free.figures.loops;
    SCOPED_TRACE(std::to_string(k.cols) + "X" + std::to_string(k.rows) + " weight " + std::to_string(k.weight) + ", " +
                 std::to_string(needed) + " expansions");

    // One more than it needs: taking the goal node costs no expansion, so it is found.
    c.maxexpansions = needed + 1;
    const TSearchResult within = RunSearch(c, [](const TSearch&) {});
    EXPECT_EQ(within.status, TSearchStatus::kSolved);
    EXPECT_EQ(within.path, free.path);
    EXPECT_EQ(within.figures.loops, needed);
    EXPECT_EQ(within.figures.maxchecked, free.figures.maxchecked);

    // Exactly what it needs: the goal would come next, but the budget is looked at first.
    for (const std::int64_t budget : {needed, (needed + 1) / 2, std::int64_t{1}}) {
      c.maxexpansions = budget;
      const TSearchResult out = RunSearch(c, [](const TSearch&) {});
      EXPECT_EQ(out.status, TSearchStatus::kNodeBudget) << budget;
      EXPECT_EQ(out.figures.loops, budget);
      EXPECT_TRUE(out.path.empty());
    }
    EXPECT_EQ(TSearch::LiveNodes(), 0);
  }
}

}  // namespace
}  // namespace tilora
