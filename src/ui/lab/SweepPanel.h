// SPDX-License-Identifier: GPL-3.0-or-later
// The Lab tab's sweeps: the current board run at a list of weights by a choice of heuristic
// sets, on the laboratory's worker threads (lab/Sweep.h), each run within a memory budget and a
// node budget. A progress bar shows runs done of the total and Cancel stops the sweep; the rows
// go into the run log when it ends, in the grid's order. The workers never touch a widget: the
// panel polls the sweep's progress on the window's thread. "Copy as batch" puts the sweep on the
// clipboard as a tilora-solve --batch file. The live chart follows the grid's first run (the
// lowest weight without heuristics, the longest search as a rule).
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lab/ChartData.h"
#include "lab/Sweep.h"
#include "ui/app/Timer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tilora::ui {

class LabTab;
class PlayWindow;

class SweepPanel : public QObject {
  Q_OBJECT

 public:
  SweepPanel(PlayWindow& window, LabTab& lab);
  ~SweepPanel() override;

  // The sweep the fields describe on the board as it is; "" in `error` when it can run.
  lab::SweepPlan Plan(std::string& error) const;
  lab::SweepOptions Options() const;
  // The heuristic sets checked, none first and all last.
  std::vector<lab::HeuristicSet> CheckedSets() const;
  void CheckSets(const std::vector<lab::HeuristicSet>& sets);

  // Run sweep: false, after a message, when the fields or the board do not make a sweep.
  bool Run();
  void Cancel();
  // Copy as batch: false, after a message, when the fields do not make a sweep.
  bool CopyAsBatch();
  bool Running() const { return sweep_ != nullptr; }
  // Waits for a sweep under way to end and hands its rows over (for tests and the window's end).
  void Finish();
  // Workers of a sweep (0: one per core); the tests set it.
  int jobs = 0;
  // Polls the progress every so many milliseconds while a sweep runs.
  int pollms = 50;

  QWidget* panel = nullptr;
  QLineEdit* weights = nullptr;
  QCheckBox* sets[8] = {};
  QComboBox* quick = nullptr;
  QSpinBox* memorymb = nullptr;
  QLineEdit* nodes = nullptr;
  QPushButton* runbutton = nullptr;
  QPushButton* cancelbutton = nullptr;
  QPushButton* copybutton = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* status = nullptr;

 Q_SIGNALS:
  // A sweep ended and its rows are in the run log.
  void finished(const std::vector<tilora::lab::RunRecord>& rows);

 private:
  void Poll();
  void TakeSamples();
  void Refresh();
  void QuickChosen(int index);

  PlayWindow& window_;
  LabTab& lab_;
  std::unique_ptr<lab::Sweep> sweep_;
  std::atomic<std::size_t> done_{0};
  std::size_t total_ = 0;
  Timer poll_;
  // The first run's reports for the live chart, handed from its worker to the poll.
  std::mutex samplelock_;
  std::vector<lab::ChartSample> samples_;
};

}  // namespace tilora::ui
