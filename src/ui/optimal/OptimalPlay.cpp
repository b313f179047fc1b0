// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/optimal/OptimalPlay.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "optimal/LargeBoards.h"
#include "optimal/Puzzle.h"
#include "platform/Platform.h"
#include "solver/SolveCase.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/play/PlayerMoves.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

using optimal::Outcome;

// How long an answer may take before the line says it is being counted.
constexpr int kCountingDelayMs = 150;

// The solver's notes name the program, as a command line's do; the memo is the program's own.
std::string MemoNote(std::string line) {
  const std::string prefix = "tilora: ";
  if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 'a' + 'A');
  return line;
}

std::size_t DatabaseMemoryFromEnvironment() {
  bool ok = false;
  const qulonglong mb = qEnvironmentVariable("TILORA_DATABASE_MB").toULongLong(&ok);
  // Anything but a whole number of megabytes leaves each board its default database.
  return ok && mb > 0 && mb < (qulonglong{1} << 20) ? static_cast<std::size_t>(mb) << 20 : 0;
}

}  // namespace

OptimalPlay::OptimalPlay(PlayWindow& window, PlayerMoves& moves) : window_(window), moves_(moves) {
  QWidget* page = window_.PlayPage();
  movestogo = new QLabel(page);
  PutInPlace(movestogo, "MovesToGoLbl");
  movestogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hintbutton = MakePlacedButton(page, "HintBtn", QStringLiteral("Hint"));
  hintbutton->setToolTip(QStringLiteral("Slide the next tile of a shortest solution"));
  solvebutton = MakePlacedButton(page, "SolveOptimalBtn", QStringLiteral("Solve optimally"));
  solvebutton->setToolTip(QStringLiteral("Play a shortest solution (within a budget on large boards)"));
  for (QPushButton* b : {hintbutton, solvebutton}) b->setAccessibleName(b->text());
  databasebar = new QProgressBar(page);
  PutInPlace(databasebar, "DatabaseBar");
  databasebar->setRange(0, 100);
  databasebar->setAccessibleName(QStringLiteral("Building the solver's tables"));
  databasebar->hide();
  strongbutton = MakePlacedButton(page, "StrongTablesBtn", QString());
  strongbutton->hide();
  tuning.databasememory = DatabaseMemoryFromEnvironment();

  // The worker reports on its own thread; everything it says is handled on the window's, posted
  // there, or on a test's clock kept until the test delivers it.
  const Clock* clock = CurrentClock();
  held_ = clock && clock->HoldsWorkers();
  const auto post = [this](std::function<void()> f) {
    if (held_) {
      const std::lock_guard<std::mutex> hold(inboxlock_);
      inbox_.push_back(std::move(f));
    } else {
      QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }
  };
  OptimalWorker::Callbacks callbacks;
  callbacks.answer = [this, post](const OptimalAnswer& a) {
    post([this, a] { window_.Guard([this, &a] { TakeAnswer(a); }); });
  };
  callbacks.progress = [this, post](unsigned id, const optimal::Progress& p) {
    post([this, id, p] { TakeProgress(id, p); });
  };
  callbacks.note = [this, post](const std::string& line) { post([this, line] { Note(MemoNote(line)); }); };
  worker_ = std::make_unique<OptimalWorker>(std::move(callbacks), held_);
  OptimalWorker::Callbacks builds;
  builds.answer = [this, post](const OptimalAnswer& a) {
    post([this, a] { window_.Guard([this, &a] { TakeBuilt(a); }); });
  };
  builds.progress = [this, post](unsigned, const optimal::Progress& p) { post([this, p] { TakeBuildProgress(p); }); };
  builds.note = [this, post](const std::string& line) { post([this, line] { Note(MemoNote(line)); }); };
  builder_ = std::make_unique<OptimalWorker>(std::move(builds), held_);

  counting_.SetSingleShot(true);
  counting_.SetInterval(kCountingDelayMs);
  counting_.OnTimeout([this] {
    if ((asked_ || state_ == State::Held) && !known_) ShowLine(QStringLiteral("Moves to go: counting…"));
  });

  QObject::connect(hintbutton, &QPushButton::clicked, this, [this] { window_.Command([this] { Hint(); }); });
  QObject::connect(solvebutton, &QPushButton::clicked, this, [this] { window_.Command([this] { SolveOptimally(); }); });
  QObject::connect(strongbutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { BuildStrong(); }); });

  PlayEvents& e = window_.Events();
  QObject::connect(&e, &PlayEvents::tileMoved, this,
                   [this](int, int from, int to) { window_.Guard([this, from, to] { Moved(from, to); }); });
  QObject::connect(&e, &PlayEvents::positionReplaced, this, [this] { window_.Guard([this] { Changed(); }); });
  QObject::connect(&e, &PlayEvents::busyChanged, this, [this] { window_.Guard([this] { BusyChanged(); }); });
  QObject::connect(&e, &PlayEvents::windowClosing, this, [this] { Closing(); });
  QObject::connect(&e, &PlayEvents::playModeChosen, this, [this] { Refresh(); });
  Refresh();
}

