// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver's states, on a window of the test's own (no TForm1) and on the test's clock,
// which holds the worker until the test delivers: a new position is asked for, its answer taken;
// an answer for a board that has changed since is dropped; a move along the solution known needs
// no request (the rest of it serves), a move off it asks again; while other work holds the board
// (Solve it's search and solution, a replay step, a scramble) nothing is asked, and the board it
// leaves is asked for once it ends; a hint clicked meanwhile waits for the answer; Solve optimally
// plays the solution known without asking again, and Cancel stops its play.
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

#include "ManualClock.h"
#include "PlayWindowDouble.h"
#include "UiTestPlatform.h"
#include "optimal/Optimal.h"
#include "ui/optimal/OptimalPlay.h"
#include "ui/play/PlayerMoves.h"

using State = tilora::ui::OptimalPlay::State;
using tilora::TBoardRecs;
using tilora::ui::MoveOrigin;
using tilora::ui::PositionChange;
using tilora::ui::Work;

namespace {

// 3X3 Standard: two moves from the goal (the blank right, and right again), and the farthest
// position, 31 moves away.
const TBoardRecs kTwoAway{1, 2, 3, 4, 5, 6, 0, 7, 8};
const TBoardRecs kFar{8, 6, 7, 2, 5, 4, 3, 0, 1};

const char* Name(State s) {
  switch (s) {
    case State::Idle: return "Idle";
    case State::Held: return "Held";
    case State::Counting: return "Counting";
    case State::HintWaits: return "HintWaits";
    case State::Hinting: return "Hinting";
    case State::Searching: return "Searching";
    case State::Playing: return "Playing";
  }
  return "?";
}

}  // namespace

class OptimalStatesTest : public QObject {
  Q_OBJECT
  // Made in this order, and dropped the other way round.
  std::unique_ptr<ManualClock> clock;
  std::unique_ptr<UiTestPlatform> platform;
  std::unique_ptr<PlayWindowDouble> window;
  std::unique_ptr<tilora::ui::PlayerMoves> moves;
  std::unique_ptr<tilora::ui::OptimalPlay> opt;

  TSliderBoard* Board() const { return window->board; }
  static QString ToGo(int n) { return QStringLiteral("Moves to go: %1").arg(n); }
  // The length of a shortest solution of the board as it is.
  int Length() const {
    const TSliderBoard* b = Board();
    return static_cast<int>(tilora::optimal::SolveOptimal({b->ncols, b->nrows, b->targettype, b->cells}).path.size());
  }
  // A new position as a whole, as a pasted layout gives it.
  void Place(const TBoardRecs& cells) const {
    Board()->SetLayout(cells);
    window->events.Replaced(PositionChange::Pasted);
  }
  // A move of the tile on that cell: the player's, or one of work that holds the board.
  void Move(int cell) const { moves->Move(Board()->cells[static_cast<std::size_t>(cell)], MoveOrigin::Key); }
  void WorkMove(int cell) const { Board()->MoveTile(cell); }
  void After(int ms) const {
    clock->Pass(ms);
    clock->FireDue();
  }

 private Q_SLOTS:
  void init() {
    clock = std::make_unique<ManualClock>();
    platform = std::make_unique<UiTestPlatform>();
    platform->manual = clock.get();
    window = std::make_unique<PlayWindowDouble>(1);
    moves = std::make_unique<tilora::ui::PlayerMoves>(*window);
    moves->Attach(*Board());
    Board()->BeginFast();  // moves without slides: nothing else runs in the middle of one
    opt = std::make_unique<tilora::ui::OptimalPlay>(*window, *moves);
  }
  void cleanup() {
    opt.reset();
    moves.reset();
    window.reset();
    platform.reset();
    clock.reset();
  }

