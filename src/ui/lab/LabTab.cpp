// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/LabTab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "lab/Export.h"
#include "lab/TextFile.h"
#include "optimal/Optimal.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/Search.h"
#include "ui/lab/ChartWindow.h"
#include "ui/lab/Charts.h"
#include "ui/lab/DistanceMarks.h"
#include "ui/lab/RunTable.h"
#include "ui/lab/StepPanel.h"
#include "ui/lab/SweepPanel.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// Builds the Lab page and turns finished searches into log rows. Results from the window's events
// and the optimal solver become RunRecords that pass through AddRows, which puts them in the
// model, asks for optimal lengths not yet known and saves the log; the answers come back later
// through a callback that fills the rows and saves again. Live charts run beside this: BeginLive
// opens a search, FeedLive passes samples on and EndLive closes it, with charting_ as the gate
// between them. Exports take the rows in the order the table shows.
lab::Outcome OutcomeOf(SolveEnd end) {
  switch (end) {
    case SolveEnd::Solved: return lab::Outcome::kSolved;
    case SolveEnd::AlreadySolved: return lab::Outcome::kAlreadySolved;
    case SolveEnd::Cancelled: return lab::Outcome::kCancelled;
    case SolveEnd::NodeBudget: return lab::Outcome::kNodeBudget;
    case SolveEnd::MemoryBudget: return lab::Outcome::kMemoryBudget;
    case SolveEnd::Exhausted: break;
  }
  return lab::Outcome::kExhausted;
}

// Packs the three switches into one bit set: linear and corner without lastmoves give kLinear |
// kCorner, and all three off give 0.
lab::HeuristicSet SetOf(bool linear, bool lastmoves, bool corner) {
  return (linear ? lab::kLinear : 0u) | (lastmoves ? lab::kLastMoves : 0u) | (corner ? lab::kCorner : 0u);
}

}  // namespace

// The generic data folder carries no application name, so the Tilora folder is added here. The
// constructor uses this path when it is given an empty one.
std::string LabTab::DefaultRunLogPath() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tilora/runlog.tsv"))
      .toStdString();
}

