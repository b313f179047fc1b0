// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens and how small it may become. The rules are plain functions of the
// screens, the geometry kept from the last run and the scaling switch, so they can be checked
// over a table of screens without a window:
// - the window never becomes smaller than the size it opens with while the board does not scale,
//   nor smaller than the scaling layout's least size (every control whole) while it does;
// - when the size it opens with does not fit on the screen, the scaling layout's least size is
//   the floor, and where even that does not fit, the window takes what the screen has and its
//   pages scroll;
// - a kept geometry is grown to that floor, shrunk to the screen and moved onto it; one that no
//   screen could show (a size below one pixel or beyond any screen) is not used at all.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QWidget;

namespace tilora::ui {

// The window's client area as it opens, the height of the link line at its foot, and where the
// window's frame opens on the screen (its top left corner).
inline constexpr QSize kWindowClient(820, 638);
inline constexpr int kLinkLineHeight = 20;
inline constexpr QPoint kWindowCorner(131, 82);

// The window as the last run left it, read from what QWidget::saveGeometry wrote.
struct KeptGeometry {
  QRect client;  // the client area of the window when neither maximized nor full screen
  bool maximized = false;
  bool fullscreen = false;
};

// The kept geometry, when the bytes are one and its numbers are sane; nothing otherwise.
std::optional<KeptGeometry> ReadKeptGeometry(const QByteArray& saved);

struct PlacementCase {
  std::vector<QRect> screens;         // each screen's available area in the window's pixels; the first is the primary
  std::optional<QRect> kept;          // the client area kept from the last run
  QMargins frame;                     // the window manager's frame around the client area
  QSize standard;                     // the client size the window opens with
  QPoint standardframe;               // where the frame's top left corner goes without a kept place
  QSize least;                        // the scaling layout's least client size
  bool scaling = false;               // "Scale board with window" is on
};

struct Placement {
  QRect client;   // the client area to use
  QSize minimum;  // the least client size the window may take
};

// The client size that fits on a screen of that area within that frame.
QSize RoomOn(const QRect& area, const QMargins& frame);
// The least client size the window may take on a screen with that room.
QSize MinimumClient(bool scaling, const QSize& standard, const QSize& least, const QSize& room);
// Where the window opens and its least size.
Placement PlaceWindow(const PlacementCase& c);

// The screens' available areas, the primary first.
std::vector<QRect> ScreenAreas();
// The window's frame: as the window manager drew it once known, with room for a title bar at least.
QMargins FrameOf(const QWidget& window);

}  // namespace tilora::ui
