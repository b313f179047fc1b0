// SPDX-License-Identifier: GPL-3.0-or-later
// The data behind the laboratory's charts, apart from any drawing: a series that stays small
// however long a search runs, the three series of a live search, a throttle that says when a
// redraw is due, and the trade-off of a sweep.
//
// A live chart of a search: feed SearchChart::Add from the search's progress reports (every 1024
// expansions; SampleOf takes the figures), and redraw when RedrawThrottle::Due says so. A search
// of millions of expansions gives thousands of reports; each series keeps at most its
// maxpoints, evenly spread, and always shows the newest report. Feeding costs a few
// nanoseconds a report. Not for several threads at once: a search on a worker hands its
// samples to the window's thread, which keeps the chart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lab/RunRecord.h"

namespace tilora {
class TSearch;
}

namespace tilora::lab {

struct ChartPoint {
  std::int64_t x = 0;
  double y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// The points kept of a series: every point until maxpoints are kept, then every second one of
// them, then every fourth, and so on (the kept ones stay evenly spread over the samples); the
// newest sample is always shown as the last point.
inline constexpr std::size_t kChartPoints = 2000;

class ChartSeries {
 public:
  // maxpoints: at least 2 (smaller values count as 2); an odd one counts as the even one below.
  explicit ChartSeries(std::size_t maxpoints = kChartPoints);
  // A sample; x should not decrease from one sample to the next.
  void Add(std::int64_t x, double y);
  void Clear();
  // The kept points and, after them, the newest sample when it is not one of them: at most
  // maxpoints + 1 points, in the order they came.
  std::vector<ChartPoint> Points() const;
  std::size_t Samples() const { return samples_; }
  // Samples per kept point: 1, then 2, 4, ...
  std::size_t Stride() const { return stride_; }

 private:
  std::size_t max_;
  std::size_t stride_ = 1;
  std::size_t samples_ = 0;
  std::vector<ChartPoint> kept_;
  ChartPoint newest_;
};

// What a live chart shows of a search at a report: x = nodes examined (loops), the open list's
// size, the closed set's size, and the f-value of the node taken.
struct ChartSample {
  std::int64_t loops = 0;
  std::int64_t open = 0;
  std::int64_t closed = 0;
  std::int64_t fval = 0;
};
// The sample of a search at one of its progress reports.
ChartSample SampleOf(const TSearch& search);

class SearchChart {
 public:
  explicit SearchChart(std::size_t maxpoints = kChartPoints) : open(maxpoints), closed(maxpoints), fval(maxpoints) {}
  void Add(const ChartSample& s);
  void Clear();
  ChartSeries open, closed, fval;
};

// Says when a redraw is due: after a change, at most once every interval milliseconds (40: 25
// redraws a second), on a clock the caller gives. The first change is drawn at once.
class RedrawThrottle {
 public:
  explicit RedrawThrottle(std::int64_t intervalms = 40) : interval_(intervalms) {}
  // Something to draw has changed.
  void Changed() { changed_ = true; }
  // True when a change waits and the last redraw was at least an interval before `nowms`; the
  // redraw is then taken to happen now.
  bool Due(std::int64_t nowms);
  // True when a change waits, whatever the time (the search has ended: draw its last state).
  bool Flush();
  void Reset();

 private:
  std::int64_t interval_;
  std::int64_t last_ = 0;
  bool drawn_ = false;
  bool changed_ = false;
};

// --- a sweep's trade-off: moves found against nodes examined, one series per heuristic set

struct TradeOffPoint {
  std::int64_t loops = 0;   // x, on a log scale: at least 1
  std::int32_t moves = 0;   // y
  std::int32_t weight = 0;  // the point's label
  friend bool operator==(const TradeOffPoint&, const TradeOffPoint&) = default;
};
struct TradeOffSeries {
  HeuristicSet set = 0;
  std::string name;  // HeuristicSetWord
  std::vector<TradeOffPoint> points;  // by nodes examined, then by weight
};
struct TradeOff {
  std::vector<TradeOffSeries> series;  // in the order the sets first appear in the rows
  OptimalLength optimal;               // the horizontal line; the first known one of the rows
};
// The trade-off of a sweep's rows: the weighted runs that found a solution and expanded at least
// one node (a board already solved has nothing to show on a log scale).
TradeOff MakeTradeOff(const std::vector<RunRecord>& rows);

}  // namespace tilora::lab
