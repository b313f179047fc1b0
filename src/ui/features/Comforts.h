// SPDX-License-Identifier: GPL-3.0-or-later
// The features around the board that make playing comfortable, and the optimal solver's
// controls: they listen to the window's PlayEvents and act on the board through the window's
// PlayWindow. One object owns them all and attaches them to every new board.
#pragma once

#include <QObject>
#include <memory>

#include "ui/features/BoardAccess.h"
#include "ui/features/BoardChoice.h"
#include "ui/features/BoardScaling.h"
#include "ui/features/GameKeeper.h"
#include "ui/features/GameLog.h"
#include "ui/features/GameTimer.h"
#include "ui/features/HistoryView.h"
#include "ui/features/KeyboardPlay.h"
#include "ui/features/LayoutTransfer.h"
#include "ui/features/LineMoveSwitch.h"
#include "ui/features/PictureTiles.h"
#include "ui/features/UndoControls.h"
#include "ui/lab/LabTab.h"
#include "ui/optimal/OptimalPlay.h"
#include "ui/play/PlayEvents.h"
#include "ui/play/PlayerMoves.h"

class QSettings;

namespace tilora::ui {

class PlayWindow;

class Comforts : public QObject {
  Q_OBJECT

 public:
  explicit Comforts(PlayWindow& window);
  ~Comforts() override;

  // The entry point of every player's move.
  PlayerMoves moves;
  std::unique_ptr<UndoControls> undo;
  std::unique_ptr<KeyboardPlay> keyboard;
  std::unique_ptr<LayoutTransfer> layouts;
  std::unique_ptr<GameTimer> timer;
  std::unique_ptr<BoardScaling> scaling;
  std::unique_ptr<BoardAccess> access;
  // Custom size and Shuffle; whole-line moves; picture tiles.
  std::unique_ptr<BoardChoice> choice;
  std::unique_ptr<LineMoveSwitch> lines;
  std::unique_ptr<PictureTiles> pictures;
  // The game under way as the files keep it, and the history of finished games.
  std::unique_ptr<GameLog> log;
  std::unique_ptr<HistoryView> history;
  // The game kept over a restart.
  std::unique_ptr<GameKeeper> keeper;
  // Moves to go, Hint, Solve optimally; last, so it goes first and its worker ends before the rest.
  std::unique_ptr<OptimalPlay> optimal;
  // The Lab tab; after the optimal solver, so it goes before it and hears of its solves.
  std::unique_ptr<LabTab> lab;

  // The features' own settings between runs.
  void Restore(QSettings& settings);
  void Store(QSettings& settings);

 private:
  void PositionReplaced(PositionChange why);
  void AttachBoard(TSliderBoard& board);

  PlayWindow& window_;
};

}  // namespace tilora::ui
