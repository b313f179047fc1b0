// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/PageArea.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

namespace tilora::ui {

// Measures what a page control's tab bar and frame take from its pages, and sizes those pages
// inside a scroll area. The area leaves its widget's size alone, so Fit has to run again whenever
// the area or the pages' minimum size changes.
QMargins PageControl::PageMargins() const {
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  const QRect pages = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
  return QMargins(pages.left(), pages.top(), width() - pages.right() - 1, height() - pages.bottom() - 1);
}

PageScroller::PageScroller(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PageScroller::Fit() {
  QWidget* pages = widget();
  if (!pages) return;
  const QSize need = pages->minimumSize();
  QSize view = size();
  // A scroll bar in one direction takes room from the other.
  const int barwidth = verticalScrollBar()->sizeHint().width();
  const int barheight = horizontalScrollBar()->sizeHint().height();
  bool wide = need.width() > view.width();
  bool tall = need.height() > view.height();
  // One bar can force the other: pages of 400x300 in a 390x305 view with 15-pixel bars are too
  // wide, and the 290 pixels left in height then make them too tall.
  if (wide && !tall) tall = need.height() > view.height() - barheight;
  if (tall && !wide) wide = need.width() > view.width() - barwidth;
  if (tall) view.rwidth() -= barwidth;
  if (wide) view.rheight() -= barheight;
  pages->resize(view.expandedTo(need));
}

// Skips QScrollArea's own handler, which would scroll on the arrow keys; QWidget's ignores the
// key, so it travels on to the parent.
void PageScroller::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

}  // namespace tilora::ui
