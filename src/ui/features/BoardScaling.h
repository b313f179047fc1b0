// SPDX-License-Identifier: GPL-3.0-or-later
// The board that grows with the window, switched on by "Scale board with window" (off by
// default, remembered). Above the default window size the Play tab gives the extra room to the
// board: its tiles grow in whole pixels, their numbers and bevels with them, and the controls
// right of and below the board move along (PlayTabPlaces.h says which). At the default size
// and below it everything stands where it always does; with the switch on the window cannot
// shrink past the size where a control would be cut off. Switched off, the window keeps every
// place as it is whatever its size, and has no minimum.
#pragma once

#include <QObject>
#include <QRect>
#include <vector>

#include "ui/play/PlayTabPlaces.h"

class QCheckBox;
class QSettings;
class QWidget;

namespace tilora::ui {

class PlayWindow;

class BoardScaling : public QObject {
  Q_OBJECT

 public:
  explicit BoardScaling(PlayWindow& window);

  bool On() const;
  void SetOn(bool on);
  // By how many pixels the board's box grows at the window's present size (0 when off).
  int Growth() const;
  // The smallest window that shows every control of every page whole, with the controls at their
  // places at the default size (below it nothing moves).
  QSize LeastWindow() const;
  // Sets the window's least size for the switch and the screen it is on (WindowPlacement.h).
  void UpdateMinimum();
  // Lays the Play tab out for the window's present size; a new board gets its tile size here.
  // While a tile slides it waits for the move to end.
  void Apply();

  void Restore(QSettings& settings);
  void Store(QSettings& settings) const;

  QCheckBox* box = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Following {
    QWidget* widget;
    QRect place;  // at the default size
    Follows follows;
  };
  // The window's own controls that follow the board, and the added ones that exist by now.
  std::vector<Following> Followers() const;
  void ScaleBoard(int growth);

  PlayWindow& window_;
  // The window itself: its size decides the board's.
  QWidget& top_;
  std::vector<Following> own_;
  bool waiting_ = false;  // an Apply waits for a slide to end
};

}  // namespace tilora::ui
