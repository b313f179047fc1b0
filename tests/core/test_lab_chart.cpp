// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' data: series that stay bounded and even as a search grows, the live chart fed
// from a real search, the redraw throttle on a clock of the test's own, and a sweep's trade-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "lab/CaseRun.h"
#include "lab/ChartData.h"

namespace tilora::lab {
namespace {

TEST(ChartSeriesPoints, StayWithinTheirBoundAndEvenlySpreadAsASearchGrows) {
  // Reports of searches of up to twenty million expansions, one every 1024.
  for (const std::size_t max : {std::size_t{2}, std::size_t{10}, std::size_t{500}, kChartPoints}) {
    ChartSeries s(max);
    std::size_t most = 0;
    for (std::int64_t k = 1; k <= 20'000'000 / 1024; ++k) {
      s.Add(k * 1024, static_cast<double>(k % 97));
      const std::vector<ChartPoint> p = s.Points();
      if (k % 1000 == 0 || k < 3000) {
        most = std::max(most, p.size());
        ASSERT_LE(p.size(), max + 1) << k;
        // The first report stays, the newest is last, and the kept ones are evenly spaced.
        ASSERT_EQ(p.front().x, 1024);
        ASSERT_EQ(p.back().x, k * 1024);
        const std::size_t kept = p.size() - (p.size() > 1 && (p.back().x - p.front().x) % (1024 * static_cast<std::int64_t>(s.Stride())) ? 1 : 0);
        for (std::size_t i = 1; i < kept; ++i)
          ASSERT_EQ(p[i].x - p[i - 1].x, 1024 * static_cast<std::int64_t>(s.Stride())) << k << " " << i;
        if (s.Samples() >= max) {
          ASSERT_GE(p.size(), max / 2) << k;
        }
      }
    }
    EXPECT_EQ(most, max + 1);
    EXPECT_EQ(s.Samples(), static_cast<std::size_t>(20'000'000 / 1024));
    s.Clear();
    EXPECT_TRUE(s.Points().empty());
    s.Add(5, 1);
    EXPECT_EQ(s.Points(), (std::vector<ChartPoint>{{5, 1}}));
  }
  // Every sample while there is room; an odd bound counts as the even one below it.
  ChartSeries small(5);
  for (int k = 0; k < 4; ++k) small.Add(k, k);
  EXPECT_EQ(small.Points().size(), 4u);
  small.Add(4, 4);
  EXPECT_EQ(small.Points(), (std::vector<ChartPoint>{{0, 0}, {2, 2}, {4, 4}}));
}

TEST(ChartSeriesPoints, ALiveChartFollowsARealSearch) {
  test::RecordingPlatform platform;
  LabCase c;  // about 85,000 expansions: more reports than the chart keeps points
  c.ncols = c.nrows = 5;
  c.layout = {1, 6, 15, 9, 3, 12, 0, 2, 5, 4, 7, 13, 8, 10, 19, 11, 22, 18, 14, 20, 16, 17, 21, 23, 24};
  c.weight = 20;
  c.heuristics = kAllHeuristics;
  SearchChart chart(64);
  std::vector<ChartSample> samples;
  RunOptions o;
  o.progress = [&](const TSearch& s) {
    if (s.Status() != TSearchStatus::kRunning) return;
    samples.push_back(SampleOf(s));
    chart.Add(samples.back());
  };
  const CaseRun run = RunCase(c, o);
  ASSERT_EQ(run.outcome, Outcome::kSolved);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(run.figures.loops / 1024));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].loops, static_cast<std::int64_t>(1024 * (i + 1)));
    EXPECT_GT(samples[i].open, 0);
    EXPECT_GT(samples[i].closed, 0);
    EXPECT_LE(samples[i].closed, samples[i].loops);
  }
  for (const ChartSeries* s : {&chart.open, &chart.closed, &chart.fval}) {
    const std::vector<ChartPoint> p = s->Points();
    EXPECT_LE(p.size(), 65u);
    EXPECT_EQ(p.back().x, samples.back().loops);
  }
  EXPECT_EQ(chart.open.Points().back().y, static_cast<double>(samples.back().open));
  EXPECT_EQ(chart.fval.Points().back().y, static_cast<double>(samples.back().fval));
}

