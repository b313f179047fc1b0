// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells the features built around the board: a tile moved, the position was
// replaced as a whole, a long piece of work (search, replay, scramble) started or ended, the
// solver helped with the game, another play mode was chosen. The window owns one PlayEvents;
// listeners connect to its signals and never need to look inside the window's handlers.
#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "board/SliderCore.h"

namespace tilora {
class TSearch;
}

namespace tilora::ui {

// Who made a move.
enum class MoveOrigin {
  Click,     // a click on a tile
  Key,       // an arrow key on the board
  Hint,      // the hint of a solver
  Undo,      // the undo of a player's move
  Redo,      // the redo of an undone move
  Solution,  // the search playing the solution it found
  Replay,    // a step of the one-move-per-click replay
};

// A move of the player's own (the undo history and the records count these).
constexpr bool ByPlayer(MoveOrigin o) {
  return o == MoveOrigin::Click || o == MoveOrigin::Key || o == MoveOrigin::Hint || o == MoveOrigin::Undo ||
         o == MoveOrigin::Redo;
}

// Why the position was replaced as a whole.
enum class PositionChange {
  Scramble,
  Reset,
  BackToStart,
  SetupExchange,  // a drag and drop in setup mode
  CheatExchange,  // the C key
  NewSize,        // a new board was built (also the first one)
  NewGoal,
  Pasted,         // a layout taken from text
  Shuffle,        // a uniformly random position of the size and goal
};

// How a Solve it ended, as the window saw it.
enum class SolveEnd {
  Solved,         // the search found a solution (its play may have been cancelled)
  AlreadySolved,  // the board was at its goal: nothing searched
  Cancelled,      // Cancel stopped the search
  NodeBudget,     // the board's expansion budget ran out
  MemoryBudget,   // the search needed more memory than the board's budget
  Exhausted,      // the search ended without a solution
};

// A finished Solve it: the board it searched from (its cells, size, goal, weight and switches
// as they were), how it ended and its wall time. The board's stats hold the figures.
struct SolveRun {
  TBoardRecs start;
  std::int32_t ncols = 0, nrows = 0, targettype = 0, weight = 0;
  bool uselinear = false, uselastmoves = false, usecorner = false;
  SolveEnd end = SolveEnd::Exhausted;
  double seconds = 0;
};

// Long work that moves tiles or lets events run meanwhile.
enum class Work {
  Search,    // Solve it or Solve optimally: the search and the playing of its solution
  Replay,    // one step of a replay (its first also returns to the starting position)
  Scramble,
};

class PlayEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Some work is under way.
  bool Busy() const { return underway_ != 0; }
  bool Busy(Work w) const { return (underway_ & Bit(w)) != 0; }

  // Called by the window where these things happen.
  void Moved(int tile, int fromcell, int tocell, MoveOrigin origin) {
    Q_EMIT tileMoved(tile, fromcell, tocell, origin);
  }
  void Replaced(PositionChange why) { Q_EMIT positionReplaced(why); }
  void SetBusy(Work w, bool underway);
  void Helped() { Q_EMIT gameHelped(); }
  void PlayModeChosen() { Q_EMIT playModeChosen(); }
  void Message(const std::string& text) { Q_EMIT messageShown(QString::fromStdString(text)); }
  void Closed() { Q_EMIT windowClosing(); }
  void SearchReported(const TSearch& search) { Q_EMIT searchReported(&search); }
  void SolveItEnded(const SolveRun& run) { Q_EMIT solveItEnded(run); }

 Q_SIGNALS:
  // A tile slid from fromcell into tocell; the board's cells, blankpos and movecount show it.
  void tileMoved(int tile, int fromcell, int tocell, tilora::ui::MoveOrigin origin);
  void positionReplaced(tilora::ui::PositionChange why);
  void busyChanged(tilora::ui::Work work, bool underway);
  // The solver helped with the game under way (a hint, an optimal solve): it makes no record.
  void gameHelped();
  // The play mode control shows another item (the board takes it when the choice's command runs).
  void playModeChosen();
  // A modal message is about to be shown (or recorded, in tests).
  void messageShown(const QString& text);
  // The window is closing: work under way is to stop, nothing more is to be shown.
  void windowClosing();
  // Solve it's search made a progress report (every 1024 expansions, and at its goal); the
  // search is valid only during the call.
  void searchReported(const tilora::TSearch* search);
  // Solve it ended (not for a parity refusal, which searches nothing).
  void solveItEnded(const tilora::ui::SolveRun& run);

 private:
  static unsigned Bit(Work w) { return 1u << static_cast<unsigned>(w); }
  unsigned underway_ = 0;
};

// A flag of the window that says some work is under way; setting and clearing it tells the
// window's PlayEvents. Reads as a bool.
class BusyFlag {
 public:
  BusyFlag(PlayEvents& events, Work work) : events_(events), work_(work) {}
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
  BusyFlag& operator=(bool underway) {
    if (underway != on_) {
      on_ = underway;
      events_.SetBusy(work_, underway);
    }
    return *this;
  }
  explicit operator bool() const { return on_; }

 private:
  PlayEvents& events_;
  Work work_;
  bool on_ = false;
};

}  // namespace tilora::ui
