// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/StepPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "platform/Platform.h"
#include "solver/SolveCase.h"
#include "solver/StatsText.h"
#include "ui/lab/LabTab.h"
#include "ui/lab/MiniBoard.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// While a step runs the search's pumps go nowhere: no event of the window runs inside a step.
class StillPlatform final : public Platform {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

constexpr int kOpenShown = 20;

// A running search would come out as exhausted; Ended, the caller, is reached only once the status
// has left kRunning.
lab::Outcome OutcomeOf(TSearchStatus s) {
  switch (s) {
    case TSearchStatus::kSolved: return lab::Outcome::kSolved;
    case TSearchStatus::kCancelled: return lab::Outcome::kCancelled;
    case TSearchStatus::kNodeBudget: return lab::Outcome::kNodeBudget;
    case TSearchStatus::kExhausted:
    case TSearchStatus::kRunning: break;
  }
  return lab::Outcome::kExhausted;
}

// The node the search starts from has a blank for its move, which would look like a missing value
// in the figures and the table.
QString MoveText(char move) { return move == ' ' ? QStringLiteral("(start)") : QString(QChar::fromLatin1(move)); }

}  // namespace

StepPanel::StepPanel(PlayWindow& window, LabTab& lab) : window_(window), lab_(lab) {
  panel = new QWidget;
  panel->setObjectName(QStringLiteral("StepPanel"));
  auto* outer = new QVBoxLayout(panel);
  auto* row = new QHBoxLayout;
  startover = new QPushButton(QStringLiteral("Start over"));
  step = new QPushButton(QStringLiteral("Step"));
  step100 = new QPushButton(QStringLiteral("Step 100"));
  nextfval = new QPushButton(QStringLiteral("Next f-value"));
  nextfval->setToolTip(QStringLiteral("Run until the f-value of the node taken changes"));
  run = new QPushButton(QStringLiteral("Run"));
  stop = new QPushButton(QStringLiteral("Stop"));
  // Without this, Enter pressed elsewhere in a dialog could click one of these buttons.
  for (QPushButton* b : {startover, step, step100, nextfval, run, stop}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  row->addStretch(1);
  outer->addLayout(row);

  auto* middle = new QHBoxLayout;
  taken = new MiniBoard;
  taken->setObjectName(QStringLiteral("TakenBoard"));
  taken->setFixedSize(120, 120);
  middle->addWidget(taken, 0, Qt::AlignTop);
  figures = new QLabel;
  figures->setObjectName(QStringLiteral("TakenFigures"));
  figures->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figures->setMinimumWidth(170);
  middle->addWidget(figures);
  block = new QPlainTextEdit;
  block->setObjectName(QStringLiteral("StepStats"));
  block->setReadOnly(true);
  block->setLineWrapMode(QPlainTextEdit::NoWrap);
  middle->addWidget(block, 1);
  outer->addLayout(middle);

  outer->addWidget(new QLabel(QStringLiteral("Best open nodes, in the order the search takes them:")));
  // The first column holds the board's picture, and the nine after it take the values in the order
  // of the cells array in Show; a change to one needs the same change in the other.
  open = new QTableWidget(0, 10);
  open->setObjectName(QStringLiteral("OpenTable"));
  open->setHorizontalHeaderLabels({QStringLiteral("board"), QStringLiteral("move"), QStringLiteral("depth"),
                                   QStringLiteral("dist"), QStringLiteral("Corner Tiles"), QStringLiteral("Last Moves"),
                                   QStringLiteral("Linear Conflict"), QStringLiteral("extra"), QStringLiteral("fval"),
                                   QStringLiteral("pathcost")});
  open->setEditTriggers(QAbstractItemView::NoEditTriggers);
  open->setIconSize(QSize(52, 52));
  open->verticalHeader()->setDefaultSectionSize(56);
  outer->addWidget(open, 1);

  QObject::connect(startover, &QPushButton::clicked, this, [this] { window_.Guard([this] { StartOver(); }); });
  QObject::connect(step, &QPushButton::clicked, this, [this] { window_.Guard([this] { Step(1); }); });
  QObject::connect(step100, &QPushButton::clicked, this, [this] { window_.Guard([this] { Step(100); }); });
  QObject::connect(nextfval, &QPushButton::clicked, this, [this] { window_.Guard([this] { NextFval(); }); });
  QObject::connect(run, &QPushButton::clicked, this, [this] { window_.Guard([this] { Run(); }); });
  QObject::connect(stop, &QPushButton::clicked, this, [this] { window_.Guard([this] { Stop(); }); });
  // Each timeout gives one slice, and Slice starts the timer again itself, so a search that has
  // ended or been stopped gets no further slice.
  slices_.SetSingleShot(true);
  slices_.OnTimeout([this] { window_.Guard([this] { Slice(); }); });
  // One timeout gives one drawing, however many steps were made since it was started.
  view_.SetSingleShot(true);
  view_.OnTimeout([this] { window_.Guard([this] { Show(); }); });
  Refresh();
}

// Both timers call back into this object, so they are stopped before its members go.
StepPanel::~StepPanel() {
  slices_.Stop();
  view_.Stop();
}

// A drawing still due is dropped first, or the same state would be drawn a second time.
void StepPanel::ShowNow() {
  view_.Stop();
  Show();
}

// Whatever can refuse the board comes before search_ is reset, so a refused start leaves the
// earlier search in place, though no longer running in slices. A call from inside a step is turned
// down, because that step is still using the search this would destroy.
bool StepPanel::StartOver() {
  if (inside_) return false;
  Stop();
  const TSliderBoard* b = window_.Board();
  if (!b) return false;
  std::int32_t weight = 0;
  try {
    // Text that is not a number throws here, and the exception's own words become the message.
    weight = SolveWeight(StrToInt(window_.TypedWeight().toStdString()));
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return false;
  }
  if (!SearchCovers(b->ncols, b->nrows)) {
    ShowMessage("The search does not take a board of " + BoardSizeName(b->ncols, b->nrows) + ".");
    return false;
  }
  // The search gets a core of its own with the board's layout, heuristics and limits copied in, so
  // the Play tab's board can change afterwards without touching the search under way.
  auto core = std::make_unique<SliderCore>(TemplatePanel{}, b->ncols, b->nrows);
  core->targettype = b->targettype;
  core->ResetToTarget();
  if (!core->SetLayout(b->cells)) return false;
  core->SetHeuristics(b->uselinear, b->uselastmoves, b->usecorner);
  core->memorylimit = b->memorylimit;
  core->maxexpansions = b->maxexpansions;
  if (RefuseOnParity(*core)) return false;
  PrepareSolve(*core, weight);
  if (RefuseSolved(*core)) return false;
  // The old search goes before core_ is replaced: its callback holds a bare pointer to the old
  // core and must not outlive it.
  search_.reset();
  std::uint8_t blank = 0;
  TBoardRecs goal;
  core->MakeTarget(blank, goal);
  // The case Solve it's search is made of, stopped by the panel's own flag.
  TSearchCase c = core->SearchCase(goal);
  cancel_ = 0;
  c.cancel = &cancel_;
  case_ = c;
  // The move hands over ownership but leaves the object at its address; the pointer for the
  // callback is taken from core_ after it.
  core_ = std::move(core);
  core_->target = goal;
  // Within this function the name hides the label member figures. The pointer stays good for as
  // long as core_ is not replaced, which happens only above, after the search has been reset.
  SliderCore* figures = core_.get();
  search_ = TSearch::Make(case_, [figures](const TSearch& s) { figures->stats = s.Figures(); });
  // Gives the statistics block the new search's figures before the first step has been made.
  core_->stats = search_->Figures();
  // The new search may put a row of its own into the run log.
  logged_ = false;
  ShowNow();
  Refresh();
  Q_EMIT stepped(search_.get());
  return true;
}

// Step, NextFval, RunToEnd and Slice all move the search through here. The callable gets a running
// search and returns whether it can go on; Drive passes that answer back after updating the
// figures, the log, the buttons and the listeners. False also stands for a call from inside a
// step, a search that could not start or had already ended, and an error.
template <typename F>
bool StepPanel::Drive(F&& f) {
  if (inside_) return false;
  if (!search_ && !StartOver()) return false;
  if (search_->Status() != TSearchStatus::kRunning) return false;
  // Set while the callable runs and cleared after the catch clauses, so an exception does not
  // leave the panel refusing every later step.
  inside_ = true;
  std::string error;
  bool going = false;
  {
    // The quiet platform lasts only to the end of this block. An error is therefore kept as text
    // and shown further down, where messages reach the window again.
    StillPlatform still;
    const ThreadPlatform own(&still);
    try {
      going = f(*search_);
    } catch (const EOutOfMemory& e) {
      error = e.what();
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  inside_ = false;
  if (!error.empty()) {
    // The search is not to be stepped again after an error.
    search_.reset();
    running_ = false;
    slices_.Stop();
    // With the search gone this empties the view, so the message does not stand over figures of a
    // search that no longer exists.
    ShowNow();
    Refresh();
    ShowMessage(error);
    return false;
  }
  // A running search is asked for its current figures; one that has ended has its final ones in
  // the result.
  core_->stats = search_->Status() == TSearchStatus::kRunning ? search_->Figures() : search_->Result().figures;
  // Comes before Refresh, which reads the running_ flag that Ended clears.
  if (search_->Status() != TSearchStatus::kRunning) Ended();
  // A drawing already due will show the newest state anyway: five steps made before the timer
  // fires cost one drawing.
  if (!view_.IsActive()) view_.Start(0);
  Refresh();
  Q_EMIT stepped(search_.get());
  return going;
}

// Stops early when the search ends: if the 40th of 100 expansions ends it, the other 60 are not
// tried and the answer is false. True means that all were made and the search can go on.
bool StepPanel::Step(int count) {
  return Drive([count](TSearch& s) {
    for (int i = 0; i < count; ++i)
      if (!s.Step()) return false;
    return true;
  });
}

bool StepPanel::NextFval() {
  return Drive([](TSearch& s) { return s.RunToNextFval(); });
}

// The whole search is one call of Drive, so the window stands still until it ends, and listeners
// get one signal at the end instead of one per slice.
void StepPanel::RunToEnd() {
  Drive([](TSearch& s) {
    while (s.Step()) {
    }
    return false;
  });
}

// Makes no expansion itself; the first slice comes with the timer. A search stepped by hand goes
// on from where it stands, and one that has ended is not started anew.
void StepPanel::Run() {
  if (inside_ || running_) return;
  if (!search_ && !StartOver()) return;
  if (search_->Status() != TSearchStatus::kRunning) return;
  running_ = true;
  Refresh();
  slices_.Start(slicegap);
}

void StepPanel::Slice() {
  // A timeout that arrives after Stop makes no expansions.
  if (!running_) return;
  // The count is copied into the callable, so a change of slicesteps takes effect from the next
  // slice.
  const bool going = Drive([steps = slicesteps](TSearch& s) {
    for (int i = 0; i < steps; ++i)
      if (!s.Step()) return false;
    return true;
  });
  // running_ is asked again because Drive emits stepped, and a listener may have called Stop
  // meanwhile. When the search has ended, Ended has already cleared the flag, and calling Stop
  // once more changes nothing.
  if (going && running_) slices_.Start(slicegap);
  else Stop();
}

// Ends only the slices. The search itself is kept, so Step or Run can take it up at the same
// point.
void StepPanel::Stop() {
  running_ = false;
  slices_.Stop();
  Refresh();
}

void StepPanel::Ended() {
  running_ = false;
  slices_.Stop();
  // logged_ keeps each search to one row in the log; StartOver clears it for the next.
  if (logged_ || !core_) return;
  logged_ = true;
  const TSearchResult r = search_->Result();
  lab::RunRecord row;
  // The row is filled from the case that was searched, not from the window's board, which may have
  // changed since the search began.
  row.c.ncols = case_.ncols;
  row.c.nrows = case_.nrows;
  row.c.targettype = core_->targettype;
  row.c.weight = case_.weight;
  // Builds the set as bits: a case using Linear Conflict and Corner Tiles gives kLinear | kCorner,
  // and one using none gives 0.
  row.c.heuristics = (case_.uselinear ? lab::kLinear : 0u) | (case_.uselastmoves ? lab::kLastMoves : 0u) |
                     (case_.usecorner ? lab::kCorner : 0u);
  row.c.layout = case_.cells;
  row.outcome = OutcomeOf(r.status);
  row.moves = static_cast<std::int32_t>(r.path.size());
  row.loops = r.figures.loops;
  row.maxactive = r.figures.maxactive;
  row.maxchecked = r.figures.maxchecked;
  row.maxdepth = r.figures.maxdepth;
  lab_.AddRows({row});
}

// Draws everything anew from the search and its core. With no search, as before the first start or
// after an error, all four views are emptied.
void StepPanel::Show() {
  if (!search_ || !core_) {
    taken->Show({}, 0, 0);
    figures->clear();
    open->setRowCount(0);
    block->clear();
    return;
  }
  const int ncols = case_.ncols, nrows = case_.nrows;
  // Before the first expansion there is no node taken, and the board searched is shown in its
  // place.
  if (const std::optional<TTakenNode> t = search_->Taken()) {
    const TNodeView& n = t->node;
    taken->Show(n.cells, ncols, nrows);
    // Each arg call fills the lowest place marker left, so the calls must keep the order of the
    // text. The second one is empty unless the node is the goal.
    figures->setText(QStringLiteral("Node taken: loop %1%2\nmove %3, depth %4\ndist %5\nCorner Tiles %6\n"
                                    "Last Moves %7\nLinear Conflict %8\nextra %9\nfval %10\npathcost %11\n"
                                    "open %12, closed %13")
                         .arg(t->loop)
                         .arg(t->goal ? QStringLiteral(" (the goal)") : QString())
                         .arg(MoveText(n.move))
                         .arg(n.depth)
                         .arg(n.dist)
                         .arg(n.corner)
                         .arg(n.lastmoves)
                         .arg(n.linear)
                         .arg(n.extra)
                         .arg(n.fval)
                         .arg(n.pathcost)
                         .arg(t->open)
                         .arg(t->closed));
  } else {
    taken->Show(case_.cells, ncols, nrows);
    figures->setText(QStringLiteral("No node taken yet."));
  }
  const std::vector<TNodeView> best = search_->BestOpen(kOpenShown);
  open->setRowCount(static_cast<int>(best.size()));
  for (int i = 0; i < static_cast<int>(best.size()); ++i) {
    const TNodeView& n = best[static_cast<std::size_t>(i)];
    // The last argument shares the icon's 52 pixels among the longer side: 52 / 4 = 13 for a 4X4
    // board, and 52 / 5 = 10, rounded down, for a 5X5.
    auto* board = new QTableWidgetItem(QIcon(MiniBoardPicture(n.cells, ncols, nrows, 52 / std::max(ncols, nrows))),
                                       QString());
    board->setToolTip(QString::fromStdString(SliderCore::CellsToText(n.cells)));
    // The item has a picture and no text, so the cells are stored with it as text for code that
    // reads the table.
    board->setData(Qt::UserRole, QString::fromStdString(SliderCore::CellsToText(n.cells)));
    open->setItem(i, 0, board);
    const QString cells[] = {MoveText(n.move),           QString::number(n.depth),     QString::number(n.dist),
                             QString::number(n.corner),  QString::number(n.lastmoves), QString::number(n.linear),
                             QString::number(n.extra),   QString::number(n.fval),      QString::number(n.pathcost)};
    // Column 0 is taken by the picture, hence k + 1. The table owns the items and deletes the one
    // that a new item replaces.
    for (int k = 0; k < 9; ++k) open->setItem(i, k + 1, new QTableWidgetItem(cells[k]));
  }
  // While the search runs the block's time counts to now, as the window's block does at its
  // reports.
  if (search_->Status() == TSearchStatus::kRunning) core_->stats.stoptime = Now();
  std::vector<std::string> lines =
      StatsLines(*core_, BoardSizeName(ncols, nrows), HeuristicNames(*core_), HeapBytes());
  QString text;
  for (const std::string& l : lines) text += QString::fromStdString(l) + QLatin1Char('\n');
  // A cancelled search, one out of nodes and an exhausted one all get the same closing line; only
  // the log's row tells them apart.
  const TSearchStatus s = search_->Status();
  if (s != TSearchStatus::kRunning)
    text += s == TSearchStatus::kSolved ? QStringLiteral("Solved: %1 moves\n").arg(search_->Result().path.size())
                                        : QStringLiteral("Ended without a solution\n");
  block->setPlainText(text);
}

// No search at all counts as not ended, so the step buttons stay enabled and the first click
// starts one. After the end they are disabled until Start over, which is never disabled here.
void StepPanel::Refresh() {
  const bool ended = search_ && search_->Status() != TSearchStatus::kRunning;
  step->setEnabled(!running_ && !ended);
  step100->setEnabled(!running_ && !ended);
  nextfval->setEnabled(!running_ && !ended);
  run->setEnabled(!running_ && !ended);
  stop->setEnabled(running_);
}

}  // namespace tilora::ui
