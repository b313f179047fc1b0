// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/Comforts.h"

#include <QSettings>

#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

// moves is declared before window_ and so is initialized first; it must take the constructor's
// parameter, as the member reference is not bound yet.
Comforts::Comforts(PlayWindow& window) : moves(window), window_(window) {
  // Connected before any feature's own handlers, so a new board is attached before they hear of it.
  QObject::connect(&window_.Events(), &PlayEvents::positionReplaced, this,
                   [this](PositionChange why) { PositionReplaced(why); });
  undo = std::make_unique<UndoControls>(window_, moves);
  keyboard = std::make_unique<KeyboardPlay>(window_, moves);
  layouts = std::make_unique<LayoutTransfer>(window_);
  timer = std::make_unique<GameTimer>(window_);
  scaling = std::make_unique<BoardScaling>(window_);
  access = std::make_unique<BoardAccess>(window_);
  choice = std::make_unique<BoardChoice>(window_);
  lines = std::make_unique<LineMoveSwitch>(window_, moves);
  pictures = std::make_unique<PictureTiles>(window_);
  // From here on the order matters: the log needs the timer, the history needs the log, and the
  // keeper needs timer, undo and log. Each is dereferenced at once, so it must exist already.
  log = std::make_unique<GameLog>(window_, *timer, GameLog::DefaultPath());
  history = std::make_unique<HistoryView>(window_, *log);
  keeper = std::make_unique<GameKeeper>(window_, *timer, *undo, *log);
  optimal = std::make_unique<OptimalPlay>(window_, moves);
  // The moves to go tell the records how far each game's start was from the goal.
  QObject::connect(optimal.get(), &OptimalPlay::distanceKnown, timer.get(), &GameTimer::DistanceKnown);
  OptimalLengths::Tuning lengths;
  // The lab's lengths use the same memory setting and cache directory as the optimal solver, so
  // they are read after it is made.
  lengths.databasememory = optimal->tuning.databasememory;
  lengths.cachedir = optimal->tuning.cachedir;
  lab = std::make_unique<LabTab>(window_, std::move(lengths));
  QObject::connect(optimal.get(), &OptimalPlay::solveOptimallyEnded, lab.get(), &LabTab::OptimalEnded);
}

// Members go in reverse order of declaration: lab, optimal, keeper, history, log and so on, with
// moves after all of them. Features thus go before those they hold references to.
Comforts::~Comforts() = default;

// Switching scaling to a different saved value fires its box's toggled signal, which lays the
// board out straight away.
void Comforts::Restore(QSettings& settings) {
  scaling->Restore(settings);
  lines->Restore(settings);
  pictures->Restore(settings);
  lab->Restore(settings);
}

void Comforts::Store(QSettings& settings) {
  scaling->Store(settings);
  lines->Store(settings);
  pictures->Store(settings);
  lab->Store(settings);
}

void Comforts::PositionReplaced(PositionChange why) {
  // Only a new size is treated as a new board; the other changes keep the attachments made before.
  if (why == PositionChange::NewSize && window_.Board()) AttachBoard(*window_.Board());
}

// Scaling has no Attach: its Apply gives the new board its tile size, before the pictures are
// attached.
void Comforts::AttachBoard(TSliderBoard& board) {
  moves.Attach(board);
  keyboard->Attach(board);
  layouts->Attach(board);
  scaling->Apply();
  access->Attach(board);
  pictures->Attach(board);
}

}  // namespace tilora::ui
