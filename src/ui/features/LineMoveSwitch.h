// SPDX-License-Identifier: GPL-3.0-or-later
// "Move tiles in line": switched on, a click on a tile in the blank's row or column slides every
// tile between them (PlayerMoves::Click); off, as at first, a click on a tile that is not next to
// the blank does nothing. The arrow keys move one tile either way. Remembered between runs.
#pragma once

#include <QObject>

class QCheckBox;
class QSettings;

namespace tilora::ui {

class PlayWindow;
class PlayerMoves;

class LineMoveSwitch : public QObject {
  Q_OBJECT

 public:
  LineMoveSwitch(PlayWindow& window, PlayerMoves& moves);

  bool On() const;
  void SetOn(bool on);
  void Restore(QSettings& settings);
  void Store(QSettings& settings) const;

  QCheckBox* box = nullptr;

 private:
  PlayerMoves& moves_;
};

}  // namespace tilora::ui
