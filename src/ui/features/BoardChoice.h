// SPDX-License-Identifier: GPL-3.0-or-later
// Boards beyond the size list and fair starts: "Custom size..." asks for any size from 2X2 to
// 10X10 (columns by rows) and builds it as a click on the size list does; "Shuffle" starts a
// new game from a position drawn uniformly from every position of the size that reaches the
// goal (board/Shuffle.h), as a scramble starts one.
#pragma once

#include <QObject>
#include <string>

class QPushButton;

namespace tilora::ui {

class PlayWindow;

class BoardChoice : public QObject {
  Q_OBJECT

 public:
  explicit BoardChoice(PlayWindow& window);

  // Asks for a size and builds it; text that is no size is refused with a message.
  void AskSize();
  // Builds a board of the size named by the text ("7X5"): false, with a message, for text that
  // is no playable size.
  bool TakeSize(const std::string& text);
  // A new game from a uniformly random solvable position (a command: it waits its turn).
  void Shuffle();
  // The shuffle itself, on the board as it is.
  void ShuffleNow();

  QPushButton* sizebutton = nullptr;
  QPushButton* shufflebutton = nullptr;

 private:
  void Refresh();

  PlayWindow& window_;
};

}  // namespace tilora::ui
