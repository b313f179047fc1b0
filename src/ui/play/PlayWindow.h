// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the features around the board see it: the board and what happens to it, the
// way a handler or a command runs, the memo, the window held busy by long work, a new size, and
// room on the pages for controls of their own. TForm1 is one; a test's small window is another.
// A feature takes a PlayWindow and never the window's own controls.
#pragma once

#include <QString>
#include <functional>

#include "board/SliderCore.h"
#include "ui/play/PlayEvents.h"

class QSize;
class QTabWidget;
class QWidget;
class TSliderBoard;

namespace tilora::ui {

// The memo's lines in and out and SaveStart come from the board's own view of the window.
class PlayWindow : public BoardHost {
 public:
  // --- the board
  // The one board in use, or none. A change of size replaces it; Events() then reports
  // PositionChange::NewSize.
  virtual TSliderBoard* Board() const = 0;
  virtual PlayEvents& Events() = 0;
  // The starting position that Back to starting position and Replay return to; SaveStart makes
  // the board's cells the new one.
  virtual const TBoardRecs& StartCells() const = 0;
  // The item the play mode control shows (Events() reports each change): the board takes it
  // when the control's command runs.
  virtual int ChosenPlayMode() const = 0;
  // The number of random moves a scramble makes.
  virtual int ScrambleMoves() const = 0;
  // The weight box's text, as Solve it reads it.
  virtual QString TypedWeight() const { return QStringLiteral("5"); }

  // --- handlers
  // Runs a handler; an error that escapes it is shown as a message and the program carries on.
  virtual void Guard(const std::function<void()>& handler) = 0;
  // A handler that changes the board: it waits while a tile slides or work is under way, and
  // then runs in its turn.
  virtual void Command(const std::function<void()>& handler) = 0;
  // A tile slides, or work that moves tiles is under way.
  virtual bool MovesUnderWay() const = 0;
  // The window has been closed: nothing is to run or be shown any more.
  virtual bool Closing() const = 0;

  // --- long work that holds the window (a solve, a sweep): one at a time
  // The busy cursor shows, Cancel shows and runs `cancel`, Replay hides, the options and Solve
  // it are greyed, and Events() reports the work under way. False, and nothing changes, while
  // other work holds the window.
  virtual bool BeginBusy(Work work, std::function<void()> cancel) = 0;
  // Everything as it was before BeginBusy, with Replay shown.
  virtual void EndBusy() = 0;

  // --- the position as a whole
  // A new board of that size (an item of the size list), as a click on the item makes it.
  virtual void SelectSize(int index) = 0;
  // A new board of any playable size (2 to 10 columns and rows): the size list shows it when it
  // is one of its items and shows none otherwise. Nothing for a size that is not playable.
  virtual void SelectBoardSize(int cols, int rows) = 0;
  // That goal pattern on the board, as a click on its item gives it.
  virtual void SelectGoal(int index) = 0;
  // The statistics block in the memo, as a scramble leaves it.
  virtual void ShowStatistics() = 0;
  // A drag left open on the board ends, its tile back where the drag began.
  virtual void EndBoardDrag() = 0;
  // The move counter shows the board's.
  virtual void ShowMoveCount() = 0;
  // Replay is hidden: it belonged to another position.
  virtual void HideReplay() = 0;
  // The board's position begins a game `moves` moves in: a replay under way ends, the last
  // solve's Replay goes (its solution belongs to another position), the board takes the chosen
  // play mode and the move counter shows `moves`.
  void BeginGameHere(int moves);

  // --- the pages
  // The Play tab, where added controls stand at their places (PlayTabPlaces.h).
  virtual QWidget* PlayPage() const = 0;
  // A page of its own after the others, with that caption on its tab.
  virtual QWidget* AddPage(const QString& caption) = 0;
  // The window's page control; its window is the window.
  virtual QTabWidget* Pages() const = 0;
  // The panel the board takes its place, width, colour and font from (never shown).
  virtual QWidget* BoardTemplate() const = 0;
  // The least size of the pages: a window smaller than that scrolls them.
  virtual void SetLeastPages(const QSize& least) = 0;
};

}  // namespace tilora::ui