LabTab::LabTab(PlayWindow& window, OptimalLengths::Tuning tuning, const std::string& logpath)
    : window_(window), log_(logpath.empty() ? DefaultRunLogPath() : logpath) {
  page = window_.AddPage(QStringLiteral("Lab"));
  page->setObjectName(QStringLiteral("LabPage"));
  auto* outer = new QVBoxLayout(page);
  showdistances = new QCheckBox(QStringLiteral("Show distances"), page);
  showdistances->setObjectName(QStringLiteral("ShowDistancesBox"));
  showdistances->setToolTip(QStringLiteral("Each tile of the Play board shows its distance to its goal cell; a * and "
                                           "red mark the tiles of a Linear Conflict pair"));
  outer->addWidget(showdistances);
  distances = std::make_unique<DistanceMarks>(window_, showdistances);
  sections = new QTabWidget(page);
  sections->setObjectName(QStringLiteral("LabSections"));
  outer->addWidget(sections);

  // The run log.
  auto* runs = new QWidget;
  auto* rl = new QVBoxLayout(runs);
  // The model works on log_ itself: rows added or cleared through it are what Save writes
  // afterwards.
  model = new RunTableModel(log_, this);
  proxy = new RunSortProxy(this);
  proxy->setSourceModel(model);
  table = new QTableView(runs);
  table->setObjectName(QStringLiteral("RunTable"));
  table->setModel(proxy);
  table->setSortingEnabled(true);
  // Newest first until a column is chosen: the log's own order.
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting makes the view sort at once by the header's current section. Column -1 puts
  // the proxy back to the source model's order.
  proxy->sort(-1);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  table->setAccessibleName(QStringLiteral("Run log"));
  // Columns fit their texts, judged by the first rows only, so a long log costs nothing.
  table->horizontalHeader()->setResizeContentsPrecision(50);
  rl->addWidget(table);
  auto* buttons = new QHBoxLayout;
  exportcsv = new QPushButton(QStringLiteral("Export CSV..."), runs);
  exportjson = new QPushButton(QStringLiteral("Export JSON..."), runs);
  clearlog = new QPushButton(QStringLiteral("Clear log"), runs);
  note = new QLabel(runs);
  note->setWordWrap(true);
  buttons->addWidget(exportcsv);
  buttons->addWidget(exportjson);
  buttons->addWidget(clearlog);
  buttons->addWidget(note, 1);
  rl->addLayout(buttons);
  sections->addTab(runs, QStringLiteral("Run log"));
  QObject::connect(exportcsv, &QPushButton::clicked, this, [this] { window_.Guard([this] { AskAndExport(false); }); });
  QObject::connect(exportjson, &QPushButton::clicked, this, [this] { window_.Guard([this] { AskAndExport(true); }); });
  QObject::connect(clearlog, &QPushButton::clicked, this, [this] { window_.Guard([this] { ClearLog(); }); });

  lengths = std::make_unique<OptimalLengths>(std::move(tuning));
  // Runs when a board's optimal length arrives, possibly long after its row was added. The rows
  // are filled first and then saved, so the file gets the length too.
  lengths->answered = [this](const lab::LabCase& board, const lab::OptimalLength& length) {
    model->FillOptimal(board, length);
    Save();
    // The sweep shown learns its board's optimal length.
    bool changed = false;
    // Weight and heuristics are left out of the comparison because the optimal length depends on
    // the board alone: one answer serves the sweep's rows for that layout under every setting.
    // Rows that already know their length are kept.
    for (lab::RunRecord& r : lastsweep_)
      if (!r.optimal.Known() && r.c.ncols == board.ncols && r.c.nrows == board.nrows &&
          r.c.targettype == board.targettype && r.c.layout == board.layout) {
        r.optimal = length;
        changed = true;
      }
    // The trade-off chart is created further down, but lastsweep_ is empty until ShowTradeOff has
    // run, so changed cannot be true before the chart exists.
    if (changed) tradeoff->Show(lab::MakeTradeOff(lastsweep_));
  };

  sweep = std::make_unique<SweepPanel>(window_, *this);
  sections->addTab(sweep->panel, QStringLiteral("Sweep"));
  steps = std::make_unique<StepPanel>(window_, *this);
  sections->addTab(steps->panel, QStringLiteral("Step"));

  // The charts: the live one above, the last sweep's trade-off below, each with its Save buttons.
  auto* charts = new QWidget;
  charts->setObjectName(QStringLiteral("ChartsPanel"));
  auto* cl = new QVBoxLayout(charts);
  livechart = new LiveChart(charts);
  livechart->setObjectName(QStringLiteral("LiveChart"));
  tradeoff = new TradeOffChart(charts);
  tradeoff->setObjectName(QStringLiteral("TradeOffChart"));
  // Both charts get the same row of view and buttons. The lambdas capture view and name by value,
  // since the loop's variables are gone by the time a button is clicked; name points to a literal,
  // which lasts.
  for (QChartView* view : {static_cast<QChartView*>(livechart), static_cast<QChartView*>(tradeoff)}) {
    auto* row = new QHBoxLayout;
    row->addWidget(view, 1);
    auto* saves = new QVBoxLayout;
    auto* png = new QPushButton(QStringLiteral("Save PNG..."), charts);
    auto* svg = new QPushButton(QStringLiteral("Save SVG..."), charts);
    const char* name = view == livechart ? "tilora-search" : "tilora-tradeoff";
    QObject::connect(png, &QPushButton::clicked, this,
                     [this, view, name] { window_.Guard([view, name] { AskAndSaveChart(*view, false, name); }); });
    QObject::connect(svg, &QPushButton::clicked, this,
                     [this, view, name] { window_.Guard([view, name] { AskAndSaveChart(*view, true, name); }); });
    saves->addWidget(png);
    saves->addWidget(svg);
    saves->addStretch(1);
    row->addLayout(saves);
    cl->addLayout(row, 1);
  }
  sections->addTab(charts, QStringLiteral("Charts"));
  // live_ only borrows its charts. The tab's own chart is entered here, and the chart window's
  // chart joins when the window reports that it was made.
  live_.push_back(livechart);
  chartwindow = std::make_unique<ChartWindow>(window_);
  QObject::connect(chartwindow.get(), &ChartWindow::made, this, [this](LiveChart* c) { live_.push_back(c); });
  QObject::connect(sweep.get(), &SweepPanel::finished, this,
                   [this](const std::vector<lab::RunRecord>& rows) { ShowTradeOff(rows); });
  // The stepped search has no busy signal, so its phases are read from the search: nothing taken
  // yet means a new one, and any status but running means its end. The sample goes in before
  // EndLive, which closes the gate, so the last state is still charted.
  QObject::connect(steps.get(), &StepPanel::stepped, this, [this](const TSearch* s) {
    if (!s) return;
    if (!s->Taken()) BeginLive();
    FeedLive(lab::SampleOf(*s));
    if (s->Status() != TSearchStatus::kRunning) EndLive();
  });

  // Loading comes after lengths and its callback are set up, because the loop below asks for the
  // lengths that the loaded rows lack.
  SetNote(model->Load());
  table->resizeColumnsToContents();
  // Rows read without their optimal length (the program ended before it came) ask again.
  for (const lab::RunRecord& r : log_.Rows())
    if (!r.optimal.Known() && lab::Found(r.outcome)) lengths->Ask(r.c);

  QObject::connect(&window_.Events(), &PlayEvents::busyChanged, this,
                   [this](Work work, bool underway) { BusyChanged(work, underway); });
  // The memory peak is sampled at every report, even one without a search; the charts need the
  // search itself.
  QObject::connect(&window_.Events(), &PlayEvents::searchReported, this, [this](const TSearch* s) {
    SampleThreadPeak();
    if (s) FeedLive(lab::SampleOf(*s));
  });
  QObject::connect(&window_.Events(), &PlayEvents::solveItEnded, this,
                   [this](const SolveRun& run) { window_.Guard([this, &run] { SolveItEnded(run); }); });
}

