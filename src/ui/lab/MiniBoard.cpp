// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/MiniBoard.h"

#include <QPainter>
#include <algorithm>

namespace tilora::ui {

namespace {

// Paints a board as numbered squares, for a pixmap or for the widget. Both callers choose the cell
// size and hand their painter to Draw, which paints nothing when the cells do not match the
// dimensions.
void Draw(QPainter& p, const TBoardRecs& cells, int ncols, int nrows, int cellpx, QPoint origin) {
  if (ncols <= 0 || nrows <= 0 || cells.size() != static_cast<std::size_t>(ncols * nrows) || cellpx <= 0) return;
  QFont f = p.font();
  f.setPixelSize(std::max(6, cellpx * 11 / 20));
  p.setFont(f);
  for (int i = 0; i < ncols * nrows; ++i) {
    // Cells run row by row: with 4 columns and 20 pixels, i = 6 lies at (40, 20). The side is one
    // pixel short because drawRect's outline reaches one pixel further.
    const QRect r(origin.x() + (i % ncols) * cellpx, origin.y() + (i / ncols) * cellpx, cellpx - 1, cellpx - 1);
    const int t = cells[static_cast<std::size_t>(i)];
    if (t == 0) {
      p.fillRect(r, QColor(0xe8, 0xe8, 0xe8));
      continue;
    }
    p.fillRect(r, QColor(0x8f, 0xd8, 0x8f));
    p.setPen(Qt::black);
    p.drawRect(r);
    p.drawText(r, Qt::AlignCenter, QString::number(t));
  }
}

}  // namespace

QPixmap MiniBoardPicture(const TBoardRecs& cells, int ncols, int nrows, int cellpx) {
  // At least 1 x 1, since a painter cannot begin on an empty pixmap.
  QPixmap pm(std::max(1, ncols * cellpx), std::max(1, nrows * cellpx));
  pm.fill(Qt::white);
  QPainter p(&pm);
  Draw(p, cells, ncols, nrows, cellpx, {0, 0});
  return pm;
}

MiniBoard::MiniBoard(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 60); }

void MiniBoard::Show(const TBoardRecs& cells, int ncols, int nrows) {
  cells_ = cells;
  ncols_ = ncols;
  nrows_ = nrows;
  update();
}

void MiniBoard::paintEvent(QPaintEvent*) {
  if (ncols_ <= 0 || nrows_ <= 0) return;
  QPainter p(this);
  // The tighter direction decides, keeping cells square: 120 x 120 with 4 x 3 cells gives 30.
  const int cellpx = std::max(1, std::min(width() / ncols_, height() / nrows_));
  Draw(p, cells_, ncols_, nrows_, cellpx, {0, 0});
}

}  // namespace tilora::ui
