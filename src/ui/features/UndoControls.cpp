// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/UndoControls.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/play/PlayerMoves.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

// Records the player's moves as the board reports them and plays them back through PlayerMoves.
// The tileMoved signal feeds the history, and a replaced position or the start of a search or
// replay empties it. Buttons and shortcuts both lead to Step, which checks the next remembered
// move against the board, slides the tile and only then moves the place in the history. Refresh
// follows each of these changes to keep the controls in line with what can be done.
UndoControls::UndoControls(PlayWindow& window, PlayerMoves& moves) : window_(window), moves_(moves) {
  QWidget* page = window_.PlayPage();
  undobutton = MakePlacedButton(page, "UndoBtn", QStringLiteral("Undo"));
  redobutton = MakePlacedButton(page, "RedoBtn", QStringLiteral("Redo"));
  undobutton->setAccessibleName(QStringLiteral("Undo move"));
  redobutton->setAccessibleName(QStringLiteral("Redo move"));
  undobutton->setToolTip(QStringLiteral("Take back the last move (Ctrl+Z)"));
  redobutton->setToolTip(QStringLiteral("Make the move taken back again (Ctrl+Shift+Z or Ctrl+Y)"));
  QObject::connect(undobutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { Undo(); }); });
  QObject::connect(redobutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { Redo(); }); });

  // The window's shortcuts; a text box with the focus keeps Ctrl+Z for its own text.
  QWidget* top = page->window();
  undoaction = new QAction(QStringLiteral("Undo move"), top);
  undoaction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoaction = new QAction(QStringLiteral("Redo move"), top);
  redoaction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* a : {undoaction, redoaction}) {
    a->setShortcutContext(Qt::WindowShortcut);
    top->addAction(a);
  }
  // Only on the Play tab, where the board can be seen.
  const auto onplaytab = [this] { return window_.Pages()->currentWidget() == window_.PlayPage(); };
  QObject::connect(undoaction, &QAction::triggered, this, [this, onplaytab] {
    if (onplaytab()) window_.Guard([this] { Undo(); });
  });
  QObject::connect(redoaction, &QAction::triggered, this, [this, onplaytab] {
    if (onplaytab()) window_.Guard([this] { Redo(); });
  });

  PlayEvents& e = window_.Events();
  QObject::connect(&e, &PlayEvents::tileMoved, this, [this](int, int from, int to, MoveOrigin origin) {
    // Undo and redo slides carry origins of their own and are left out here; otherwise each step
    // back would be recorded as a new move.
    if (origin == MoveOrigin::Click || origin == MoveOrigin::Key || origin == MoveOrigin::Hint) {
      history_.Played({from, to});
      Refresh();
    }
  });
  QObject::connect(&e, &PlayEvents::positionReplaced, this, [this](PositionChange) { Clear(); });
  QObject::connect(&e, &PlayEvents::busyChanged, this, [this](Work w, bool underway) {
    // Cleared when the work starts, not when it ends; other kinds of work only change what is
    // enabled.
    if (underway && (w == Work::Search || w == Work::Replay)) Clear();
    Refresh();
  });
  // Moves are made in Play mode only.
  QObject::connect(&e, &PlayEvents::playModeChosen, this, [this] { Refresh(); });
  Refresh();
}

bool UndoControls::Undo() { return Step(true); }
bool UndoControls::Redo() { return Step(false); }

// Checked again at each step, because Undo and Redo are public and can be called whatever state
// the buttons are in.
bool UndoControls::CanStep() const {
  const TSliderBoard* b = window_.Board();
  return b && !window_.Closing() && !window_.MovesUnderWay() && b->playmode == 0;
}

bool UndoControls::Step(bool undo) {
  if (!CanStep()) return false;
  const std::optional<CellMove> m = undo ? history_.NextUndo() : history_.NextRedo();
  if (!m) return false;
  TSliderBoard* b = window_.Board();
  const int tile = moves_.TileAt(m->from);
  // The step must fit the board: its tile stands on `from` and the blank on `to`. After a tile was
  // played from cell 5 to cell 8, its undo therefore has to run from 8 to 5.
  if (b->blankpos != m->to || tile == 0) {
    // The board no longer shows the line of play the history remembers.
    Clear();
    return false;
  }
  // Noted before the slide: if a Clear comes while the move is being made, the numbers differ
  // afterwards and the new history is left untouched.
  const unsigned generation = generation_;
  const std::int32_t count = b->movecount;
  // An undo takes a move off the counter: the slide counts one, so start two lower.
  if (undo) b->movecount = std::max(count, 1) - 2;
  const bool moved = moves_.Move(tile, undo ? MoveOrigin::Undo : MoveOrigin::Redo);
  if (!moved) {
    // The tile did not move, so the counter gets its old value back and the history keeps its
    // place.
    b->movecount = count;
    return false;
  }
  if (generation == generation_) {
    if (undo) history_.Undone();
    else history_.Redone();
  }
  Refresh();
  return true;
}

void UndoControls::Clear() {
  history_.Clear();
  ++generation_;
  Refresh();
}

// Looks at the play mode chosen in the window, while CanStep asks the board itself. The actions
// copy the buttons' state, so a shortcut is off whenever its button is.
void UndoControls::Refresh() {
  const bool free = !window_.Events().Busy() && window_.ChosenPlayMode() == 0;
  undobutton->setEnabled(free && history_.CanUndo());
  redobutton->setEnabled(free && history_.CanRedo());
  undoaction->setEnabled(undobutton->isEnabled());
  redoaction->setEnabled(redobutton->isEnabled());
}

}  // namespace tilora::ui
