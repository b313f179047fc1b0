// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/KeyboardPlay.h"

#include <QAction>

#include "ui/play/PlayerMoves.h"
#include "ui/window/Form1.h"

namespace tilora::ui {

KeyboardPlay::KeyboardPlay(TForm1& form, PlayerMoves& moves) : form_(form), moves_(moves) {
  // The board shows its focus in the empty cell, which moves with every move.
  QObject::connect(&form_.events, &PlayEvents::tileMoved, this, [this] {
    if (form_.board && form_.board->hasFocus()) form_.board->update();
  });
}

int KeyboardPlay::TileFor(Qt::Key key) const {
  const TSliderBoard* b = form_.board;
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
      form_.Guard([this, key] {
        if (const int tile = TileFor(key)) moves_.Move(tile, MoveOrigin::Key);
      });
    });
  }
}

}  // namespace tilora::ui
