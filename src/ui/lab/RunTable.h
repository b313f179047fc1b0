// SPDX-License-Identifier: GPL-3.0-or-later
// The run log as a table: a model over the log's rows (newest first, the columns of the CSV
// export) and a sorting proxy that orders any column by its typed cells, numbers as numbers,
// with empty cells last whichever way the column is sorted.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "lab/RunLog.h"

namespace tilora::ui {

class RunTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Shows the log's rows; the log outlives the model, and every change to it goes through here.
  explicit RunTableModel(lab::RunLog& log, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  const lab::RunRecord& Row(int row) const;
  // New rows go first, in their order; the oldest beyond the log's bound go.
  void Add(const std::vector<lab::RunRecord>& rows);
  void FillOptimal(const lab::LabCase& board, const lab::OptimalLength& optimal);
  void Clear();
  // The log read anew from its file: its note for the user ("" when all was well).
  std::string Load();

 private:
  lab::RunLog& log_;
};

class RunSortProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace tilora::ui
