// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory's charts, drawn with Qt Charts from lab/ChartData.h:
// - LiveChart: a running search's open-list size, closed-set size and the f-value of the node
//   taken against nodes examined. Fed at the search's progress reports, it redraws at most 10
//   times a second (RedrawThrottle) while it shows, and once more when the search ends.
// - TradeOffChart: a sweep's moves found against nodes examined on a log scale, one series per
//   heuristic set, the optimal length as a line.
// Either saves itself as PNG or SVG.
#pragma once

#include <QChartView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lab/ChartData.h"

class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace tilora::ui {

// Writes the chart's picture: PNG for a path ending ".png", SVG otherwise. False with the reason
// in `why`.
bool SaveChart(QChartView& view, const std::string& path, std::string& why);
// Asks for a file through the platform and saves the chart there; a message when it cannot.
void AskAndSaveChart(QChartView& view, bool svg, const char* name);

class LiveChart : public QChartView {
  Q_OBJECT

 public:
  // The points a series keeps: a few hundred fill a chart of a window's width.
  static constexpr std::size_t kLivePoints = 400;
  explicit LiveChart(QWidget* parent = nullptr);

  // A new search: the series start empty.
  void Begin();
  // A report of the search; redraws when the throttle says a redraw is due and the chart shows
  // (a hidden chart is drawn when it comes to show).
  void Add(const lab::ChartSample& sample);
  // The search ended: its last state is drawn.
  void End();
  // Redraws taken so far, for the tests and benchmarks.
 protected:
  void showEvent(QShowEvent* event) override;

 public:
  std::int64_t Redraws() const { return redraws_; }
  const lab::SearchChart& Data() const { return data_; }
  QLineSeries* open = nullptr;
  QLineSeries* closed = nullptr;
  QLineSeries* fval = nullptr;

 private:
  void Redraw();

  lab::SearchChart data_;
  lab::RedrawThrottle throttle_;
  std::int64_t redraws_ = 0;
  bool stale_ = false;  // changed while hidden
  QValueAxis* x_ = nullptr;
  QValueAxis* sizes_ = nullptr;
  QValueAxis* f_ = nullptr;
};

class TradeOffChart : public QChartView {
  Q_OBJECT

 public:
  explicit TradeOffChart(QWidget* parent = nullptr);
  void Show(const lab::TradeOff& t);
  const lab::TradeOff& Shown() const { return shown_; }

 private:
  lab::TradeOff shown_;
};

}  // namespace tilora::ui