void OptimalPlay::Compute() {
  if (!held_) return;
  worker_->RunHeld();
  builder_->RunHeld();
}

void OptimalPlay::Deliver() {
  if (!held_) return;
  Compute();
  HandOver();
}

void OptimalPlay::HandOver() {
  if (!held_) return;
  std::vector<std::function<void()>> mail;
  {
    const std::lock_guard<std::mutex> hold(inboxlock_);
    mail.swap(inbox_);
  }
  for (const std::function<void()>& f : mail) f();
}

OptimalPlay::~OptimalPlay() {
  // The workers go first: nothing they report may reach a window that is going.
  worker_.reset();
  builder_.reset();
}

bool OptimalPlay::SearchesLong() const {
  const TSliderBoard* b = window_.Board();
  return b && optimal::ExactTakesLong(b->ncols, b->nrows);
}

bool OptimalPlay::BeyondTheOptimalSolver() const {
  const TSliderBoard* b = window_.Board();
  return b && !optimal::IsBoardSize(b->ncols, b->nrows);
}

std::uint64_t OptimalPlay::Budget(bool solving) const {
  // Exact answers take at most seconds on boards of up to 16 cells.
  const std::uint64_t budget = !SearchesLong() ? 0 : solving ? tuning.solvenodes : tuning.quicknodes;
  return tuning.nodecap != 0 && (budget == 0 || budget > tuning.nodecap) ? tuning.nodecap : budget;
}

// --- what happens to the board

void OptimalPlay::Moved(int fromcell, int tocell) {
  if (AlongTheKnownPath(fromcell, tocell)) {
    TakeTheTail();
    ShowDistance();
    return;
  }
  Changed();
}

// The tile on fromcell slid into the blank on tocell: the blank took the known path's first step,
// from the board the answer is for.
bool OptimalPlay::AlongTheKnownPath(int fromcell, int tocell) const {
  const TSliderBoard* b = window_.Board();
  if (!b || !known_ || known_->solution.outcome != Outcome::kSolved || known_->solution.path.empty()) return false;
  if (Neighbour(tocell, DirectionOf(known_->solution.path.front()), b->ncols, b->nrows) != fromcell) return false;
  TBoardRecs before = b->cells;
  std::swap(before[static_cast<std::size_t>(fromcell)], before[static_cast<std::size_t>(tocell)]);
  return before == known_->cells;
}

// The rest of an optimal solution is an optimal solution of the board its first move leaves. No
// search made it: it has no nodes and took no time.
void OptimalPlay::TakeTheTail() {
  optimal::Solution& s = known_->solution;
  s.path.erase(0, 1);
  s.lowerbound = static_cast<int>(s.path.size());
  s.nodes = 0;
  s.seconds = 0;
  s.databaseseconds = 0;
  if (s.path.empty()) s.outcome = Outcome::kAlreadySolved;
  known_->cells = window_.Board()->cells;
  known_->budget = 0;
  shownbound_ = 0;
}

