// SPDX-License-Identifier: GPL-3.0-or-later
// The board for screen readers and keyboard users: every tile is a button named by its number
// and place ("Tile 5, row 2, column 1"), the empty cell is named too ("Blank, row 4, column 4"),
// and the board announces each move, each new position and "You did it!" through Qt's
// accessibility events (its description changes, and a moved tile's name).
#pragma once

#include <QObject>
#include <QString>

#include "ui/play/PlayEvents.h"

class TSliderBoard;

namespace tilora::ui {

class PlayWindow;

class BoardAccess : public QObject {
  Q_OBJECT

 public:
  explicit BoardAccess(PlayWindow& window);
  // Names a new board.
  void Attach(TSliderBoard& board);

  // Row and column, counted from 1, as screen readers say them.
  static QString TileName(const TSliderBoard& board, int tile);
  static QString BlankName(const TSliderBoard& board);

 private:
  void Announce(const QString& text);

  PlayWindow& window_;
};

}  // namespace tilora::ui