  void stateTable() {
    // What each step leaves: the state, the requests sent so far, the line (empty: as the step
    // before left it).
    struct Step {
      const char* what;
      std::function<void()> act;
      State state;
      unsigned requests;
      std::function<QString()> line;
    };
    QString shown;
    const auto same = [&shown] { return shown; };
    const auto length = [this] { return ToGo(Length()); };
    const Step steps[] = {
        {"a new position is asked for", [&] { Place(kTwoAway); }, State::Counting, 1, same},
        {"its answer", [&] { opt->Deliver(); }, State::Idle, 1, [] { return ToGo(2); }},
        {"a move along the solution: its rest serves", [&] { Move(7); }, State::Idle, 1, [] { return ToGo(1); }},
        {"a move off it asks again", [&] { Move(4); }, State::Counting, 2, same},
        {"and takes the answer", [&] { opt->Deliver(); }, State::Idle, 2, length},
        // A stale answer: computed for the far board, handed over once the board changed.
        {"the far board is asked for", [&] { Place(kFar); }, State::Counting, 3, same},
        {"its answer is computed", [&] { opt->Compute(); }, State::Counting, 3, same},
        {"the board changes before it is taken", [&] { Place(kTwoAway); }, State::Counting, 4, same},
        {"the far board's answer is dropped", [&] { opt->HandOver(); }, State::Counting, 4, same},
        {"the answer for the board as it is", [&] { opt->Deliver(); }, State::Idle, 4, [] { return ToGo(2); }},
        // Solve it: its search and its solution hold the board.
        {"Solve it's search begins", [&] { window->BeginBusy(Work::Search, {}); }, State::Idle, 4, same},
        {"its solution moves off the known path", [&] { WorkMove(3); }, State::Held, 4, same},
        {"and on; the line waits a moment", [&] { WorkMove(0); After(150); }, State::Held, 4,
         [] { return QStringLiteral("Moves to go: counting…"); }},
        {"it ends: one request", [&] { window->EndBusy(); }, State::Counting, 5, same},
        {"its answer", [&] { opt->Deliver(); }, State::Idle, 5, length},
        // A replay step and a scramble likewise.
        {"a replay step returns to the start", [&] { window->events.SetBusy(Work::Replay, true); Place(kTwoAway); },
         State::Held, 5, same},
        {"the step ends", [&] { window->events.SetBusy(Work::Replay, false); }, State::Counting, 6, same},
        {"a scramble", [&] { window->events.SetBusy(Work::Scramble, true); Place(kFar); }, State::Held, 6, same},
        {"the scramble ends", [&] { window->events.SetBusy(Work::Scramble, false); }, State::Counting, 7, same},
        // A board at its goal needs no search, held or not.
        {"work reaches the goal", [&] { window->events.SetBusy(Work::Replay, true); Place(Board()->target); },
         State::Idle, 7, [] { return ToGo(0); }},
        {"and ends", [&] { window->events.SetBusy(Work::Replay, false); }, State::Idle, 7, same},
        // A hint clicked before the answer waits for it, and follows the solution.
        {"a new position", [&] { Place(kTwoAway); }, State::Counting, 8, same},
        {"a hint waits for its answer", [&] { opt->Hint(); }, State::HintWaits, 8, same},
        {"the answer moves the hint's tile", [&] { opt->Deliver(); }, State::Idle, 8, [] { return ToGo(1); }},
        // Solve optimally plays what is known; Cancel stops its play after a move.
        {"back two moves", [&] { Place(kTwoAway); opt->Deliver(); }, State::Idle, 9, [] { return ToGo(2); }},
        {"Solve optimally plays the solution known", [&] { opt->SolveOptimally(); }, State::Idle, 9,
         [] { return ToGo(0); }},
        {"the far board again", [&] { Place(kFar); opt->Deliver(); }, State::Idle, 10, [] { return ToGo(31); }},
        {"Cancel after the first move of its play", [&] {
           QObject::connect(&window->events, &tilora::ui::PlayEvents::tileMoved, opt.get(), [this] {
             if (opt->Current() == State::Playing) window->Cancel();
           });
           opt->SolveOptimally();
         },
         State::Idle, 10, [] { return ToGo(30); }},
    };
    for (const Step& s : steps) {
      s.act();
      QCOMPARE(window->errors, std::vector<std::string>{});
      shown = s.line();
      QVERIFY2(opt->Current() == s.state,
               qPrintable(QStringLiteral("%1: %2, not %3").arg(s.what, Name(opt->Current()), Name(s.state))));
      QVERIFY2(opt->RequestsSent() == s.requests,
               qPrintable(QStringLiteral("%1: %2 requests, not %3").arg(s.what).arg(opt->RequestsSent()).arg(s.requests)));
      QVERIFY2(opt->movestogo->text() == shown,
               qPrintable(QStringLiteral("%1: \"%2\", not \"%3\"").arg(s.what, opt->movestogo->text(), shown)));
    }
    // The played solutions: at the goal; then stopped after its first move, with Replay's path whole.
    QCOMPARE(Board()->movecount, 1);
    QCOMPARE(Board()->solutionpath.size(), std::size_t{32});
    QCOMPARE(window->memo.back().rfind("Optimal: 31 moves, ", 0), std::size_t{0});
    QVERIFY(QString::fromStdString(window->memo.back()).endsWith(QStringLiteral("; cancelled after 1 move")));
    QVERIFY(!window->busy);
    QVERIFY(platform->messages.empty());
  }
};

QTEST_MAIN(OptimalStatesTest)
#include "test_optimal_states.moc"
