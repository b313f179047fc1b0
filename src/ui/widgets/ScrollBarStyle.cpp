// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>

// Paints a scroll bar in two passes: the base style draws everything except the thumb, then the
// thumb goes on top in a tone taken from the palette's Mid. Other controls, and bars asked for
// without a thumb, go to the base style whole. UseClearScrollBars installs one shared instance on
// both bars of an area.
void TScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  QStyleOptionSlider rest(*bar);
  rest.subControls &= ~SC_ScrollBarSlider;
  QProxyStyle::drawComplexControl(control, &rest, painter, widget);

  const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
  // With equal ends of the range there is nothing to scroll, so the groove stays empty.
  if (thumb.isEmpty() || bar->minimum == bar->maximum) return;
  const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
  const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
  const QPalette& pal = bar->palette;
  QColor fill = pal.color(QPalette::Mid);
  if (pressed)
    fill = fill.darker(130);
  else if (hovered)
    fill = fill.darker(112);
  // Comes last so that a disabled bar loses any pressed or hover shade.
  if (!(bar->state & State_Enabled)) fill = pal.color(QPalette::Disabled, QPalette::Mid);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(pal.color(QPalette::Dark));
  painter->setBrush(fill);
  // The inset keeps the outline inside the thumb's rectangle: a 15-pixel-wide thumb gets a
  // 12-pixel-wide shape.
  painter->drawRoundedRect(QRectF(thumb).adjusted(1.5, 1.5, -1.5, -1.5), 2.5, 2.5);
  painter->restore();
}

namespace tilora::ui {

void UseClearScrollBars(QAbstractScrollArea* area) {
  // One style for every scroll bar of the program, freed with the application.
  static QPointer<TScrollBarStyle> style;
  // QWidget::setStyle takes no ownership, hence the application as parent; the QPointer turns null
  // once that deletes the style.
  if (!style) {
    style = new TScrollBarStyle;
    style->setParent(qApp);
  }
  area->verticalScrollBar()->setStyle(style);
  area->horizontalScrollBar()->setStyle(style);
}

}  // namespace tilora::ui
