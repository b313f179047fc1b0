// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/RunTable.h"

namespace tilora::ui {

// Only a reference to the log is kept and no rows are copied, so each count and cell below is read
// from the log at the moment the view asks.
RunTableModel::RunTableModel(lab::RunLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {}

// A valid parent is a cell of the table, and cells have no rows beneath them; only the invisible
// root has the log's rows.
int RunTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(log_.Rows().size());
}

int RunTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lab::kColumns; }

const lab::RunRecord& RunTableModel::Row(int row) const { return log_.Rows().at(static_cast<std::size_t>(row)); }

// The tooltip gives the same text as the cell, so a value cut short by a narrow column can still
// be read whole.
QVariant RunTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= lab::kColumns) return {};
  const lab::Column c = lab::ColumnAt(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return QString::fromStdString(lab::ColumnText(Row(index.row()), c));
    // Alignment goes by the kind of the single cell, not by its column: an empty cell in a column
    // of numbers is aligned left.
    case Qt::TextAlignmentRole: {
      const lab::Cell cell = lab::ColumnCell(Row(index.row()), c);
      return QVariant::fromValue(cell.kind == lab::Cell::Kind::kNumber ? Qt::AlignRight | Qt::AlignVCenter
                                                                       : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default: return {};
  }
}

QVariant RunTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section >= 0 && section < lab::kColumns ? QString::fromLatin1(lab::ColumnName(lab::ColumnAt(section)))
                                                   : QVariant();
  // Row headers count from 1: section 0 is headed 1.
  return section + 1;
}

// Adding nothing has to return early, since the range announced below would otherwise end at row
// -1.
void RunTableModel::Add(const std::vector<lab::RunRecord>& rows) {
  if (rows.empty()) return;
  const std::size_t before = log_.Rows().size();
  // With room for 100 rows and 98 in the log, 2 new ones make 100 and are announced as an insert;
  // 3 would make 101, and an insert would promise the views more rows than the log keeps.
  if (before + rows.size() > log_.MaxRows()) {
    // Rows drop off the end as others come in at the front: told as a new table.
    beginResetModel();
    log_.AddAll(rows);
    endResetModel();
    return;
  }
  // The range includes its last row, so 3 new rows are announced as 0 to 2. The announcement must
  // come before the log changes and endInsertRows after it.
  beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
  log_.AddAll(rows);
  endInsertRows();
}

// The log says how many rows it filled but not which, so one filled row has the whole table read
// again, and none leaves the views alone.
void RunTableModel::FillOptimal(const lab::LabCase& board, const lab::OptimalLength& optimal) {
  if (log_.FillOptimal(board, optimal) == 0) return;
  Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, lab::kColumns - 1));
}

void RunTableModel::Clear() {
  beginResetModel();
  log_.Clear();
  endResetModel();
}

// The note is handed back only after the reset has ended, so the caller may show it with the views
// already on the new rows.
std::string RunTableModel::Load() {
  beginResetModel();
  std::string note = log_.Load();
  endResetModel();
  return note;
}

bool RunSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto* model = qobject_cast<const RunTableModel*>(sourceModel());
  if (!model) return QSortFilterProxyModel::lessThan(left, right);
  const lab::Column c = lab::ColumnAt(left.column());
  const lab::Cell a = lab::ColumnCell(model->Row(left.row()), c);
  const lab::Cell b = lab::ColumnCell(model->Row(right.row()), c);
  // The proxy turns the order round for a descending sort; empty cells stay last either way.
  const bool aempty = a.kind == lab::Cell::Kind::kEmpty, bempty = b.kind == lab::Cell::Kind::kEmpty;
  // Say only the left cell is empty. Ascending returns false, so it sorts after the right one;
  // descending returns true, and the proxy's reversal puts it last again. Two empty cells count as
  // equal, as a strict order requires.
  if (aempty || bempty) {
    if (aempty == bempty) return false;
    return sortOrder() == Qt::AscendingOrder ? bempty : aempty;
  }
  return lab::CompareCells(a, b) < 0;
}

}  // namespace tilora::ui
