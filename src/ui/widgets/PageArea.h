// SPDX-License-Identifier: GPL-3.0-or-later
// The window's page control and the area that holds it above the link line. The page control
// fills the area; only a window smaller than its pages need (on a screen too small for them) makes
// the area scroll, so that no control is ever cut off. Otherwise nothing of the area shows.
#pragma once

#include <QMargins>
#include <QScrollArea>
#include <QTabWidget>

namespace tilora::ui {

class PageControl : public QTabWidget {
  Q_OBJECT

 public:
  using QTabWidget::QTabWidget;
  // The pages' distance from the page control's edges (its tab bar and frame), known before the
  // control is first shown.
  QMargins PageMargins() const;
};

class PageScroller : public QScrollArea {
  Q_OBJECT

 public:
  explicit PageScroller(QWidget* parent);
  // Sizes the page control to the area's size, never below the control's minimum size.
  void Fit();

 protected:
  // Keys are passed on to the window as they were before the area held the pages.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tilora::ui
