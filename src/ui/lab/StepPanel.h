// SPDX-License-Identifier: GPL-3.0-or-later
// The Lab tab's stepped search: the board as it is, searched with the Play tab's weight and
// heuristics by the same search Solve it runs, one expansion at a time (Step), a hundred (Step
// 100), until the f-value of the node taken changes, or on and on in slices that leave the
// window free (Run, until Stop). It shows the node taken (a small board, its move letter, depth,
// dist, the three penalties, extra, fval and pathcost), the best twenty open nodes in the open
// list's order, and the statistics block. A search stepped to its end has the figures and the
// path of one run straight through, and its row goes into the run log.
//
// The search never lets the window's events run while it steps: a click arriving meanwhile
// waits for the step to end, so no step runs inside another.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/SliderCore.h"
#include "lab/RunRecord.h"
#include "solver/Search.h"
#include "ui/app/Timer.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tilora::ui {

class LabTab;
class MiniBoard;
class PlayWindow;

class StepPanel : public QObject {
  Q_OBJECT

 public:
  StepPanel(PlayWindow& window, LabTab& lab);
  ~StepPanel() override;

  // Start over: a new search of the board as it is. False, after a message, when there is none
  // to be had (the weight box holds no number, the parities differ, no board).
  bool StartOver();
  // One expansion, a hundred, to the next f-value: a search is started first when none is under
  // way. False when the search has ended (or none could start).
  bool Step(int count = 1);
  bool NextFval();
  // Run goes on in slices (slicesteps) until the search ends or Stop.
  void Run();
  void Stop();
  bool Running() const { return running_; }
  // Runs the search to its end at once (as Run would, without the slices).
  void RunToEnd();

  // The search under way (nullptr before Start over and after a new board).
  const TSearch* Search() const { return search_.get(); }
  // The view follows the search once the events of the window run again, so that clicks that
  // come faster than it can be drawn cost a step each; ShowNow draws it at once.
  void ShowNow();
  // The case searched.
  const TSearchCase& Case() const { return case_; }
  // Expansions a slice of Run makes, and the milliseconds between slices, in which the window's
  // events run.
  int slicesteps = 4096;
  int slicegap = 0;

  QWidget* panel = nullptr;
  QPushButton* startover = nullptr;
  QPushButton* step = nullptr;
  QPushButton* step100 = nullptr;
  QPushButton* nextfval = nullptr;
  QPushButton* run = nullptr;
  QPushButton* stop = nullptr;
  MiniBoard* taken = nullptr;
  QLabel* figures = nullptr;
  QTableWidget* open = nullptr;
  QPlainTextEdit* block = nullptr;

 Q_SIGNALS:
  // After every step, run slice or start over: the search as it stands (valid during the call).
  void stepped(const tilora::TSearch* search);

 private:
  template <typename F>
  bool Drive(F&& f);
  void Ended();
  void Show();
  void Refresh();
  void Slice();

  PlayWindow& window_;
  LabTab& lab_;
  TSearchCase case_;
  std::unique_ptr<SliderCore> core_;  // its stats are the statistics block's figures
  std::unique_ptr<TSearch> search_;
  std::int32_t cancel_ = 0;
  bool inside_ = false;
  bool running_ = false;
  bool logged_ = false;
  Timer slices_;
  Timer view_;
};

}  // namespace tilora::ui