TEST(ChartRedraws, AtMostTwentyFiveASecondOnTheCallersClock) {
  RedrawThrottle t;
  EXPECT_FALSE(t.Due(0));  // nothing changed
  // A report every millisecond for ten seconds.
  std::vector<std::int64_t> drawn;
  for (std::int64_t now = 1000; now < 11000; ++now) {
    t.Changed();
    if (t.Due(now)) drawn.push_back(now);
  }
  ASSERT_EQ(drawn.size(), 250u);
  EXPECT_EQ(drawn.front(), 1000);  // the first change at once
  for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i] - drawn[i - 1], 40);
  // In any second, at most 25.
  for (std::size_t i = 0; i + 25 < drawn.size(); ++i) EXPECT_GE(drawn[i + 25] - drawn[i], 1000);
  // The last change came within the interval: it waits for a redraw, or for the end.
  EXPECT_TRUE(t.Flush());
  // Nothing new: no redraw, however late; a change after a pause is drawn at once.
  EXPECT_FALSE(t.Flush());
  EXPECT_FALSE(t.Due(50000));
  t.Changed();
  EXPECT_TRUE(t.Due(50000));
  // A change within the interval waits, unless the search has ended.
  t.Changed();
  EXPECT_FALSE(t.Due(50010));
  EXPECT_TRUE(t.Flush());
  EXPECT_FALSE(t.Flush());
  // Slow reports (one every 100 ms) are each drawn.
  RedrawThrottle slow;
  int n = 0;
  for (std::int64_t now = 0; now < 1000; now += 100) {
    slow.Changed();
    n += slow.Due(now);
  }
  EXPECT_EQ(n, 10);
}

TEST(ChartTradeOff, OneSeriesPerHeuristicSetByNodesExamined) {
  std::vector<RunRecord> rows;
  const auto add = [&](HeuristicSet h, std::int32_t w, Outcome o, std::int64_t loops, std::int32_t moves) {
    RunRecord r;
    r.c.heuristics = h;
    r.c.weight = w;
    r.outcome = o;
    r.loops = loops;
    r.moves = moves;
    rows.push_back(r);
  };
  add(kLinear, 1, Outcome::kNodeBudget, 3000000, 0);  // no solution: no point
  add(kLinear, 5, Outcome::kSolved, 90000, 61);
  add(kLinear, 50, Outcome::kSolved, 4000, 120);
  add(0, 5, Outcome::kSolved, 200000, 63);
  add(0, 2, Outcome::kAlreadySolved, 0, 0);           // nothing to show on a log scale
  add(kLinear, 10, Outcome::kSolved, 4000, 95);
  rows[3].optimal = {OptimalLength::Kind::kExact, 57};
  RunRecord optimal = rows[1];
  optimal.solver = Solver::kOptimal;
  rows.push_back(optimal);

  const TradeOff t = MakeTradeOff(rows);
  ASSERT_EQ(t.series.size(), 2u);
  EXPECT_EQ(t.series[0].name, "linear");
  EXPECT_EQ(t.series[0].points,
            (std::vector<TradeOffPoint>{{4000, 95, 10}, {4000, 120, 50}, {90000, 61, 5}}));
  EXPECT_EQ(t.series[1].name, "none");
  EXPECT_EQ(t.series[1].points, (std::vector<TradeOffPoint>{{200000, 63, 5}}));
  EXPECT_EQ(t.optimal, (OptimalLength{OptimalLength::Kind::kExact, 57}));
  EXPECT_TRUE(MakeTradeOff({}).series.empty());
}

}  // namespace
}  // namespace tilora::lab
