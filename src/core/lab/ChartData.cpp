// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/ChartData.h"

#include <algorithm>

#include "solver/Search.h"

namespace tilora::lab {

ChartSeries::ChartSeries(std::size_t maxpoints) : max_(std::max<std::size_t>(2, maxpoints) & ~std::size_t{1}) {
  kept_.reserve(max_);
}

void ChartSeries::Add(std::int64_t x, double y) {
  newest_ = {x, y};
  // Sample k (from 0) is kept when k is a multiple of the stride.
  if (samples_++ % stride_ != 0) return;
  if (kept_.size() == max_) {
    // Full: every second point goes, and from now on one sample in twice as many is kept. The
    // points left are the samples at multiples of the new stride, so this one is kept only if
    // it is one of them.
    std::size_t to = 0;
    for (std::size_t from = 0; from < kept_.size(); from += 2) kept_[to++] = kept_[from];
    kept_.resize(to);
    stride_ *= 2;
    if ((samples_ - 1) % stride_ != 0) return;
  }
  kept_.push_back(newest_);
}

void ChartSeries::Clear() {
  kept_.clear();
  stride_ = 1;
  samples_ = 0;
  newest_ = {};
}

std::vector<ChartPoint> ChartSeries::Points() const {
  std::vector<ChartPoint> p = kept_;
  if (samples_ > 0 && (samples_ - 1) % stride_ != 0) p.push_back(newest_);
  return p;
}

ChartSample SampleOf(const TSearch& search) {
  const TStatsrec& s = search.Figures();
  return {s.loops, search.OpenCount(), search.ExpandedCount(), s.curfval};
}

void SearchChart::Add(const ChartSample& s) {
  open.Add(s.loops, static_cast<double>(s.open));
  closed.Add(s.loops, static_cast<double>(s.closed));
  fval.Add(s.loops, static_cast<double>(s.fval));
}

void SearchChart::Clear() {
  open.Clear();
  closed.Clear();
  fval.Clear();
}

bool RedrawThrottle::Due(std::int64_t nowms) {
  if (!changed_ || (drawn_ && nowms - last_ < interval_)) return false;
  drawn_ = true;
  last_ = nowms;
  changed_ = false;
  return true;
}

bool RedrawThrottle::Flush() {
  const bool due = changed_;
  changed_ = false;
  return due;
}

void RedrawThrottle::Reset() {
  drawn_ = false;
  changed_ = false;
  last_ = 0;
}

TradeOff MakeTradeOff(const std::vector<RunRecord>& rows) {
  TradeOff t;
  for (const RunRecord& r : rows) {
    if (!t.optimal.Known() && r.optimal.Known()) t.optimal = r.optimal;
    if (r.solver != Solver::kWeighted || !Found(r.outcome) || r.loops < 1) continue;
    auto s = std::find_if(t.series.begin(), t.series.end(), [&](const TradeOffSeries& x) { return x.set == r.c.heuristics; });
    if (s == t.series.end()) {
      t.series.push_back({r.c.heuristics, HeuristicSetWord(r.c.heuristics), {}});
      s = t.series.end() - 1;
    }
    s->points.push_back({r.loops, r.moves, r.c.weight});
  }
  for (TradeOffSeries& s : t.series)
    std::stable_sort(s.points.begin(), s.points.end(), [](const TradeOffPoint& a, const TradeOffPoint& b) {
      return a.loops != b.loops ? a.loops < b.loops : a.weight < b.weight;
    });
  return t;
}

}  // namespace tilora::lab
