// SPDX-License-Identifier: GPL-3.0-or-later
// The Lab tab: the run log of every finished Solve it, Solve optimally and laboratory run (a
// sortable table, newest first, kept in the user's data folder and exported to CSV and JSON),
// the sweeps and the stepped search. It hears of the solves through the window's PlayEvents and
// the optimal solver's signal; the Play tab's behaviour stays as it is.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "lab/ChartData.h"
#include "lab/RunLog.h"
#include "ui/lab/OptimalLengths.h"
#include "ui/play/PlayEvents.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;

namespace tilora::optimal {
struct Solution;
}

namespace tilora::ui {

class ChartWindow;
class DistanceMarks;
class LiveChart;
class PlayWindow;
class RunSortProxy;
class TradeOffChart;
class RunTableModel;
class StepPanel;
class SweepPanel;

class LabTab : public QObject {
  Q_OBJECT

 public:
  // logpath "": the run log in the user's data folder (DefaultRunLogPath).
  LabTab(PlayWindow& window, OptimalLengths::Tuning tuning, const std::string& logpath = {});
  ~LabTab() override;

  // "<data folder>/Tilora/runlog.tsv".
  static std::string DefaultRunLogPath();

  // Rows for the log, first in their order: saved, and their boards' optimal lengths asked for.
  void AddRows(const std::vector<lab::RunRecord>& rows);
  // The rows in the table's order (as sorted) to a file; false, after a message, when it
  // cannot be written.
  bool ExportCsv(const std::string& path);
  bool ExportJson(const std::string& path);
  // Asks for a file through the platform, then exports.
  void AskAndExport(bool json);
  void ClearLog();

  // The live charts (the Lab tab's and the chart window's) follow a search: a new one, a
  // report, its end.
  // Off: the live charts follow no search (the window bench's uncharted case).
  bool follow = true;
  void BeginLive();
  void FeedLive(const lab::ChartSample& sample);
  void EndLive();
  // The trade-off chart shows a sweep's rows.
  void ShowTradeOff(const std::vector<lab::RunRecord>& rows);

  // The solver's signal: Solve optimally's search ended.
  void OptimalEnded(const TBoardRecs& cells, const optimal::Solution& solution);

  const lab::RunLog& Log() const { return log_; }
  // The rows in the order the table shows them.
  std::vector<lab::RunRecord> ShownRows() const;
  // The note of the log's file: "" when it is whole and saved.
  QString Note() const;

  void Restore(QSettings& settings);
  void Store(QSettings& settings);

  QWidget* page = nullptr;
  QTabWidget* sections = nullptr;
  QTableView* table = nullptr;
  RunTableModel* model = nullptr;
  RunSortProxy* proxy = nullptr;
  QPushButton* exportcsv = nullptr;
  QPushButton* exportjson = nullptr;
  QPushButton* clearlog = nullptr;
  QLabel* note = nullptr;
  LiveChart* livechart = nullptr;
  TradeOffChart* tradeoff = nullptr;
  std::unique_ptr<ChartWindow> chartwindow;
  QCheckBox* showdistances = nullptr;
  std::unique_ptr<DistanceMarks> distances;
  std::unique_ptr<OptimalLengths> lengths;
  std::unique_ptr<SweepPanel> sweep;
  std::unique_ptr<StepPanel> steps;

 private:
  void BusyChanged(Work work, bool underway);
  void SolveItEnded(const SolveRun& run);
  void Save();
  void SetNote(const std::string& text);
  bool Write(const std::string& path, const std::string& text);

  PlayWindow& window_;
  lab::RunLog log_;
  std::vector<LiveChart*> live_;
  std::vector<lab::RunRecord> lastsweep_;
  bool charting_ = false;
};

}  // namespace tilora::ui