LabTab::~LabTab() {
  // The workers stop before the rows they would fill in go.
  live_.clear();
  // The panels were handed this tab and can reach AddRows, which uses lengths, so lengths is
  // destroyed last. live_ is already empty, so a late sample reaches no chart.
  steps.reset();
  sweep.reset();
  chartwindow.reset();
  distances.reset();
  lengths.reset();
}

void LabTab::BusyChanged(Work work, bool underway) {
  if (work != Work::Search) return;
  if (underway) {
    // Starts the peak afresh for each search; the reports raise it and SolveItEnded reads it for
    // the row.
    ResetThreadPeak();
    BeginLive();
  } else {
    EndLive();
  }
}

void LabTab::BeginLive() {
  // follow is read only here. Switching it off during a search lets the charts finish that search;
  // switching it on takes effect at the next one.
  if (!follow) return;
  charting_ = true;
  for (LiveChart* c : live_) c->Begin();
}

void LabTab::FeedLive(const lab::ChartSample& sample) {
  if (!charting_) return;
  for (LiveChart* c : live_) c->Add(sample);
}

void LabTab::EndLive() {
  // An end without a beginning, or a second end, does nothing, so the charts draw their final
  // state once per search.
  if (!charting_) return;
  charting_ = false;
  for (LiveChart* c : live_) c->End();
}

void LabTab::ShowTradeOff(const std::vector<lab::RunRecord>& rows) {
  // The rows are copied because optimal lengths may arrive later and are then filled into this
  // copy.
  lastsweep_ = rows;
  tradeoff->Show(lab::MakeTradeOff(lastsweep_));
}

void LabTab::SolveItEnded(const SolveRun& run) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  lab::RunRecord r;
  r.c.ncols = run.ncols;
  r.c.nrows = run.nrows;
  r.c.targettype = run.targettype;
  r.c.weight = run.weight;
  r.c.heuristics = SetOf(run.uselinear, run.uselastmoves, run.usecorner);
  // The layout comes from the run's start, not from the board's present cells, which may have
  // changed since.
  r.c.layout = run.start;
  r.outcome = OutcomeOf(run.end);
  // For a board that was already solved the board's statistics are not read, and the record keeps
  // its default counts.
  if (run.end != SolveEnd::AlreadySolved) {
    r.moves = b->stats.solutionlength;
    r.loops = b->stats.loops;
    r.maxactive = b->stats.maxactive;
    r.maxchecked = b->stats.maxchecked;
    r.maxdepth = b->stats.maxdepth;
  }
  r.seconds = run.seconds;
  SampleThreadPeak();
  r.peakrss = ThreadPeak();
  AddRows({r});
}

