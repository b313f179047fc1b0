// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/Controls.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent), items_(items) {
  group_.setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_.addButton(b, i);
    buttons_.push_back(b);
  }
  // idToggled fires for the item that becomes checked and for the one that loses it; only a
  // change of selection made by the user is a click of the group.
  QObject::connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && OnClick) OnClick();
  });
  LayOut();
}

int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= ItemCount()) return;
  const QSignalBlocker quiet(&group_);
  buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

void TRadioGroup::ClearSelection() {
  const QSignalBlocker quiet(&group_);
  // An exclusive group keeps one button checked; it lets go of it only while not exclusive.
  group_.setExclusive(false);
  for (QRadioButton* b : buttons_) b->setChecked(false);
  group_.setExclusive(true);
}

QString TRadioGroup::ItemText(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : QString();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  LayOut();
}

void TRadioGroup::LayOut() {
  if (buttons_.empty()) return;
  // Items share the inside of the frame below the caption evenly, as a column of equal rows.
  const QRect inside = contentsRect();
  const int left = inside.left() + 6;
  const int rows = static_cast<int>(buttons_.size());
  const int rowheight = std::max(1, inside.height() / rows);
  const int top = inside.top() + (inside.height() - rows * rowheight) / 2;
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 4;
  for (int i = 0; i < rows; ++i) {
    QRadioButton* b = buttons_[static_cast<std::size_t>(i)];
    b->setGeometry(left, top + i * rowheight, inside.right() - left, rowheight);
    tilora::ui::NarrowToFit(b, b->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                            b->width() - indicator);
  }
}

TStartShownEdit::TStartShownEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  resume_ = static_cast<int>(text.size());
  setCursorPosition(0);
  // A text set from code while the box has no focus (a weight 0 made 1, the saved settings):
  // typing goes on at its end, as after setText.
  QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
    if (hasFocus()) return;
    resume_ = static_cast<int>(now.size());
    setCursorPosition(0);
  });
}

void TStartShownEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A click places the cursor itself; Tab and a shortcut select the whole text; a selection
  // made meanwhile stays.
  if (hasSelectedText()) return;
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::PopupFocusReason:
      return;
    default:
      setCursorPosition(std::min(resume_, static_cast<int>(text().size())));
  }
}

void TStartShownEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A context menu of the box's own takes the focus for a moment: the editing goes on.
  if (event->reason() == Qt::PopupFocusReason) return;
  resume_ = cursorPosition();
  setCursorPosition(0);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

namespace tilora::ui {

QFont SansFont(int pixels, bool bold) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void NarrowToFit(QWidget* control, const QString& text, int room) {
  QFont f = control->font();
  f.setStretch(QFont::Unstretched);
  for (int stretch = 100; stretch >= 80; stretch -= 2) {
    f.setStretch(stretch);
    if (QFontMetrics(f).horizontalAdvance(text) <= room) break;
  }
  if (f.stretch() == 100) f.setStretch(QFont::AnyStretch);
  control->setFont(f);
}

}  // namespace tilora::ui
