// SPDX-License-Identifier: GPL-3.0-or-later
// Watching the search at work: the node each iteration takes with its figures, the open nodes
// that come first, and runs to the next f-value. Watching changes nothing: a search watched to
// its end gives the result of one run straight through.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Positions.h"
#include "RecordingPlatform.h"
#include "SearchProbe.h"
#include "board/Rules.h"
#include "solver/Evaluator.h"
#include "solver/Node.h"
#include "solver/Search.h"

namespace tilora {
namespace {

using test::RecordingPlatform;

// The goal after `moves` random moves, none undoing the one before.
TSearchCase Scrambled(int cols, int rows, int targettype, int moves, std::int32_t weight, bool heuristics,
                      unsigned seed) {
  TSearchCase c;
  c.ncols = cols;
  c.nrows = rows;
  c.target = MakeGoal(cols, rows, targettype).cells;
  std::mt19937 rng(seed);
  c.cells = optimal::RandomWalk(cols, rows, targettype, moves, rng);
  c.weight = weight;
  c.uselinear = c.uselastmoves = c.usecorner = heuristics;
  c.pumpinterval = 0;
  return c;
}

TSearchCase Fixed(int cols, int rows, const TBoardRecs& cells, std::int32_t weight) {
  TSearchCase c;
  c.ncols = cols;
  c.nrows = rows;
  c.cells = cells;
  c.target = MakeGoal(cols, rows, 0).cells;
  c.weight = weight;
  c.pumpinterval = 0;
  return c;
}

std::string What(const TSearchCase& c) {
  return std::to_string(c.ncols) + "X" + std::to_string(c.nrows) + " weight " + std::to_string(c.weight) +
         (c.uselinear ? " heuristics" : "") + " from " + SliderCore::CellsToText(c.cells);
}

// Everything a result holds but the clock's readings.
void ExpectSameResult(const TSearchResult& a, const TSearchResult& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.path, b.path) << what;
  EXPECT_EQ(a.peakbytes, b.peakbytes) << what;
  const TStatsrec &x = a.figures, &y = b.figures;
  EXPECT_EQ(std::tie(x.starttext, x.targettext, x.curdist, x.curfval, x.loops, x.activecount, x.maxactive),
            std::tie(y.starttext, y.targettext, y.curdist, y.curfval, y.loops, y.activecount, y.maxactive))
      << what;
  EXPECT_EQ(std::tie(x.maxchecked, x.maxdepth, x.solutionlength, x.solutionsteps),
            std::tie(y.maxchecked, y.maxdepth, y.solutionlength, y.solutionsteps))
      << what;
}

void ExpectSameView(const TNodeView& a, const TNodeView& b, const std::string& what) {
  EXPECT_EQ(a.cells, b.cells) << what;
  EXPECT_EQ(std::tie(a.depth, a.move, a.dist, a.corner, a.lastmoves, a.linear, a.extra, a.fval, a.pathcost),
            std::tie(b.depth, b.move, b.dist, b.corner, b.lastmoves, b.linear, b.extra, b.fval, b.pathcost))
      << what;
}

// The worked example of the evaluation: 4X4, Standard goal, weight 5, all three heuristics.
TSearchCase Worked() {
  TSearchCase c;
  c.cells = {13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 15, 11, 9, 14, 12, 0};
  c.target = MakeGoal(4, 4, 0).cells;
  c.weight = 5;
  c.uselinear = c.uselastmoves = c.usecorner = true;
  return c;
}

TNodeView ViewOf(TBoardRecs cells, std::int32_t depth, char move, std::int32_t dist, std::int32_t corner,
                 std::int32_t lastmoves, std::int32_t linear, std::int32_t extra, std::int64_t fval,
                 std::int64_t pathcost) {
  return TNodeView{std::move(cells), depth, move, dist, corner, lastmoves, linear, extra, fval, pathcost};
}

TEST(Watch, TheWorkedExampleByHand) {
  RecordingPlatform platform;
  const auto search = TSearch::Make(Worked());
  EXPECT_FALSE(search->Taken().has_value());
  // Before the first iteration the root is the only open node.
  const TNodeView root = ViewOf(Worked().cells, 0, ' ', 10, 4, 2, 4, 10, 100, 20);
  ASSERT_EQ(search->BestOpen(20).size(), 1u);
  ExpectSameView(search->BestOpen(20)[0], root, "the root, open");

  ASSERT_TRUE(search->Step());
  std::optional<TTakenNode> t = search->Taken();
  ASSERT_TRUE(t.has_value());
  ExpectSameView(t->node, root, "the root, taken");
  EXPECT_FALSE(t->goal);
  EXPECT_EQ(t->loop, 1);
  EXPECT_EQ(t->open, 0);
  EXPECT_EQ(t->closed, 0);

  // Its successors by "L" and "U" (the blank in the last cell has no others), "L" first.
  const TNodeView left = ViewOf({13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 15, 11, 9, 14, 0, 12}, 1, 'L', 9, 4, 0, 4, 8, 105, 37);
  const TNodeView up = ViewOf({13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 15, 0, 9, 14, 12, 11}, 1, 'U', 11, 4, 2, 4, 10, 125, 41);
  const std::vector<TNodeView> best = search->BestOpen(20);
  ASSERT_EQ(best.size(), 2u);
  ExpectSameView(best[0], left, "L");
  ExpectSameView(best[1], up, "U");
  ASSERT_EQ(search->BestOpen(1).size(), 1u);
  ExpectSameView(search->BestOpen(1)[0], left, "the first of one");
  EXPECT_TRUE(search->BestOpen(0).empty());

  // The next iteration takes "L": the open list holds "U" alone once it is out, and the closed
  // set the root.
  ASSERT_TRUE(search->Step());
  t = search->Taken();
  ExpectSameView(t->node, left, "L, taken");
  EXPECT_EQ(t->loop, 2);
  EXPECT_EQ(t->open, 1);
  EXPECT_EQ(t->closed, 1);
}

// Every node taken, checked against the rules of the evaluation; the open list's first node
// before an iteration is the node it takes; and stepping to the end gives what Run gives, on
// every size and goal, with and without the heuristics.
TEST(Watch, SteppedToTheEndEverySearchGivesRunsResult) {
  RecordingPlatform platform;
  for (const TBoardSize& size : kBoardSizes)
    for (int goal = 0; goal < 3; ++goal)
      for (const bool heuristics : {false, true}) {
        const int n = size.cols * size.rows;
        const TSearchCase c = Scrambled(size.cols, size.rows, goal, n <= 9 ? 30 : 24, n <= 9 ? 1 : 5, heuristics,
                                        static_cast<unsigned>(n * 3 + goal));
        const std::string what = What(c);
        const TEvaluator eval(c.ncols, c.nrows, c.target, c.weight, c.uselinear, c.uselastmoves, c.usecorner);
        // The figures at each report are those of the node being taken, and the maxima are
        // over the reports.
        int reports = 0;
        std::int64_t maxactive = 0, maxchecked = 0, maxdepth = 0;
        const auto search = TSearch::Make(c, [&](const TSearch& s) {
          ++reports;
          const std::optional<TTakenNode> t = s.Taken();
          ASSERT_TRUE(t.has_value()) << what;
          maxactive = std::max<std::int64_t>(maxactive, t->open);
          maxchecked = std::max(maxchecked, t->closed);
          maxdepth = std::max<std::int64_t>(maxdepth, t->node.depth);
          const TStatsrec& f = s.Figures();
          EXPECT_EQ(std::tie(f.curfval, f.curdist, f.activecount, f.loops),
                    std::tie(t->node.fval, t->node.dist, t->open, t->loop))
              << what;
          EXPECT_EQ(f.maxactive, maxactive) << what;
          EXPECT_EQ(f.maxchecked, maxchecked) << what;
          EXPECT_EQ(f.maxdepth, maxdepth) << what;
        });
        std::int64_t steps = 0;
        for (;;) {
          const std::vector<TNodeView> next = search->BestOpen(1);
          const bool more = search->Step();
          const std::optional<TTakenNode> t = search->Taken();
          ASSERT_TRUE(t.has_value()) << what;
          ASSERT_EQ(next.size(), 1u) << what;
          ExpectSameView(t->node, next[0], what + ", the open list's first");
          const TNodeView& v = t->node;
          const TEvaluator::TPenalties p = eval.Penalties(v.cells.data(), v.dist);
          ASSERT_EQ(v.dist, eval.ManhattanSum(v.cells.data())) << what;
          ASSERT_EQ(std::tie(v.corner, v.lastmoves, v.linear), std::tie(p.corner, p.lastmoves, p.linear)) << what;
          ASSERT_EQ(v.extra, p.Sum()) << what;
          ASSERT_EQ(v.fval, c.weight * (v.dist + v.extra) + v.pathcost - (v.dist + v.extra)) << what;
          ASSERT_EQ(v.move == ' ', v.depth == 0) << what;
          if (!more) {
            EXPECT_TRUE(t->goal) << what;
            EXPECT_EQ(v.dist, 0) << what;
            EXPECT_EQ(t->loop, steps) << what;
            break;
          }
          ++steps;
          ASSERT_FALSE(t->goal) << what;
          ASSERT_EQ(t->loop, steps) << what;
          // The node went into the closed set; its successors may have taken older entries out.
          ASSERT_LE(search->ExpandedCount(), t->closed + 1) << what;
          ASSERT_GE(search->OpenCount(), t->open) << what;
        }
        EXPECT_EQ(reports, steps / 1024 + 1) << what;
        ExpectSameResult(search->Result(), RunSearch(c, [](const TSearch&) {}), what);
      }
}

// The full list of open nodes is every open node once, in the order of f-value then NodeKey,
// whatever the search has been through (replaced nodes, reopened configurations, a swept list).
TEST(Watch, BestOpenIsTheOpenSetSorted) {
  RecordingPlatform platform;
  const TSearchCase cases[] = {
      Scrambled(3, 3, 0, 40, 1, false, 1),  Scrambled(3, 3, 2, 40, -2, true, 2),
      Scrambled(4, 4, 0, 60, 5, true, 3),   Scrambled(4, 4, 1, 80, 20, false, 4),
      Scrambled(5, 5, 2, 60, 10, true, 5),  Scrambled(4, 3, 0, 40, 2, false, 6),
      // Weight 100 on this 5X5 board sweeps its open list of replaced nodes after 118,638
      // expansions, and again after 210,902.
      Fixed(5, 5, {1, 6, 15, 9, 3, 12, 0, 2, 5, 4, 7, 13, 8, 10, 19, 11, 22, 18, 14, 20, 16, 17, 21, 23, 24}, 100),
  };
  for (const TSearchCase& c : cases) {
    const std::string what = What(c);
    const auto run = TSearch::Make(c);
    auto& search = *run;
    for (int round = 0; round < 15 && search.Status() == TSearchStatus::kRunning; ++round) {
      for (int k = 0; k < 211 * round * round && search.Step(); ++k) {
      }
      if (search.Status() != TSearchStatus::kRunning) break;
      std::vector<std::pair<std::int64_t, std::string>> want;
      const auto open = [&]() {
        if (c.ncols * c.nrows <= 16) return TSearchProbe<TKey64>(static_cast<TPackedSearch<TKey64>&>(search)).OpenNodes();
        return TSearchProbe<TKey128>(static_cast<TPackedSearch<TKey128>&>(search)).OpenNodes();
      }();
      for (const auto& [fval, cells] : open) {
        want.emplace_back(fval, std::string());
        for (const std::uint8_t t : cells) want.back().second += t ? static_cast<char>(t) : 'E';  // its NodeKey
      }
      std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : std::lexicographical_compare(a.second.begin(), a.second.end(), b.second.begin(),
                                                                 b.second.end(), [](char x, char y) {
                                                                   return static_cast<unsigned char>(x) <
                                                                          static_cast<unsigned char>(y);
                                                                 });
      });
      ASSERT_EQ(static_cast<int>(want.size()), search.OpenCount()) << what;
      const std::vector<TNodeView> all = search.BestOpen(search.OpenCount() + 10);
      ASSERT_EQ(all.size(), want.size()) << what << " round " << round;
      for (std::size_t i = 0; i < all.size(); ++i) {
        std::string key;
        for (const std::uint8_t t : all[i].cells) key += t ? static_cast<char>(t) : 'E';
        ASSERT_EQ(all[i].fval, want[i].first) << what << " round " << round << " at " << i;
        ASSERT_EQ(key, want[i].second) << what << " round " << round << " at " << i;
      }
      // A shorter list is the start of the long one.
      const std::vector<TNodeView> twenty = search.BestOpen(20);
      ASSERT_EQ(twenty.size(), std::min<std::size_t>(20, all.size())) << what;
      for (std::size_t i = 0; i < twenty.size(); ++i) ExpectSameView(twenty[i], all[i], what);
    }
  }
}

