// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the player's moves: the Undo and Redo buttons, Ctrl+Z, Ctrl+Shift+Z and
// Ctrl+Y, and the history behind them. Clicks, arrow keys and hints are recorded; anything that
// replaces the position, a solve and a replay clear the history. Nothing happens during a
// search, a slide, a replay or a solution being played; the buttons are enabled only while
// there is something to undo or redo and no work is under way.
#pragma once

#include <QObject>

#include "play/UndoHistory.h"
#include "ui/play/PlayEvents.h"

class QAction;
class QPushButton;

namespace tilora::ui {

class PlayWindow;
class PlayerMoves;

class UndoControls : public QObject {
  Q_OBJECT

 public:
  UndoControls(PlayWindow& window, PlayerMoves& moves);

  // True when a tile slid back (or forward again).
  bool Undo();
  bool Redo();
  const UndoHistory& History() const { return history_; }
  // Takes back the undo and redo steps of a game kept over a restart.
  void Resume(const std::vector<CellMove>& undo, const std::vector<CellMove>& redo) {
    history_.Restore(undo, redo);
    Refresh();
  }

  QPushButton* undobutton = nullptr;
  QPushButton* redobutton = nullptr;
  QAction* undoaction = nullptr;
  QAction* redoaction = nullptr;

 private:
  bool Step(bool undo);
  bool CanStep() const;
  void Clear();
  void Refresh();

  PlayWindow& window_;
  PlayerMoves& moves_;
  UndoHistory history_;
  // Counts the clears, so a step that outlived one does not touch the new history.
  unsigned generation_ = 0;
};

}  // namespace tilora::ui
