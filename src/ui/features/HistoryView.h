// SPDX-License-Identifier: GPL-3.0-or-later
// "History...": a window of its own listing the finished games (GameLog's history) in a table
// that sorts by any column and filters by size and goal, with the best time and the means of 5
// and of 12 of the games shown (the best and the worst of each dropped), a CSV export, and a
// replay of the chosen game on the board at the pace it was played.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

#include "play/GameHistory.h"
#include "ui/app/Timer.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tilora::ui {

class GameLog;
class PlayWindow;

// The history's rows as a table: one row a game, oldest first. Qt::UserRole gives each cell's
// value for sorting (numbers as numbers).
class HistoryModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kDate, kSize, kGoal, kStart, kTime, kMoves, kOptimal, kEfficiency, kSpeed, kHelped, kColumns };
  void SetRows(std::vector<HistoryRow> rows);
  const std::vector<HistoryRow>& Rows() const { return rows_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<HistoryRow> rows_;
};

// Shows the rows a HistoryFilter lets through.
class HistoryFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  void SetFilter(const HistoryFilter& f);
  const HistoryFilter& Filter() const { return filter_; }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  HistoryFilter filter_;
};

class HistoryView : public QObject {
  Q_OBJECT

 public:
  HistoryView(PlayWindow& window, GameLog& log);
  ~HistoryView() override;

  // Opens the window (or brings it to the front) with the history as it is now.
  void Open();
  // The window's controls, once it has been opened.
  QDialog* dialog() const { return dialog_; }
  HistoryModel model;
  HistoryFilterModel filtered;
  QTableView* table = nullptr;
  QComboBox* sizes = nullptr;
  QComboBox* goals = nullptr;
  QLabel* summary = nullptr;
  QPushButton* exportbutton = nullptr;
  QPushButton* replaybutton = nullptr;

  // Writes the rows shown, in the file's order, as CSV to the file `choosefile` names; false,
  // with a message, when it cannot.
  bool ExportCsv();
  // Replays the game of the table's chosen row (or the source row given) on the board.
  void ReplayChosen();
  void Replay(const HistoryRow& row);
  bool Replaying() const { return !steps_.empty(); }
  void StopReplay();

  // Asks for the CSV file's name: a file dialog; tests put their own. Empty: no export.
  std::function<QString()> choosefile;

  QPushButton* button = nullptr;

 private:
  void Reload();
  void Refilter();
  void NextStep();

  PlayWindow& window_;
  GameLog& log_;
  QPointer<QDialog> dialog_;
  std::vector<ReplayStep> steps_;
  std::size_t next_ = 0;
  Timer pace_;
};

}  // namespace tilora::ui
