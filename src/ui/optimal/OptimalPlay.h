// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver in the window: the line "Moves to go: N", the Hint button, Solve optimally
// and the progress bar of a database built the first time.
//
// Every change of the board (a move, a new position, size or goal) asks the worker thread for an
// optimal solution of the board as it is now; its length is the moves to go, its first move the
// hint, and Solve optimally plays it. A move along the solution known needs no new one: the rest
// of it is the solution of the board it leaves. An answer that comes after the board has changed
// again is dropped. While other work holds the board (Solve it's search and its solution, a
// replay step, a scramble) nothing is asked; the board as that work leaves it is. Where an exact
// answer can take hours (large boards: 5X5, 6X4, 5X4, 2X8... optimal::ExactTakesLong) the line shows a lower
// bound, "at least N", when the quick search runs out of nodes; a hint then comes from a bounded
// search that need not be optimal, and Solve optimally searches on within a larger node budget.
// Boards of more than 25 cells have no optimal answers: the line shows their Manhattan bound,
// "at least N", a hint comes from the weighted search within a node budget (not optimal), and
// Solve optimally refuses them with one message and changes nothing.
//
// Solve optimally holds the window as Solve it does, and Cancel stops it, while it searches and
// while it plays; it plays the solution found as Solve it plays its own (so Replay replays it),
// writes one line to the memo and marks the game helped. The board is its own meanwhile: a
// player's move waits. Its search runs on every core, a little below the window's priority; the
// moves to go and the hints search on one.
//
// The strong table button, on the boards that have a strong database (4X3, 4X4, 5X5), says what
// building it costs, builds it on a worker of its own (the board may change meanwhile), shows
// how far it has got, and says "ready" once the database is there; from then on every answer
// uses it. One is built at a time.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "optimal/LargeBoards.h"
#include "optimal/Optimal.h"
#include "ui/app/Timer.h"
#include "ui/optimal/OptimalWorker.h"
#include "ui/play/PlayEvents.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tilora::ui {

class PlayWindow;
class PlayerMoves;

class OptimalPlay : public QObject {
  Q_OBJECT

 public:
  OptimalPlay(PlayWindow& window, PlayerMoves& moves);
  ~OptimalPlay() override;

  // How hard the window's requests may work.
  struct Tuning {
    // Bytes the pattern databases may take; 0: each board's default database. The environment
    // variable TILORA_DATABASE_MB sets it at start.
    std::size_t databasememory = 0;
    // Nodes for the moves to go and a hint on large boards (optimal::ExactTakesLong), and for
    // Solve optimally there.
    std::uint64_t quicknodes = optimal::kQuickNodes;
    std::uint64_t solvenodes = 300'000'000;
    // Expansions of the weighted search for a hint on boards beyond the optimal solver.
    std::uint64_t weightednodes = optimal::kWeightedHintNodes;
    // A node budget for every request, on every board; 0: none. A test that waits for each answer
    // sets one, so that no answer takes long (with small databases a hard 4X4 board can take
    // minutes).
    std::uint64_t nodecap = 0;
    // Where database files are kept; unset: the user's cache folder.
    std::optional<std::string> cachedir;
  };
  Tuning tuning;

  enum class State {
    Idle,       // the answer for the board as it is is known, or none can be had: nothing asked
    Held,       // the board changed while other work holds it: asked when that work ends
    Counting,   // asked for the board as it is
    HintWaits,  // asked, and a hint clicked meanwhile takes the answer's first move
    Hinting,    // asked for a hint from a bounded search (a large board beyond the count's budget)
    Searching,  // Solve optimally: asked for its solution, or about to play the one known
    Playing,    // Solve optimally plays its solution
  };
  State Current() const { return state_; }
  // Requests sent to the worker so far.
  unsigned RequestsSent() const { return sent_; }

  // The commands the buttons run (through the window's command queue).
  void Hint();
  void SolveOptimally();

