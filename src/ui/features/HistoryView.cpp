// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/HistoryView.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "platform/Platform.h"
#include "play/Records.h"
#include "ui/features/GameLog.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Takes a double so that averages can be shown as well as single times; 83500 becomes 83.5 seconds
// for ClockText.
QString TimeText(double millis) { return Text(ClockText(millis / 1000.0)); }

}  // namespace

// --- the table

void HistoryModel::SetRows(std::vector<HistoryRow> rows) {
  // The rows are exchanged between the two reset calls, so the filter model and the table drop
  // every index they held into the old rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// The table is flat: Qt asks with a valid parent for the children of a cell, and there are none.
int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

// Serves two readings of each cell: the text to show, and under Qt::UserRole the plain value the
// filter model sorts by. Columns without a separate sort value give the same answer to both.
QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const HistoryRow& r = rows_[static_cast<std::size_t>(index.row())];
  const bool sort = role == Qt::UserRole;
  if (role != Qt::DisplayRole && !sort) {
    // Relies on the time, moves, optimal, efficiency and speed columns standing next to each
    // other.
    if (role == Qt::TextAlignmentRole && index.column() >= kTime && index.column() <= kSpeed)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  switch (index.column()) {
    case kDate:
      if (sort) return static_cast<qlonglong>(r.when);
      return QDateTime::fromSecsSinceEpoch(r.when).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    case kSize:
      // Sorts by columns, then rows: 4 by 5 gives 405 and 10 by 4 gives 1004, whereas as text a
      // size starting with 10 would come before one starting with 4.
      if (sort) return r.cols * 100 + r.rows;
      return Text(BoardSizeName(r.cols, r.rows));
    case kGoal: return QString::fromLatin1(kGoalNames[std::clamp(r.targettype, 0, 2)]);
    case kStart: return Text(GameStartText(r.start));
    case kTime:
      if (sort) return static_cast<qlonglong>(r.millis);
      return TimeText(static_cast<double>(r.millis));
    case kMoves: return r.moves;
    case kOptimal:
      // An unknown distance sorts as -1, below every real count, so those games stay together at
      // one end. The two columns below do the same.
      if (sort) return r.distance.Known() ? r.distance.moves : -1;
      return Text(DistanceText(r.distance));
    case kEfficiency: {
      const std::optional<double> e = r.Efficiency();
      if (sort) return e ? *e : -1.0;
      return e ? QString::number(*e, 'f', 2) : QStringLiteral("-");
    }
    case kSpeed: {
      const std::optional<double> s = r.TilesPerSecond();
      if (sort) return s ? *s : -1.0;
      return s ? QString::number(*s, 'f', 2) : QStringLiteral("-");
    }
    case kHelped: return r.helped ? QStringLiteral("helped") : QString();
    default: return {};
  }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The section number is the index here, so the names must keep the order of the column constants
  // used in data().
  static const char* const names[kColumns] = {"Date",    "Size",       "Goal",         "Start",  "Time",
                                              "Moves",   "Optimal",    "Efficiency",   "Tiles/s", "Helped"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(names[section]) : QVariant();
}

void HistoryFilterModel::SetFilter(const HistoryFilter& f) {
  filter_ = f;
  invalidateFilter();
}

// The row is a row of the source model, not of the sorted view. The cast holds because HistoryView
// sets a HistoryModel as the source.
bool HistoryFilterModel::filterAcceptsRow(int row, const QModelIndex&) const {
  const auto* m = static_cast<const HistoryModel*>(sourceModel());
  return row >= 0 && row < static_cast<int>(m->Rows().size()) && filter_.Shows(m->Rows()[static_cast<std::size_t>(row)]);
}

// --- the window

HistoryView::HistoryView(PlayWindow& window, GameLog& log) : window_(window), log_(log) {
  button = MakePlacedButton(window_.PlayPage(), "HistoryBtn", QStringLiteral("History..."));
  NarrowToFit(button, button->text(), button->width() - 8);
  button->setToolTip(QStringLiteral("The games finished so far, their times and averages; replay one"));
  QObject::connect(button, &QPushButton::clicked, this, [this] { window_.Guard([this] { Open(); }); });
  filtered.setSourceModel(&model);
  // Without this the proxy would sort by the displayed text.
  filtered.setSortRole(Qt::UserRole);
  QObject::connect(&log_, &GameLog::gameAdded, this, [this] {
    if (dialog_) Reload();
  });
  // Each step of a replay has its own wait, so NextStep starts the timer again every time.
  pace_.SetSingleShot(true);
  pace_.OnTimeout([this] { window_.Guard([this] { NextStep(); }); });
  // The steps are emptied directly, not through StopReplay, so EndBusy is not called while the
  // window closes; a later StopReplay finds nothing to end.
  QObject::connect(&window_.Events(), &PlayEvents::windowClosing, this, [this] {
    steps_.clear();
    pace_.Stop();
    if (dialog_) dialog_->close();
  });
  // Cancelling the file dialog gives an empty path, which ExportCsv takes as a wish to do nothing.
  choosefile = [this] {
    return QFileDialog::getSaveFileName(dialog_, QStringLiteral("Export the history"), QStringLiteral("history.csv"),
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
  };
}

// The dialog goes here, before the members, because its table still shows the filtered model. If
// it was never opened, deleting null does nothing.
HistoryView::~HistoryView() {
  pace_.Stop();
  delete dialog_;
}

// The dialog is built once and reused, so the chosen filter and sorting outlast a close. The rows
// are read again on each opening.
void HistoryView::Open() {
  if (!dialog_) {
    dialog_ = new QDialog(window_.Pages()->window());
    dialog_->setWindowTitle(QStringLiteral("Tilora - game history"));
    dialog_->resize(760, 420);
    auto* lay = new QVBoxLayout(dialog_);
    auto* top = new QHBoxLayout;
    sizes = new QComboBox(dialog_);
    goals = new QComboBox(dialog_);
    // The item data carries the filter value: -1 for every goal, otherwise the index into
    // kGoalNames.
    goals->addItem(QStringLiteral("All goals"), -1);
    for (int g = 0; g < 3; ++g) goals->addItem(QString::fromLatin1(kGoalNames[g]), g);
    top->addWidget(new QLabel(QStringLiteral("Size"), dialog_));
    top->addWidget(sizes);
    top->addWidget(new QLabel(QStringLiteral("Goal"), dialog_));
    top->addWidget(goals);
    top->addStretch(1);
    lay->addLayout(top);
    table = new QTableView(dialog_);
    table->setModel(&filtered);
    table->setSortingEnabled(true);
    table->sortByColumn(HistoryModel::kDate, Qt::DescendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(table, 1);
    summary = new QLabel(dialog_);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(summary);
    auto* bottom = new QHBoxLayout;
    replaybutton = new QPushButton(QStringLiteral("Replay"), dialog_);
    exportbutton = new QPushButton(QStringLiteral("Export CSV..."), dialog_);
    auto* close = new QPushButton(QStringLiteral("Close"), dialog_);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one of
    // them.
    for (QPushButton* b : {replaybutton, exportbutton, close}) b->setAutoDefault(false);
    bottom->addWidget(replaybutton);
    bottom->addWidget(exportbutton);
    bottom->addStretch(1);
    bottom->addWidget(close);
    lay->addLayout(bottom);
    // Connected after the goals are filled and the summary exists: the first item added to a combo
    // box changes its current index and would call Refilter too early.
    QObject::connect(sizes, &QComboBox::currentIndexChanged, this, [this] { window_.Guard([this] { Refilter(); }); });
    QObject::connect(goals, &QComboBox::currentIndexChanged, this, [this] { window_.Guard([this] { Refilter(); }); });
    QObject::connect(exportbutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { ExportCsv(); }); });
    QObject::connect(replaybutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { ReplayChosen(); }); });
    QObject::connect(table, &QTableView::doubleClicked, this, [this] { window_.Guard([this] { ReplayChosen(); }); });
    QObject::connect(close, &QPushButton::clicked, dialog_, &QDialog::close);
  }
  Reload();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void HistoryView::Reload() {
  model.SetRows(log_.History().Rows());
  // The sizes that have games, as the filter offers them; the choice stays when it can.
  const QString was = sizes->currentText();
  // The set drops repeats and sorts: three 4 by 4 games and one 3 by 3 give two entries, 3 by 3
  // first.
  std::set<std::pair<int, int>> seen;
  for (const HistoryRow& r : model.Rows()) seen.insert({r.cols, r.rows});
  {
    // Clearing and refilling would otherwise set off Refilter with the list half built; it is
    // called once below instead.
    const QSignalBlocker quiet(sizes);
    sizes->clear();
    sizes->addItem(QStringLiteral("All sizes"), 0);
    for (const auto& [c, r] : seen) sizes->addItem(Text(BoardSizeName(c, r)), c * 100 + r);
    const int at = sizes->findText(was);
    // findText gives -1 when the size has no games any more or nothing was chosen yet, and the
    // choice falls back to "All sizes".
    sizes->setCurrentIndex(at < 0 ? 0 : at);
  }
  Refilter();
  table->resizeColumnsToContents();
}

void HistoryView::Refilter() {
  HistoryFilter f;
  // Undoes the packing from Reload: 405 gives 4 columns and 5 rows, and the 0 of "All sizes" gives
  // 0 for both. This holds while a board has fewer than 100 rows.
  const int size = sizes->currentData().toInt();
  f.cols = size / 100;
  f.rows = size % 100;
  f.targettype = goals->currentData().toInt();
  filtered.SetFilter(f);
  // Worked out from the model's rows with the same filter, not from the table, so the sorting has
  // no effect on the averages.
  const HistorySummary s = Summarize(model.Rows(), f);
  const auto time = [](const std::optional<double>& ms) { return ms ? TimeText(*ms) : QStringLiteral("-"); };
  summary->setText(QStringLiteral("%1 games, %2 without help.   Best %3   Mean of 5 %4   Mean of 12 %5   Fewest moves %6")
                       .arg(s.games)
                       .arg(s.counted)
                       .arg(time(s.best), time(s.mean5), time(s.mean12),
                            s.fewest ? QString::number(*s.fewest, 'f', 0) : QStringLiteral("-")));
}

// Exports the rows the filter shows, in the model's order rather than the table's sorting. False
// means cancelled or failed; only a failure is told.
bool HistoryView::ExportCsv() {
  const QString path = choosefile ? choosefile() : QString();
  if (path.isEmpty()) return false;
  std::vector<HistoryRow> rows;
  for (const HistoryRow& r : model.Rows())
    if (filtered.Filter().Shows(r)) rows.push_back(r);
  const std::string csv = HistoryCsv(rows);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
  // export leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
      !file.commit()) {
    ShowMessage("The history could not be exported to " + path.toStdString() + ": " + file.errorString().toStdString());
    return false;
  }
  return true;
}

