#include "PlayTabPlaces.h"

#include <QWidget>

namespace tilora::ui {

QRect PlayTabPlaceOf(std::string_view name) {
  for (const PlayTabPlace& p : kPlayTabPlaces)
    if (p.name == name) return p.rect;
  return {};
}

QRect Followed(const QRect& place, Follows follows, int growth) {
  const int dx = follows == Follows::Right || follows == Follows::RightAndDown ? growth : 0;
  const int dy = follows == Follows::Down || follows == Follows::RightAndDown ? growth : 0;
  return place.translated(dx, dy);
}

void PutInPlace(QWidget* control, std::string_view name) {
  control->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  control->setGeometry(PlayTabPlaceOf(name));
}

}  // namespace tilora::ui
