// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/WindowPlacement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tilora::ui {

namespace {

// What QWidget::saveGeometry writes first.
constexpr quint32 kGeometryMagic = 0x1D9D0CB;
constexpr quint16 kGeometryMajor = 3;
// No screen is wider or higher than this, and no place lies further out (the window system's
// coordinates are 16-bit).
constexpr qint64 kMaxExtent = 32767;
constexpr qint64 kMaxCoordinate = 32767;

// A rectangle as saveGeometry streams it: left, top, right, bottom.
std::optional<QRect> ReadRect(QDataStream& in) {
  qint32 left = 0, top = 0, right = 0, bottom = 0;
  in >> left >> top >> right >> bottom;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  const qint64 width = qint64{right} - left + 1;
  const qint64 height = qint64{bottom} - top + 1;
  if (width < 1 || height < 1 || width > kMaxExtent || height > kMaxExtent) return std::nullopt;
  if (left < -kMaxCoordinate || top < -kMaxCoordinate || left > kMaxCoordinate || top > kMaxCoordinate)
    return std::nullopt;
  return QRect(left, top, static_cast<int>(width), static_cast<int>(height));
}

qint64 Overlap(const QRect& a, const QRect& b) {
  const QRect i = a.intersected(b);
  return i.isEmpty() ? 0 : qint64{i.width()} * i.height();
}

}  // namespace

std::optional<KeptGeometry> ReadKeptGeometry(const QByteArray& saved) {
  QDataStream in(saved);
  in.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0, minor = 0;
  in >> magic >> major >> minor;
  if (in.status() != QDataStream::Ok || magic != kGeometryMagic || major != kGeometryMajor) return std::nullopt;
  qint32 frame[4] = {};  // the frame's rectangle: the client area below says all that is used
  for (qint32& v : frame) in >> v;
  const std::optional<QRect> normal = ReadRect(in);
  qint32 screen = 0;
  quint8 maximized = 0, fullscreen = 0;
  in >> screen >> maximized >> fullscreen;
  if (!normal || in.status() != QDataStream::Ok) return std::nullopt;
  return KeptGeometry{*normal, maximized != 0, fullscreen != 0};
}

QSize RoomOn(const QRect& area, const QMargins& frame) {
  return QSize(std::max(1, area.width() - frame.left() - frame.right()),
               std::max(1, area.height() - frame.top() - frame.bottom()));
}

QSize MinimumClient(bool scaling, const QSize& standard, const QSize& least, const QSize& room) {
  QSize want = scaling ? least : standard;
  // The size the window opens with does not fit: the scaling layout's least size, which keeps
  // every control whole, and below that what the screen has (the pages then scroll).
  if (want.width() > room.width() || want.height() > room.height()) want = least;
  return want.boundedTo(room);
}

Placement PlaceWindow(const PlacementCase& c) {
  // The screen that shows most of the kept window; else the one at the standard place; else the primary.
  QRect area = c.screens.empty() ? QRect(QPoint(0, 0), c.standard) : c.screens.front();
  bool found = false;
  if (c.kept) {
    qint64 best = 0;
    for (const QRect& s : c.screens)
      if (const qint64 o = Overlap(s, *c.kept); o > best) {
        best = o;
        area = s;
        found = true;
      }
  }
  if (!found)
    for (const QRect& s : c.screens)
      if (s.contains(c.standardframe)) {
        area = s;
        break;
      }
  const QSize room = RoomOn(area, c.frame);
  Placement p;
  p.minimum = MinimumClient(c.scaling, c.standard, c.least, room);
  const QSize size = (c.kept ? c.kept->size() : c.standard).expandedTo(p.minimum).boundedTo(room);
  QPoint at = c.kept ? c.kept->topLeft() : c.standardframe + QPoint(c.frame.left(), c.frame.top());
  // The whole frame on the screen.
  const int left = area.left() + c.frame.left();
  const int top = area.top() + c.frame.top();
  at.setX(std::clamp(at.x(), left, left + room.width() - size.width()));
  at.setY(std::clamp(at.y(), top, top + room.height() - size.height()));
  p.client = QRect(at, size);
  return p;
}

std::vector<QRect> ScreenAreas() {
  std::vector<QRect> areas;
  if (QScreen* primary = QGuiApplication::primaryScreen()) areas.push_back(primary->availableGeometry());
  for (QScreen* s : QGuiApplication::screens())
    if (s != QGuiApplication::primaryScreen()) areas.push_back(s->availableGeometry());
  return areas;
}

QMargins FrameOf(const QWidget& window) {
  QMargins frame;
  if (const QWindow* w = window.windowHandle()) frame = w->frameMargins();
  // Before the window manager has framed the window (or where there is none), room for a title
  // bar, as Qt itself assumes; so the room known later is never larger than the room the window
  // was placed in, and its minimum never pushes it off the screen.
  frame.setTop(std::max(frame.top(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
  return frame;
}

}  // namespace tilora::ui