// Each run to the next f-value ends with the first node taken at another f-value than the node
// taken before it (the first run ends with the root); a search stepped one iteration at a time
// takes the same nodes. Runs to the end give Run's result.
TEST(Watch, RunToTheNextFvalStopsAtTheFirstNodeOfANewFval) {
  RecordingPlatform platform;
  const TSearchCase cases[] = {Scrambled(3, 3, 0, 30, 1, false, 7), Scrambled(4, 4, 2, 40, 5, true, 8),
                               Scrambled(4, 2, 1, 30, -1, false, 9), Scrambled(5, 5, 0, 25, 5, false, 10)};
  for (const TSearchCase& c : cases) {
    const std::string what = What(c);
    const auto runs = TSearch::Make(c), steps = TSearch::Make(c);
    int calls = 0;
    for (bool more = true; more; ++calls) {
      more = runs->RunToNextFval();
      const std::optional<TTakenNode> before = steps->Taken();
      bool stepping = true;
      do {
        stepping = steps->Step();
      } while (stepping && before && steps->Taken()->node.fval == before->node.fval);
      ASSERT_EQ(more, stepping) << what;
      ASSERT_EQ(runs->Figures().loops, steps->Figures().loops) << what << " call " << calls;
      ExpectSameView(runs->Taken()->node, steps->Taken()->node, what);
      if (calls == 0) {
        EXPECT_EQ(runs->Figures().loops, 1) << what;
      }
    }
    EXPECT_GT(calls, 2) << what;
    EXPECT_FALSE(runs->RunToNextFval());
    ExpectSameResult(runs->Result(), RunSearch(c), what);
  }
}

}  // namespace
}  // namespace tilora
