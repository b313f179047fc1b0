// SPDX-License-Identifier: GPL-3.0-or-later
// The "Chart..." button in free space of the Play tab and the window it opens: the live chart of
// the searches beside the board, with its Save buttons. The window is the main window's own
// (it closes with it) and, once opened, follows every search as the Lab tab's chart does.
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace tilora::ui {

class LiveChart;
class PlayWindow;

class ChartWindow : public QObject {
  Q_OBJECT

 public:
  explicit ChartWindow(PlayWindow& window);
  ~ChartWindow() override;

  // Shows the window (made the first time) and brings it to the front.
  void Open();

  QPushButton* button = nullptr;
  // nullptr until the window has been opened once.
  QWidget* window = nullptr;
  LiveChart* chart = nullptr;

 Q_SIGNALS:
  // The window was made: its chart wants the searches.
  void made(tilora::ui::LiveChart* chart);

 private:
  PlayWindow& window_;
};

}  // namespace tilora::ui