void LabTab::OptimalEnded(const TBoardRecs& cells, const optimal::Solution& s) {
  const TSliderBoard* b = window_.Board();
  // The board supplies the dimensions, since the solver's result carries only cells. A result
  // whose cell count differs from the board's is dropped without a row.
  if (!b || cells.size() != b->cells.size()) return;
  lab::RunRecord r;
  r.solver = lab::Solver::kOptimal;
  r.c.ncols = b->ncols;
  r.c.nrows = b->nrows;
  r.c.targettype = b->targettype;
  r.c.weight = 0;
  r.c.heuristics = 0;
  r.c.layout = cells;
  if (s.outcome == optimal::Outcome::kSolved || s.outcome == optimal::Outcome::kAlreadySolved) {
    // An empty path means there was nothing to move, whichever of the two outcomes was reported.
    r.outcome = s.path.empty() ? lab::Outcome::kAlreadySolved : lab::Outcome::kSolved;
    r.moves = static_cast<std::int32_t>(s.path.size());
    // A path of 22 moves is stored as kExact 22 when the solver proved it optimal, and as kBound
    // 22 when it did not.
    r.optimal = {s.optimal ? lab::OptimalLength::Kind::kExact : lab::OptimalLength::Kind::kBound, r.moves};
  } else {
    // Every other outcome is filed as a spent node budget. No path exists, so moves keeps its
    // default and the bound is the lower one the solver reached.
    r.outcome = lab::Outcome::kNodeBudget;
    r.optimal = {lab::OptimalLength::Kind::kBound, s.lowerbound};
  }
  r.loops = static_cast<std::int64_t>(s.nodes);
  r.seconds = s.seconds;
  AddRows({r});
}

void LabTab::AddRows(const std::vector<lab::RunRecord>& rows) {
  if (rows.empty()) return;
  model->Add(rows);
  table->resizeColumnsToContents();
  for (const lab::RunRecord& r : rows)
    if (!r.optimal.Known() && lab::Found(r.outcome)) lengths->Ask(r.c);
  Save();
}

void LabTab::Save() {
  if (!log_.Writable()) return;  // the note already says why
  std::string why;
  if (!log_.Save(why)) SetNote("The run log could not be saved: " + why);
}

void LabTab::SetNote(const std::string& text) {
  note->setText(QString::fromStdString(text));
  note->setToolTip(note->text());
}

QString LabTab::Note() const { return note->text(); }

std::vector<lab::RunRecord> LabTab::ShownRows() const {
  std::vector<lab::RunRecord> rows;
  rows.reserve(static_cast<std::size_t>(proxy->rowCount()));
  // The table's row numbers are the proxy's, while Row counts in the log's order. If sorting puts
  // log row 7 on top, i = 0 maps to 7.
  for (int i = 0; i < proxy->rowCount(); ++i) rows.push_back(model->Row(proxy->mapToSource(proxy->index(i, 0)).row()));
  return rows;
}

bool LabTab::Write(const std::string& path, const std::string& text) {
  std::string why;
  if (!lab::WriteTextFile(path, text, why)) {
    ShowMessage("The file could not be written: " + why);
    return false;
  }
  return true;
}

bool LabTab::ExportCsv(const std::string& path) { return Write(path, lab::ToCsv(ShownRows())); }

bool LabTab::ExportJson(const std::string& path) { return Write(path, lab::ToJson(ShownRows())); }

void LabTab::AskAndExport(bool json) {
  std::string path = (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                      (json ? QStringLiteral("/tilora-runs.json") : QStringLiteral("/tilora-runs.csv")))
                         .toStdString();
  // path goes in as the suggestion and comes back as the choice; false ends the export with
  // nothing written.
  if (!AskSaveFile(json ? "Export the run log as JSON" : "Export the run log as CSV",
                   json ? "JSON files (*.json)" : "CSV files (*.csv)", path))
    return;
  // The results can be ignored because Write has already shown the message on failure.
  if (json) ExportJson(path);
  else ExportCsv(path);
}

void LabTab::ClearLog() {
  model->Clear();
  // Saving at once empties the file as well, or the old rows would return at the next start. The
  // trade-off chart keeps its sweep.
  Save();
}

void LabTab::Restore(QSettings& settings) { distances->Restore(settings); }

void LabTab::Store(QSettings& settings) { distances->Store(settings); }

}  // namespace tilora::ui