  // Solve optimally is under way: searching or playing its solution.
  bool Solving() const { return state_ == State::Searching || state_ == State::Playing; }
  // The answer for the board as it is has come (or was not needed): no request is under way or
  // waiting to be sent.
  bool Answered() const { return !asked_ && state_ != State::Held; }
  // The threads the request under way searches on: 0 for every core, 1; -1 when none is.
  int SearchThreads() const { return asked_ ? asked_->threads : -1; }
  // On a test's clock that holds workers (nothing of these otherwise: answers come by themselves):
  // Compute runs the request waiting to its end, HandOver hands over everything the worker said
  // meanwhile, Deliver does both.
  void Compute();
  void HandOver();
  void Deliver();

  // Solve optimally's one message on boards beyond the optimal solver.
  static constexpr const char* kBeyondRefusal =
      "Solve optimally takes boards of up to 25 cells; Solve it finds a solution for this one";

  QLabel* movestogo = nullptr;
  QPushButton* hintbutton = nullptr;
  QPushButton* solvebutton = nullptr;
  QProgressBar* databasebar = nullptr;
  QPushButton* strongbutton = nullptr;

 Q_SIGNALS:
  // The moves to go of the board as it is (`cells`): its optimal length, or a lower bound of it
  // when !exact (a large board beyond the count's budget). Not for a board that cannot be solved.
  void distanceKnown(const tilora::TBoardRecs& cells, int moves, bool exact);
  // Solve optimally's search ended for the board `cells` with that solution (solved, or out of
  // its node budget), before any of it is played.
  void solveOptimallyEnded(const tilora::TBoardRecs& cells, const tilora::optimal::Solution& solution);

 private:
  // The request under way, for the board `cells`.
  struct Asked {
    unsigned id = 0;
    OptimalRequest::Kind kind = OptimalRequest::Kind::Solve;
    std::uint64_t maxnodes = 0;
    int threads = 1;
    TBoardRecs cells;
  };
  // The strong database being built, and how far it has got.
  struct Building {
    int ncols = 0, nrows = 0, targettype = 0;
    std::string database;
    int percent = 0;
  };
  // The answer for the board `cells`, and the node budget it had.
  struct Known {
    TBoardRecs cells;
    optimal::Solution solution;
    std::uint64_t budget = 0;
  };

  void Moved(int fromcell, int tocell);
  void Changed();
  void BusyChanged();
  void Count();
  bool OthersBusy() const;
  bool AnswerAtOnce();
  void Ask(OptimalRequest::Kind kind = OptimalRequest::Kind::Solve);
  bool AlongTheKnownPath(int fromcell, int tocell) const;
  void TakeTheTail();
  std::uint64_t Budget(bool solving) const;
  void TakeAnswer(const OptimalAnswer& answer);
  void TakeProgress(unsigned id, const optimal::Progress& progress);
  void Closing();

  void GiveHint();
  void MoveForHint(int cell, bool optimal);
  void GoOnSolving();
  // Takes copies: the play changes the answer they come from.
  void Play(std::string path, std::string summary);
  // False when other work holds the window.
  bool BeginSolve();
  void EndSolve(const std::string& line = {});
  void CancelClicked();

  void BuildStrong();
  void TakeBuilt(const OptimalAnswer& answer);
  void TakeBuildProgress(const optimal::Progress& progress);
  void ShowStrong();

  void ShowDistance();
  void ShowLine(const QString& text);
  void HideBar();
  void Note(const std::string& line);
  void SolveNote(const std::string& line);
  void Refresh();
  bool SearchesLong() const;
  bool BeyondTheOptimalSolver() const;

  PlayWindow& window_;
  PlayerMoves& moves_;
  std::unique_ptr<OptimalWorker> worker_;
  std::unique_ptr<OptimalWorker> builder_;  // the strong databases'
  std::optional<Building> building_;
  bool held_ = false;
  std::mutex inboxlock_;
  std::vector<std::function<void()>> inbox_;
  State state_ = State::Idle;
  unsigned lastid_ = 0;
  unsigned sent_ = 0;
  std::optional<Asked> asked_;
  std::optional<Known> known_;
  // The highest bound a search under way has shown ("at least N…") for the board as it is.
  int shownbound_ = 0;
  // Solve optimally holds the window busy.
  bool busy_ = false;
  // Shows "counting" only when an answer takes a moment, so quick answers do not flicker.
  Timer counting_;
};

}  // namespace tilora::ui