void OptimalPlay::Changed() {
  known_.reset();
  shownbound_ = 0;
  switch (state_) {
    case State::Searching:
      // A setup exchange or the C key during the search: it goes on from the new position, which
      // becomes the starting position its solution is replayed from.
      window_.SaveStart();
      if (AnswerAtOnce()) GoOnSolving();
      else Ask();
      break;
    case State::Playing:
      break;  // the solve asks for the board it leaves once it ends
    default:
      // A hint clicked for the board as it was is dropped.
      Count();
      break;
  }
  Refresh();
}

void OptimalPlay::BusyChanged() {
  if (state_ == State::Held && !OthersBusy()) Count();
  Refresh();
}

// The answer for the board as it is: at once when the board needs no search, when other work
// ends if it holds the board, otherwise from the worker.
void OptimalPlay::Count() {
  if (AnswerAtOnce()) {
    state_ = State::Idle;
    return;
  }
  if (OthersBusy()) {
    worker_->Stop();
    asked_.reset();
    state_ = State::Held;
    HideBar();
    if (!counting_.IsActive()) counting_.Start();
    return;
  }
  state_ = State::Counting;
  Ask();
}

// Solve it, a replay step or a scramble is under way (Solve optimally's own busy state is its
// own).
bool OptimalPlay::OthersBusy() const { return window_.Events().Busy() && !busy_; }

// A board at its goal and a board of the other parity need no search.
bool OptimalPlay::AnswerAtOnce() {
  const TSliderBoard* b = window_.Board();
  if (!b || window_.Closing()) {
    worker_->Stop();
    asked_.reset();
    return true;
  }
  const bool parity = b->GetParity(b->cells) != b->targetparity;
  if (!parity && b->cells != b->target && !BeyondTheOptimalSolver()) return false;
  worker_->Stop();
  asked_.reset();
  counting_.Stop();
  HideBar();
  optimal::Solution s;
  if (parity || b->cells == b->target) {
    s.outcome = parity ? Outcome::kParity : Outcome::kAlreadySolved;
    s.optimal = !parity;
  } else {
    // No optimal search takes the board: the line shows the Manhattan bound, and a hint comes
    // from the weighted search.
    s.outcome = Outcome::kBudget;
    s.lowerbound = optimal::ManhattanBound(optimal::Problem{b->ncols, b->nrows, b->targettype, b->cells});
  }
  known_ = Known{b->cells, s, 0};
  ShowDistance();
  return true;
}

void OptimalPlay::Ask(OptimalRequest::Kind kind) {
  const TSliderBoard* b = window_.Board();
  asked_.reset();
  if (!b || window_.Closing()) {
    worker_->Stop();
    return;
  }
  OptimalRequest r;
  r.kind = kind;
  r.id = ++lastid_;
  r.problem = optimal::Problem{b->ncols, b->nrows, b->targettype, b->cells};
  const std::uint64_t quick = BeyondTheOptimalSolver() ? tuning.weightednodes : tuning.quicknodes;
  const std::uint64_t hintnodes = tuning.nodecap ? std::min(quick, tuning.nodecap) : quick;
  r.maxnodes = kind == OptimalRequest::Kind::Hint ? hintnodes : Budget(state_ == State::Searching);
  r.maxmemory = tuning.databasememory;
  r.cachedir = tuning.cachedir;
  // Solve optimally takes every core; the moves to go and the hints, one.
  r.threads = kind == OptimalRequest::Kind::Solve && state_ == State::Searching ? 0 : 1;
  asked_ = Asked{r.id, kind, r.maxnodes, r.threads, b->cells};
  ++sent_;
  worker_->Submit(std::move(r));
  if (!known_) counting_.Start();
}

// --- what the worker says

