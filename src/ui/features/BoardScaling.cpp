// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/BoardScaling.h"

#include <QCheckBox>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <algorithm>

#include "ui/app/WindowPlacement.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PageArea.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

const QString kScaleKey = QStringLiteral("window/scaleboard");

}  // namespace

BoardScaling::BoardScaling(PlayWindow& window) : window_(window), top_(*window.Pages()->window()) {
  QWidget* page = window_.PlayPage();
  box = new QCheckBox(QStringLiteral("Scale board with window"), page);
  PutInPlace(box, "ScaleBox");
  box->setAccessibleName(QStringLiteral("Scale board with window"));
  box->setToolTip(QStringLiteral("The board grows when the window is made larger than it opens"));
  NarrowToFit(box, box->text(), box->width() - 22);
  QObject::connect(box, &QCheckBox::toggled, this, [this] { window_.Guard([this] { Apply(); }); });
  QObject::connect(&window_.Events(), &PlayEvents::tileMoved, this, [this] {
    if (waiting_) Apply();
  });
  // The window's own controls that follow the board, at the places the window gave them.
  for (const auto& c : kFollowingWindowControls)
    if (QWidget* w = PlacedControl(page, c.name)) own_.push_back({w, w->geometry(), c.follows});
  top_.installEventFilter(this);
}

bool BoardScaling::On() const { return box->isChecked(); }

void BoardScaling::SetOn(bool on) { box->setChecked(on); }

int BoardScaling::Growth() const {
  if (!On()) return 0;
  return std::max(0, std::min(top_.width() - kWindowClient.width(), top_.height() - kWindowClient.height()));
}

std::vector<BoardScaling::Following> BoardScaling::Followers() const {
  std::vector<Following> out = own_;
  for (const PlayTabPlace& p : kPlayTabPlaces)
    if (QWidget* w = PlacedControl(window_.PlayPage(), p.name)) out.push_back({w, p.rect, p.follows});
  return out;
}

QSize BoardScaling::LeastWindow() const {
  QRect used;
  // The Play tab's controls where they stand at the default size: those that follow the board
  // at their default places, the board as its largest box (the template's), hidden ones too.
  // Every other page's controls where they stand.
  const QWidget* playpage = window_.PlayPage();
  const QWidget* board = window_.Board();
  const std::vector<Following> followers = Followers();
  const QTabWidget* pages = window_.Pages();
  for (int i = 0; i < pages->count(); ++i) {
    const QWidget* page = pages->widget(i);
    for (const QObject* o : page->children()) {
      const auto* w = qobject_cast<const QWidget*>(o);
      if (!w || w->isWindow() || w == board) continue;
      QRect place = w->geometry();
      if (page == playpage)
        for (const Following& f : followers)
          if (f.widget == w) place = f.place;
      used |= place;
    }
  }
  for (const PlayTabPlace& p : kPlayTabPlaces) used |= p.rect;  // added controls not made yet
  QMargins frame;
  if (const auto* control = qobject_cast<const PageControl*>(pages))
    frame = control->PageMargins();
  else if (const QWidget* page = pages->currentWidget())
    frame = QMargins(0, 0, pages->width() - page->width(), pages->height() - page->height());
  return QSize(used.right() + 1 + frame.left() + frame.right(),
               used.bottom() + 1 + frame.top() + frame.bottom() + kLinkLineHeight);
}

void BoardScaling::UpdateMinimum() {
  const QSize least = LeastWindow();
  window_.SetLeastPages(least - QSize(0, kLinkLineHeight));
  const QRect area = top_.screen() ? top_.screen()->availableGeometry() : QRect(QPoint(0, 0), least);
  const QSize minimum = MinimumClient(On(), kWindowClient, least, RoomOn(area, FrameOf(top_)));
  if (top_.minimumSize() != minimum) top_.setMinimumSize(minimum);
}

void BoardScaling::Apply() {
  TSliderBoard* b = window_.Board();
  if (!b) return;
  if (b->sliding) {
    waiting_ = true;  // the slide's own pixel steps are under way
    return;
  }
  waiting_ = false;
  if (b->dragging) window_.EndBoardDrag();
  const int growth = Growth();
  UpdateMinimum();
  for (const Following& f : Followers())
    f.widget->setGeometry(Followed(f.place, f.follows, growth));
  ScaleBoard(growth);
}

void BoardScaling::ScaleBoard(int growth) {
  TSliderBoard* b = window_.Board();
  const QWidget* panel = window_.BoardTemplate();
  const int box = panel->width() + growth;
  // The longer side decides the tile edge, as it does at the default size.
  const int side = std::max(b->ncols, b->nrows);
  const int base = panel->width() / side;  // the tile edge at the default size
  const int tile = box / side;
  if (tile == b->tilesize) return;
  // Numbers and bevels grow with the tile, never below their size at the default size (the
  // board narrows numbers that would not fit their tiles).
  QFont f = panel->font();
  f.setPixelSize(std::max(f.pixelSize(), (f.pixelSize() * tile + base / 2) / base));
  b->setFont(f);
  const int bevel = TSliderBoard::BevelFor(base);
  b->bevel = std::max(bevel, (bevel * tile + base / 2) / base);
  b->SetTileSize(tile);
  b->update();
}

bool BoardScaling::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &top_) return false;
  const QEvent::Type type = event->type();
  if ((type == QEvent::Resize || type == QEvent::Show) && On())
    window_.Guard([this] { Apply(); });
  else if (type == QEvent::Show || type == QEvent::ScreenChangeInternal)
    window_.Guard([this] { UpdateMinimum(); });  // the window's frame or its screen is known now
  return false;
}

void BoardScaling::Restore(QSettings& settings) {
  if (settings.contains(kScaleKey)) SetOn(settings.value(kScaleKey).toBool());
}

void BoardScaling::Store(QSettings& settings) const { settings.setValue(kScaleKey, On()); }

}  // namespace tilora::ui
