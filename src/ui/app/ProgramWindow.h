// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program's start sees it: the widget it shows and places on the screen, the
// option controls that the settings keep and the command line sets, the records, and what the
// features keep between runs. The program's window (ui/window/MainWindow.h) is one.
#pragma once

#include <QSize>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QSettings;
class QSpinBox;
class QWidget;
class TRadioGroup;

namespace tilora {
class RecordBook;
}

namespace tilora::ui {

// The controls whose options are kept between runs.
struct OptionControls {
  TRadioGroup* size = nullptr;
  TRadioGroup* goal = nullptr;
  TRadioGroup* mode = nullptr;
  QLineEdit* weight = nullptr;
  QListWidget* heuristics = nullptr;
  QSpinBox* scramble = nullptr;
};

class ProgramWindow {
 public:
  virtual ~ProgramWindow() = default;

  virtual QWidget& Widget() = 0;
  virtual OptionControls Options() = 0;
  // The board the option controls ask for, built as a change of size builds it.
  virtual void BuildBoard() = 0;
  // A new board of that size, or that goal pattern on the board, as a click on the item gives.
  virtual void SelectSize(int index) = 0;
  virtual void SelectGoal(int index) = 0;
  // A new board of any playable size, as "Custom size..." makes it.
  virtual void SelectBoardSize(int cols, int rows) = 0;
  // Takes a layout text as the board and its starting position; true when it was one.
  virtual bool TakeLayout(const std::string& text) = 0;

  virtual RecordBook& Records() = 0;
  // Runs whenever a game has made a record (empty: nothing runs).
  virtual void OnRecord(std::function<void()> made) = 0;
  // The features' own settings.
  virtual void RestoreFeatures(QSettings& settings) = 0;
  virtual void StoreFeatures(QSettings& settings) = 0;
  // The game under way kept over a restart: taken back at the start (true when there was one),
  // saved at the end, forgotten when the settings are reset.
  virtual bool ResumeGame() = 0;
  virtual void KeepGame() = 0;
  virtual void ForgetGame() = 0;
  // The smallest window that shows every control whole, and whether the board grows with the
  // window.
  virtual QSize LeastSize() const = 0;
  virtual bool ScalesBoard() const = 0;
};

}  // namespace tilora::ui