void OptimalPlay::TakeAnswer(const OptimalAnswer& a) {
  // An answer to a request that a newer one replaced is for a board that has gone.
  if (window_.Closing() || !asked_ || a.id != asked_->id) return;
  const Asked asked = std::move(*asked_);
  asked_.reset();
  counting_.Stop();
  HideBar();
  if (!a.error.empty()) {
    // A hint's search failing leaves the moves to go as they were counted.
    if (asked.kind != OptimalRequest::Kind::Hint) ShowLine(QStringLiteral("Moves to go: unavailable"));
    const State was = state_;
    if (was == State::Searching) EndSolve();
    else state_ = State::Idle;
    if (was == State::HintWaits || was == State::Hinting || was == State::Searching) tilora::ShowMessage(a.error);
    return;
  }
  if (asked.kind == OptimalRequest::Kind::Hint) {
    if (state_ != State::Hinting) return;
    state_ = State::Idle;
    if (a.hint.outcome == Outcome::kSolved && a.hint.cell >= 0) MoveForHint(a.hint.cell, a.hint.optimal);
    else if (a.hint.outcome == Outcome::kBudget)
      Note("Hint: the search found no way to the goal within " + optimal::GroupDigits(asked.maxnodes) +
           " nodes; no tile moved");
    return;
  }
  known_ = Known{asked.cells, a.solution, asked.maxnodes};
  ShowDistance();
  switch (state_) {
    case State::HintWaits:
      state_ = State::Idle;
      GiveHint();
      return;
    case State::Searching: GoOnSolving(); return;
    default: state_ = State::Idle; return;
  }
}

void OptimalPlay::TakeProgress(unsigned id, const optimal::Progress& p) {
  if (window_.Closing() || !asked_ || id != asked_->id) return;
  if (p.building) {
    // A database read from its file reports no building worth a bar.
    if (p.fraction <= 0) return;
    databasebar->setValue(static_cast<int>(p.fraction * 100));
    databasebar->setToolTip(QStringLiteral("Building the %1 pattern database; it is kept for later runs")
                                .arg(QString::fromStdString(p.database)));
    databasebar->show();
    return;
  }
  HideBar();
  // A long search tells how far it has proved the goal to be: once the line says it is counting,
  // or beyond the bound a quick search on a large board left.
  const bool bounded = known_ && known_->solution.outcome == Outcome::kBudget;
  if ((bounded || (!known_ && !counting_.IsActive())) && p.bound > (bounded ? known_->solution.lowerbound : 0)) {
    ShowLine(QStringLiteral("Moves to go: at least %1…").arg(p.bound));
    shownbound_ = std::max(shownbound_, p.bound);
  }
}

void OptimalPlay::Closing() {
  worker_->Stop();
  builder_->Stop();
  building_.reset();
  asked_.reset();
  counting_.Stop();
  HideBar();
  // A solution being played stops at its next move and ends the solve itself.
  if (state_ == State::Playing) return;
  EndSolve();
  state_ = State::Idle;
}

// --- Hint

void OptimalPlay::Hint() {
  const TSliderBoard* b = window_.Board();
  if (!b || window_.Events().Busy() || Solving()) return;
  if (b->playmode != 0) {
    Note("Hint: hints move tiles in Play mode only");
    return;
  }
  if (known_) {
    GiveHint();
    return;
  }
  if (state_ == State::Hinting) return;
  if (!asked_) Ask();
  state_ = State::HintWaits;
}

void OptimalPlay::GiveHint() {
  const TSliderBoard* b = window_.Board();
  if (!b || !known_) return;
  const optimal::Solution& s = known_->solution;
  switch (s.outcome) {
    case Outcome::kAlreadySolved: Note("Hint: the board is already solved"); return;
    case Outcome::kParity: Note("Hint: parities differ, no solution possible"); return;
    case Outcome::kSolved: {
      if (s.path.empty()) return;
      MoveForHint(Neighbour(b->blankpos, DirectionOf(s.path[0]), b->ncols, b->nrows), true);
      return;
    }
    case Outcome::kBudget:
      // A large board beyond the quick search's reach: a bounded search that need not be optimal.
      state_ = State::Hinting;
      Ask(OptimalRequest::Kind::Hint);
      return;
    case Outcome::kStopped: return;
  }
}