void HistoryView::ReplayChosen() {
  if (!table) return;
  const QModelIndexList chosen = table->selectionModel()->selectedRows();
  if (chosen.isEmpty()) {
    ShowMessage("Choose a game to replay");
    return;
  }
  // The selection belongs to the sorted and filtered view; its first row can be any row of the
  // model, so it has to be mapped back before it is used as an index.
  const int row = filtered.mapToSource(chosen.front()).row();
  if (row < 0 || row >= static_cast<int>(model.Rows().size())) return;
  Replay(model.Rows()[static_cast<std::size_t>(row)]);
}

void HistoryView::Replay(const HistoryRow& row) {
  if (window_.Events().Busy()) return;
  std::vector<ReplayStep> steps = ReplaySteps(row);
  if (steps.empty()) {
    ShowMessage("This game kept no moves to replay");
    return;
  }
  // The row and steps are captured by copy, since the reference may point into the model, whose
  // rows Reload replaces. Whether the window is busy is tested again inside, as that can change
  // before the command runs.
  window_.Command([this, row, steps] {
    if (window_.Events().Busy()) return;
    TSliderBoard* b = window_.Board();
    if (!b || b->ncols != row.cols || b->nrows != row.rows) window_.SelectBoardSize(row.cols, row.rows);
    // Asked for again, because the earlier pointer may be null or belong to the board before the
    // size was selected.
    b = window_.Board();
    if (!b) return;
    if (b->targettype != row.targettype) window_.SelectGoal(row.targettype);
    window_.EndBoardDrag();
    if (!b->SetLayout(row.layout)) return;
    window_.BeginGameHere(0);
    window_.SaveStart();
    // Tells the listeners, so the timer and the log both begin a new game from this layout before
    // the first step is played.
    window_.Events().Replaced(PositionChange::Pasted);
    // The replay holds the window as a solve does: Cancel stops it; the game it plays is the
    // program's, so it makes no record.
    if (!window_.BeginBusy(Work::Replay, [this] { StopReplay(); })) return;
    // Filled only once BeginBusy has agreed: a non-empty steps_ is what tells StopReplay that
    // there is a busy state to end.
    steps_ = steps;
    next_ = 0;
    // The first wait is the time the player took before the first move, capped so that a long
    // pause does not stall the replay: 2500 is kept, 90000 becomes 60000.
    pace_.Start(static_cast<int>(std::min<std::int64_t>(steps_.front().at, 60000)));
  });
}

// Plays one step, then starts the timer for the next, until the steps run out, a move is refused
// or the window closes.
void HistoryView::NextStep() {
  TSliderBoard* b = window_.Board();
  if (steps_.empty() || next_ >= steps_.size() || !b || window_.Closing()) {
    StopReplay();
    return;
  }
  // next_ moves on before the tile does, so after the last step the test below ends the replay at
  // once instead of waiting for another tick.
  const ReplayStep step = steps_[next_++];
  // A board changed under the replay ends it.
  if (!b->MoveTile(step.cell) || next_ >= steps_.size()) {
    StopReplay();
    return;
  }
  // The wait is the gap between two recorded moments: 1200 and then 1950 gives 750. Moments out of
  // order give 0, never a negative interval.
  const std::int64_t wait = steps_[next_].at - step.at;
  pace_.Start(static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60000)));
}

// Reached from Cancel and from NextStep. The steps are cleared before EndBusy, so a second call
// returns early and each BeginBusy is ended only once.
void HistoryView::StopReplay() {
  pace_.Stop();
  if (steps_.empty()) return;
  steps_.clear();
  next_ = 0;
  window_.EndBusy();
}

}  // namespace tilora::ui
