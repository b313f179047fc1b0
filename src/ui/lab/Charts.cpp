// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/Charts.h"

#include <QChart>
#include <QFileInfo>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>

#include "platform/Platform.h"

namespace tilora::ui {

namespace {

// Draws two kinds of chart, one that grows with a running search and one that compares finished
// results, and saves either as PNG or SVG. For the live chart, samples go into a data store and a
// throttle decides when the curves are replaced and the axes fitted again. The comparison chart is
// rebuilt from nothing at each Show. Saving first settles a path with the ending asked for, from
// which SaveChart then tells the format.
QList<QPointF> PointsOf(const lab::ChartSeries& s) {
  QList<QPointF> out;
  const std::vector<lab::ChartPoint> points = s.Points();
  out.reserve(static_cast<qsizetype>(points.size()));
  for (const lab::ChartPoint& p : points) out.append(QPointF(static_cast<double>(p.x), p.y));
  return out;
}

// Starts at 0, so an empty list gives 0 and the callers need their own lower limit for an axis.
double Highest(const QList<QPointF>& points) {
  double y = 0;
  for (const QPointF& p : points) y = std::max(y, p.y());
  return y;
}

}  // namespace

// The file's ending picks the format: png in any case gives a picture of the view as it looks on
// screen, and any other ending an SVG drawing. `why` is set only when the result is false.
bool SaveChart(QChartView& view, const std::string& path, std::string& why) {
  const QString file = QString::fromStdString(path);
  if (QFileInfo(file).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
    if (!view.grab().save(file, "PNG")) {
      why = "the picture could not be written to " + path;
      return false;
    }
    return true;
  }
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(view.size());
  // The same size as the drawing, so one unit in the SVG is one pixel of the view.
  svg.setViewBox(QRect(QPoint(0, 0), view.size()));
  svg.setTitle(QStringLiteral("Tilora chart"));
  QPainter p;
  if (!p.begin(&svg)) {
    why = "the drawing could not be written to " + path;
    return false;
  }
  view.render(&p);
  // The generator writes its document out when painting ends, so this must come before the file is
  // looked for.
  p.end();
  if (!QFileInfo::exists(file)) {
    why = "the drawing could not be written to " + path;
    return false;
  }
  return true;
}

void AskAndSaveChart(QChartView& view, bool svg, const char* name) {
  std::string path = (QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QLatin1Char('/') +
                      QString::fromLatin1(name) + (svg ? QStringLiteral(".svg") : QStringLiteral(".png")))
                         .toStdString();
  if (!AskSaveFile(svg ? "Save the chart as SVG" : "Save the chart as PNG",
                   svg ? "SVG drawings (*.svg)" : "PNG pictures (*.png)", path))
    return;
  // The kind asked for, whatever the name ends with.
  const std::string want = svg ? ".svg" : ".png";
  // The last four characters are compared in lower case: for a PNG, "a.PNG" stays, "chart" becomes
  // "chart.png" and "chart.svg" becomes "chart.svg.png". The length is tested first because substr
  // would throw on a shorter name.
  if (path.size() < 4 || QString::fromStdString(path.substr(path.size() - 4)).toLower().toStdString() != want)
    path += want;
  std::string why;
  if (!SaveChart(view, path, why)) ShowMessage("The chart could not be saved: " + why);
}

// Ten redraws a second: a redraw of the chart takes milliseconds, which a search beside it
// should not pay 25 times a second.
LiveChart::LiveChart(QWidget* parent) : QChartView(parent), data_(kLivePoints), throttle_(100) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("The search as it grows"));
  open = new QLineSeries;
  open->setName(QStringLiteral("open list"));
  closed = new QLineSeries;
  closed->setName(QStringLiteral("closed set"));
  fval = new QLineSeries;
  fval->setName(QStringLiteral("f of the node taken"));
  for (QLineSeries* s : {open, closed, fval}) {
    s->setUseOpenGL(false);
    chart->addSeries(s);
  }
  x_ = new QValueAxis;
  x_->setTitleText(QStringLiteral("nodes examined"));
  x_->setLabelFormat(QStringLiteral("%.0f"));
  sizes_ = new QValueAxis;
  sizes_->setTitleText(QStringLiteral("nodes"));
  sizes_->setLabelFormat(QStringLiteral("%.0f"));
  f_ = new QValueAxis;
  f_->setTitleText(QStringLiteral("f"));
  f_->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(x_, Qt::AlignBottom);
  chart->addAxis(sizes_, Qt::AlignLeft);
  chart->addAxis(f_, Qt::AlignRight);
  // Series and axes must already belong to the chart before they are attached. The two node counts
  // share the left axis, and f has the right one to itself, as its small values would lie flat
  // against counts in the thousands.
  for (QLineSeries* s : {open, closed, fval}) s->attachAxis(x_);
  open->attachAxis(sizes_);
  closed->attachAxis(sizes_);
  fval->attachAxis(f_);
  chart->legend()->setAlignment(Qt::AlignBottom);
  setChart(chart);
  // Drawn without antialiasing: it redraws many times a second beside a running search.
  setRenderHint(QPainter::Antialiasing, false);
  setMinimumSize(200, 150);
  Begin();
}