void OptimalPlay::MoveForHint(int cell, bool optimal) {
  const TBoardRecs cells = window_.Board()->cells;
  // As a command: it waits while a tile slides, and is dropped when the board changed meanwhile.
  window_.Command([this, cells, cell, optimal] {
    TSliderBoard* b = window_.Board();
    if (!b || b->cells != cells || Solving()) return;
    if (b->playmode != 0) {
      Note("Hint: hints move tiles in Play mode only");
      return;
    }
    const int tile = moves_.TileAt(cell);
    if (tile != 0 && moves_.Move(tile, MoveOrigin::Hint) && !optimal)
      Note("Hint: not optimal; on large boards it comes from a search within a budget");
  });
}

// --- Solve optimally

void OptimalPlay::SolveOptimally() {
  TSliderBoard* b = window_.Board();
  if (!b || Solving() || busy_) return;
  if (tilora::RefuseOnParity(*b)) return;
  if (BeyondTheOptimalSolver()) {
    tilora::ShowMessage(kBeyondRefusal);
    return;
  }
  b->movecount = 0;
  b->replaystep = 0;
  if (!BeginSolve()) return;
  if (tilora::RefuseSolved(*b)) {
    EndSolve();
    return;
  }
  window_.SaveStart();
  moves_.MarkHelped();
  // The request under way for the line serves, when it had Solve optimally's budget and every
  // core.
  const bool served = asked_ && asked_->kind == OptimalRequest::Kind::Solve && asked_->maxnodes == Budget(true) &&
                      asked_->threads == 0;
  state_ = State::Searching;
  Refresh();
  if (known_) GoOnSolving();
  else if (!served) Ask();
}

void OptimalPlay::GoOnSolving() {
  if (!known_) return;
  const optimal::Solution& s = known_->solution;
  switch (s.outcome) {
    case Outcome::kSolved:
      Q_EMIT solveOptimallyEnded(known_->cells, s);
      Play(s.path, s.Summary());
      return;
    case Outcome::kBudget:
      if (known_->budget < Budget(true)) {
        Ask();  // only the quick search ran out: search on within Solve optimally's budget
        return;
      }
      Q_EMIT solveOptimallyEnded(known_->cells, s);
      EndSolve("Optimal: no solution within " + optimal::GroupDigits(known_->budget) + " nodes (at least " +
               std::to_string(s.lowerbound) + " moves); none played");
      return;
    // The board changed under the search (a setup exchange, the C key).
    case Outcome::kAlreadySolved:
      tilora::ShowMessage(tilora::kSolvedRefusal);
      EndSolve();
      return;
    case Outcome::kParity:
      tilora::ShowMessage(tilora::kParityRefusal);
      EndSolve();
      return;
    case Outcome::kStopped: return;
  }
}

void OptimalPlay::Play(std::string path, std::string summary) {
  TSliderBoard* b = window_.Board();
  if (!b || window_.Closing()) {
    EndSolve();
    return;
  }
  if (state_ != State::Searching || !known_ || known_->cells != b->cells) return;
  // The answer may arrive inside a slide's or a message box's own loop: the solution waits until
  // that has ended.
  if (b->sliding || QThread::currentThread()->loopLevel() > 1) {
    Timer::SingleShot(10, this, [this, path, summary] { Play(path, summary); });
    return;
  }
  state_ = State::Playing;
  b->PlaySolution(path);
  if (window_.Closing()) {
    EndSolve();
    return;
  }
  // Cancel stopped the play; the board stays where it stopped, and Replay has the whole solution.
  if (b->stopplaying) {
    const int made = b->movecount;
    summary += "; cancelled after " + std::to_string(made) + (made == 1 ? " move" : " moves");
  }
  EndSolve(summary);
}

