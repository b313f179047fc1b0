// SPDX-License-Identifier: GPL-3.0-or-later
// A board drawn small: its cells as squares with their tile numbers, the blank empty. The Lab
// tab shows the node a stepped search took and the open nodes that come next this way.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "board/SliderCore.h"

namespace tilora::ui {

// The picture of a configuration of ncols x nrows, `cellpx` pixels a cell.
QPixmap MiniBoardPicture(const TBoardRecs& cells, int ncols, int nrows, int cellpx);

class MiniBoard : public QWidget {
  Q_OBJECT

 public:
  explicit MiniBoard(QWidget* parent = nullptr);
  // Nothing is drawn for cells that do not fill ncols x nrows.
  void Show(const TBoardRecs& cells, int ncols, int nrows);
  const TBoardRecs& Cells() const { return cells_; }
  QSize sizeHint() const override { return {120, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBoardRecs cells_;
  int ncols_ = 0, nrows_ = 0;
};

}  // namespace tilora::ui
