// SPDX-License-Identifier: GPL-3.0-or-later
// Playing with the keyboard: the board takes the focus (a click on it, or Tab) and the arrow
// keys slide the tile that lies on that side of the blank, the way the key points: Left moves
// the tile right of the blank to the left, Up the tile below it upwards, and so on. A move that
// cannot be made does nothing. Other controls keep their own arrow keys.
#pragma once

#include <QObject>

class TSliderBoard;

namespace tilora::ui {

class PlayWindow;
class PlayerMoves;

class KeyboardPlay : public QObject {
  Q_OBJECT

 public:
  KeyboardPlay(PlayWindow& window, PlayerMoves& moves);
  // Makes a new board take the focus and answer the arrow keys.
  void Attach(TSliderBoard& board);
  // The tile an arrow key would move now (0 when none lies on that side of the blank).
  int TileFor(Qt::Key key) const;

 private:
  PlayWindow& window_;
  PlayerMoves& moves_;
};

}  // namespace tilora::ui
