// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts in and out: Ctrl+C on the board copies its layout as text "(1,2,...,0)", Ctrl+V on
// the board and the "Set layout..." button take one. A layout of the board's size becomes the
// board and its starting position, as a setup exchange makes one (written into the memo, saved
// as the start, coloured by whether it can be solved); a layout of another size switches the
// size first. Any other text gets one message naming what is wrong, and the board stays.
#pragma once

#include <QObject>
#include <string>

class QPushButton;
class TSliderBoard;

namespace tilora::ui {

class PlayWindow;

class LayoutTransfer : public QObject {
  Q_OBJECT

 public:
  explicit LayoutTransfer(PlayWindow& window);
  // Gives a new board its copy and paste keys.
  void Attach(TSliderBoard& board);

  // The board's layout to the clipboard.
  void Copy();
  // The clipboard's text, or what the user types into the box, taken as a layout.
  void Paste();
  void AskAndTake();
  // Takes a layout text (as a command: it waits while a tile slides). Nothing while a search,
  // a replay or a scramble is under way.
  void Take(const std::string& text);
  // The same at once; true when the text was a layout.
  bool TakeNow(const std::string& text);

  QPushButton* button = nullptr;

 private:
  void Refresh();
  PlayWindow& window_;
};

}  // namespace tilora::ui
