// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/play/PlayTabPlaces.h"

#include <QPushButton>
#include <QWidget>

namespace tilora::ui {

QRect PlayTabPlaceOf(std::string_view name) {
  for (const PlayTabPlace& p : kPlayTabPlaces)
    if (p.name == name) return p.rect;
  return {};
}

// The size never changes, only the position: with growth 40, a place at (640, 120) goes to (680,
// 120) for Right and (680, 160) for RightAndDown.
QRect Followed(const QRect& place, Follows follows, int growth) {
  const int dx = follows == Follows::Right || follows == Follows::RightAndDown ? growth : 0;
  const int dy = follows == Follows::Down || follows == Follows::RightAndDown ? growth : 0;
  return place.translated(dx, dy);
}

// A string_view need not end in a null character, so its length is passed along.
QString PlaceName(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

void PutInPlace(QWidget* control, std::string_view name) {
  // PlacedControl finds the control by this object name, so both go through PlaceName.
  control->setObjectName(PlaceName(name));
  control->setGeometry(PlayTabPlaceOf(name));
}

QPushButton* MakePlacedButton(QWidget* page, std::string_view name, const QString& text) {
  auto* b = new QPushButton(text, page);
  PutInPlace(b, name);
  b->setAutoDefault(false);
  return b;
}

QWidget* PlacedControl(const QWidget* page, std::string_view name) {
  return page->findChild<QWidget*>(PlaceName(name), Qt::FindDirectChildrenOnly);
}

}  // namespace tilora::ui