bool OptimalPlay::BeginSolve() {
  // The window's Cancel stops it.
  busy_ = window_.BeginBusy(Work::Search, [this] { CancelClicked(); });
  Refresh();
  return busy_;
}

// Runs however the solve ended, as Solve it's restore does.
void OptimalPlay::EndSolve(const std::string& line) {
  const bool solving = Solving();
  if (solving) state_ = State::Idle;
  if (!busy_) return;
  busy_ = false;
  window_.EndBusy();
  if (!line.empty()) SolveNote(line);
  Refresh();
  // A cancelled search also served the line: it is asked again.
  if (solving && !known_ && !asked_ && !window_.Closing()) Count();
}

void OptimalPlay::CancelClicked() {
  if (state_ == State::Playing) {
    // The play stops at its next move and ends the solve.
    if (TSliderBoard* b = window_.Board()) b->stopplaying = true;
    return;
  }
  if (state_ != State::Searching) return;
  worker_->Stop();
  asked_.reset();
  counting_.Stop();
  HideBar();
  // The line keeps what the stopped search proved, without the mark of a count under way.
  if (known_ && known_->solution.outcome == Outcome::kBudget) {
    known_->solution.lowerbound = std::max(known_->solution.lowerbound, shownbound_);
    ShowDistance();
  }
  EndSolve("Optimal: cancelled; no solution played");
}

// --- what it shows

void OptimalPlay::ShowDistance() {
  const TSliderBoard* b = window_.Board();
  if (!known_ || !b) return;
  const optimal::Solution& s = known_->solution;
  const TBoardRecs cells = b->cells;
  switch (s.outcome) {
    case Outcome::kSolved:
      ShowLine(QStringLiteral("Moves to go: %1").arg(s.path.size()));
      Q_EMIT distanceKnown(cells, static_cast<int>(s.path.size()), s.optimal);
      return;
    case Outcome::kBudget:
      ShowLine(QStringLiteral("Moves to go: at least %1").arg(s.lowerbound));
      Q_EMIT distanceKnown(cells, s.lowerbound, false);
      return;
    case Outcome::kAlreadySolved:
      ShowLine(QStringLiteral("Moves to go: 0"));
      Q_EMIT distanceKnown(cells, 0, true);
      return;
    case Outcome::kParity: ShowLine(QStringLiteral("Moves to go: no solution")); return;
    case Outcome::kStopped: return;
  }
}

void OptimalPlay::ShowLine(const QString& text) {
  if (movestogo->text() == text) return;
  movestogo->setText(text);
  movestogo->setAccessibleName(text);
}

void OptimalPlay::HideBar() { databasebar->hide(); }

void OptimalPlay::Note(const std::string& line) {
  if (window_.Closing() || line.empty()) return;
  // The same note twice in a row (hint after hint on a large board) is written once.
  const int lines = window_.MemoLineCount();
  if (lines > 0 && window_.MemoLine(lines - 1) == line) return;
  window_.MemoAdd(line);
}

// The statistics block in the memo belongs to Solve it's search (or shows a board that has not
// searched): Solve optimally's line takes its place rather than standing under figures of
// another search.
void OptimalPlay::SolveNote(const std::string& line) {
  if (window_.Closing()) return;
  if (window_.MemoLineCount() > 0 && window_.MemoLine(0) == "Statistics:") window_.MemoClear();
  Note(line);
}

void OptimalPlay::Refresh() {
  const TSliderBoard* b = window_.Board();
  PlayEvents& e = window_.Events();
  hintbutton->setEnabled(b && !e.Busy() && !Solving() && b->playmode == 0 && window_.ChosenPlayMode() == 0);
  solvebutton->setEnabled(b && !e.Busy(Work::Search));
  ShowStrong();
}

