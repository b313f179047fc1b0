// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/KeyboardPlay.h"

#include <QAction>

#include "ui/play/PlayWindow.h"
#include "ui/play/PlayerMoves.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

KeyboardPlay::KeyboardPlay(PlayWindow& window, PlayerMoves& moves) : window_(window), moves_(moves) {
  // The board shows its focus in the empty cell, which moves with every move.
  QObject::connect(&window_.Events(), &PlayEvents::tileMoved, this, [this] {
    if (TSliderBoard* b = window_.Board(); b && b->hasFocus()) b->update();
  });
}

int KeyboardPlay::TileFor(Qt::Key key) const {
  const TSliderBoard* b = window_.Board();
  if (!b) return 0;
  // An arrow moves a tile that way, into the blank: the blank travels the other way.
  int direction = -1;
  switch (key) {
    case Qt::Key_Left: direction = kRight; break;
    case Qt::Key_Right: direction = kLeft; break;
    case Qt::Key_Up: direction = kDown; break;
    case Qt::Key_Down: direction = kUp; break;
    default: break;
  }
  return moves_.TileAt(Neighbour(b->blankpos, direction, b->ncols, b->nrows));
}

void KeyboardPlay::Attach(TSliderBoard& board) {
  board.setFocusPolicy(Qt::StrongFocus);
  for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
    auto* a = new QAction(&board);
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WidgetShortcut);  // only while the board has the focus
    board.addAction(a);
    QObject::connect(a, &QAction::triggered, this, [this, key] {
      window_.Guard([this, key] {
        if (const int tile = TileFor(key)) moves_.Move(tile, MoveOrigin::Key);
      });
    });
  }
}

}  // namespace tilora::ui
