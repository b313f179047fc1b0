// SPDX-License-Identifier: GPL-3.0-or-later
// "Show distances": while it is on, each tile of the Play board carries, small in its top left
// corner, its Manhattan distance to its goal cell, drawn red and bold when a Linear Conflict pair
// counts the tile (lab/TileMarks.h). The marks follow every move, new position, size and goal;
// they take no clicks. Off by default; the switch is remembered between runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QCheckBox;
class QLabel;
class QSettings;
class TSliderBoard;

namespace tilora::ui {

class PlayWindow;

class DistanceMarks : public QObject {
  Q_OBJECT

 public:
  DistanceMarks(PlayWindow& window, QCheckBox* box);
  ~DistanceMarks() override;

  bool On() const;
  void SetOn(bool on);
  // The marks drawn now, by tile number (nullptr for the blank's entry and while off).
  const std::vector<QPointer<QLabel>>& Marks() const { return marks_; }

  void Restore(QSettings& settings);
  void Store(QSettings& settings) const;

 private:
  void Update();
  void Drop();

  PlayWindow& window_;
  QCheckBox* box_;
  QPointer<TSliderBoard> board_;
  std::vector<QPointer<QLabel>> marks_;
};

}  // namespace tilora::ui