void OptimalPlay::BuildStrong() {
  const TSliderBoard* b = window_.Board();
  if (!b || building_ || window_.Closing()) return;
  optimal::Options o;
  o.cachedir = tuning.cachedir;
  const optimal::StrongTable t = optimal::StrongTableFor(b->ncols, b->nrows, b->targettype, o);
  if (!t.exists || t.ready) return;
  OptimalRequest r;
  r.kind = OptimalRequest::Kind::Build;
  r.id = ++lastid_;
  r.problem = optimal::Problem{b->ncols, b->nrows, b->targettype, b->cells};
  r.cachedir = tuning.cachedir;
  building_ = Building{b->ncols, b->nrows, b->targettype, t.database, 0};
  builder_->Submit(std::move(r));
  ShowStrong();
}

void OptimalPlay::TakeBuilt(const OptimalAnswer& a) {
  if (window_.Closing() || !building_) return;
  building_.reset();
  ShowStrong();
  if (!a.error.empty()) {
    tilora::ShowMessage(a.error);
    return;
  }
  const optimal::DatabaseReport& r = a.report;
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.1f", r.seconds);
  switch (r.how) {
    case optimal::DatabaseReport::How::kBuilt:
      Note("Strong table: " + r.database + " built in " + secs + " s" +
           (r.file.empty() ? ", kept in memory for this run" : ", kept for later runs"));
      return;
    case optimal::DatabaseReport::How::kLoaded:
    case optimal::DatabaseReport::How::kInMemory: Note("Strong table: " + r.database + " is ready"); return;
    default: return;
  }
}

void OptimalPlay::TakeBuildProgress(const optimal::Progress& p) {
  if (window_.Closing() || !building_ || !p.building) return;
  building_->percent = std::clamp(static_cast<int>(p.fraction * 100), building_->percent, 100);
  ShowStrong();
}

namespace {

QString Size(std::size_t bytes) {
  const double mib = static_cast<double>(bytes) / (1 << 20);
  return mib < 100 ? QStringLiteral("%1 MiB").arg(mib, 0, 'f', 1) : QStringLiteral("%1 MiB").arg(static_cast<int>(mib + 0.5));
}

QString About(double seconds) {
  if (seconds < 90) return QStringLiteral("%1 s").arg(std::max(1, static_cast<int>(seconds + 0.5)));
  return QStringLiteral("%1 min").arg(static_cast<int>(seconds / 60 + 0.5));
}

}  // namespace

void OptimalPlay::ShowStrong() {
  const TSliderBoard* b = window_.Board();
  optimal::Options o;
  o.cachedir = tuning.cachedir;
  const optimal::StrongTable t = b ? optimal::StrongTableFor(b->ncols, b->nrows, b->targettype, o) : optimal::StrongTable{};
  if (!t.exists) {
    strongbutton->hide();
    return;
  }
  const QString name = QString::fromStdString(t.database);
  const bool mine = building_ && building_->ncols == b->ncols && building_->nrows == b->nrows && building_->targettype == b->targettype;
  QString text, tip;
  if (mine) {
    text = QStringLiteral("Strong table: %1%").arg(building_->percent);
    tip = QStringLiteral("Building the %1 pattern database; it is kept for later runs").arg(name);
  } else if (t.ready) {
    text = QStringLiteral("Strong table: ready");
    tip = QStringLiteral("The %1 pattern database is there: Solve optimally, the moves to go and Hint use it").arg(name);
  } else {
    text = QStringLiteral("Strong table: %1, %2").arg(Size(t.bytes), About(t.buildseconds));
    tip = QStringLiteral("Build the %1 pattern database once, for optimal answers with far fewer nodes: %2 on disk, "
                         "about %3 of memory and %4 on this computer's cores while it is built")
              .arg(name, Size(t.bytes), Size(t.buildbytes), About(t.buildseconds));
    if (building_) tip += QStringLiteral(" (once the %1 one is built)").arg(QString::fromStdString(building_->database));
  }
  if (strongbutton->text() != text) strongbutton->setText(text);
  strongbutton->setToolTip(tip);
  strongbutton->setAccessibleName(text);
  strongbutton->setEnabled(!building_ && !t.ready && !window_.Closing());
  strongbutton->show();
}

}  // namespace tilora::ui