// Redraws without asking the throttle, so the last search's curves go at once.
void LiveChart::Begin() {
  data_.Clear();
  throttle_.Reset();
  Redraw();
}

// Each sample is kept even while the chart is hidden; only the drawing is put off, and showEvent
// makes up for it through `stale_`.
void LiveChart::Add(const lab::ChartSample& sample) {
  data_.Add(sample);
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  throttle_.Changed();
  if (throttle_.Due(Millis())) Redraw();
}

// Draws the last samples if the throttle was still holding them back; without this the curves
// could stop short of the search's end. A hidden chart needs nothing here, as Add has marked it
// stale.
void LiveChart::End() {
  if (!isVisible()) return;
  if (throttle_.Flush()) Redraw();
}

void LiveChart::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  if (stale_) Redraw();
}

void LiveChart::Redraw() {
  ++redraws_;
  stale_ = false;
  const QList<QPointF> o = PointsOf(data_.open), c = PointsOf(data_.closed), f = PointsOf(data_.fval);
  // Each curve is replaced in one call, which makes the chart update once a curve and not once a
  // point.
  open->replace(o);
  closed->replace(c);
  fval->replace(f);
  // Takes the last open-list point as the furthest along x. The lower limit of 1 keeps the axis
  // from having no width before the first sample.
  const double lastx = o.isEmpty() ? 1 : std::max(1.0, o.back().x());
  x_->setRange(0, lastx);
  // Both counts share this axis, so the higher one sets it, with 5% of room above: peaks of 2000
  // and 8000 give a top of 8400.
  sizes_->setRange(0, std::max({1.0, Highest(o), Highest(c)}) * 1.05);
  f_->setRange(0, std::max(1.0, Highest(f)) * 1.05);
}

TradeOffChart::TradeOffChart(QWidget* parent) : QChartView(parent) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Moves found against nodes examined"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  setChart(chart);
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(200, 150);
  Show({});
}

// Can be called again with new results: the old series and axes go first, then the limits are
// found over all points, because the optimal line needs the final x limits for its ends.
void TradeOffChart::Show(const lab::TradeOff& t) {
  shown_ = t;
  QChart* chart = this->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    // removeAxis hands the axis back to the caller, so it has to be deleted here; removeAllSeries
    // deletes the series itself.
    delete a;
  }
  auto* x = new QLogValueAxis;
  x->setTitleText(QStringLiteral("nodes examined (log scale)"));
  x->setLabelFormat(QStringLiteral("%.0f"));
  x->setBase(10);
  auto* y = new QValueAxis;
  y->setTitleText(QStringLiteral("moves found"));
  y->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  double lox = 1, hix = 10, hiy = 1;
  bool any = false;
  for (const lab::TradeOffSeries& s : t.series)
    for (const lab::TradeOffPoint& p : s.points) {
      // A logarithmic axis has no place for 0, so a count below 1 is drawn at 1; the points are
      // clamped the same way when they are added below.
      const double px = static_cast<double>(std::max<std::int64_t>(1, p.loops));
      // The first point replaces the starting value of 1, which would otherwise stay the minimum
      // for good.
      lox = any ? std::min(lox, px) : px;
      hix = any ? std::max(hix, px) : std::max(10.0, px);
      hiy = std::max(hiy, static_cast<double>(p.moves));
      any = true;
    }
  if (t.optimal.Known()) hiy = std::max(hiy, static_cast<double>(t.optimal.moves));
  lox = std::max(1.0, lox / 2);
  // Leaves a factor of two on either side and at least one full decade: a single point at 300
  // gives 150 to 1500, and no points at all give 1 to 20.
  hix = std::max(hix * 2, lox * 10);
  for (const lab::TradeOffSeries& s : t.series) {
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(s.name));
    line->setPointsVisible(true);
    for (const lab::TradeOffPoint& p : s.points)
      line->append(static_cast<double>(std::max<std::int64_t>(1, p.loops)), p.moves);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  if (t.optimal.Known()) {
    auto* best = new QLineSeries;
    best->setName(t.optimal.kind == lab::OptimalLength::Kind::kExact
                      ? QStringLiteral("optimal: %1").arg(t.optimal.moves)
                      : QStringLiteral("optimal: at least %1").arg(t.optimal.moves));
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    best->setPen(pen);
    // Two points at the ends of the x range are enough for a level line across the whole chart.
    best->append(lox, t.optimal.moves);
    best->append(hix, t.optimal.moves);
    chart->addSeries(best);
    best->attachAxis(x);
    best->attachAxis(y);
  }
  x->setRange(lox, hix);
  // The added 1 keeps some room above small values: 50 moves give a top of 56, and an empty chart
  // ends at 2.1.
  y->setRange(0, hiy * 1.1 + 1);
}

}  // namespace tilora::ui
