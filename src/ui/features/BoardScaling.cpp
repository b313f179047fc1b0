// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/BoardScaling.h"

#include <QCheckBox>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "ui/app/WindowPlacement.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/widgets/PageArea.h"
#include "ui/window/Form1.h"

namespace tilora::ui {

namespace {

const QString kScaleKey = QStringLiteral("window/scaleboard");

}  // namespace

BoardScaling::BoardScaling(TForm1& form) : form_(form) {
  box = new QCheckBox(QStringLiteral("Scale board with window"), form_.TabSheet2);
  PutInPlace(box, "ScaleBox");
  box->setAccessibleName(QStringLiteral("Scale board with window"));
  box->setToolTip(QStringLiteral("The board grows when the window is made larger than it opens"));
  NarrowToFit(box, box->text(), box->width() - 22);
  QObject::connect(box, &QCheckBox::toggled, this, [this] { form_.Guard([this] { Apply(); }); });
  QObject::connect(&form_.events, &PlayEvents::tileMoved, this, [this] {
    if (waiting_) Apply();
  });
  // The window's own controls that follow the board, at the places the window gave them.
  form_.Memo1->setObjectName(QStringLiteral("Memo1"));
  form_.ClearStatsBtn->setObjectName(QStringLiteral("ClearStatsBtn"));
  for (const auto& c : kFollowingWindowControls)
    if (QWidget* w = PlacedControl(form_.TabSheet2, c.name)) own_.push_back({w, w->geometry(), c.follows});
  form_.installEventFilter(this);
}

bool BoardScaling::On() const { return box->isChecked(); }

void BoardScaling::SetOn(bool on) { box->setChecked(on); }

int BoardScaling::Growth() const {
  if (!On()) return 0;
  return std::max(0, std::min(form_.width() - TForm1::kClientWidth, form_.height() - TForm1::kClientHeight));
}

std::vector<BoardScaling::Following> BoardScaling::Followers() const {
  std::vector<Following> out = own_;
  for (const PlayTabPlace& p : kPlayTabPlaces)
    if (QWidget* w = PlacedControl(form_.TabSheet2, p.name)) out.push_back({w, p.rect, p.follows});
  return out;
}

QSize BoardScaling::LeastWindow() const {
  QRect used;
  for (const QObject* o : form_.TabSheet1->children())
    if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow()) used |= w->geometry();
  // The Play tab's controls where they stand at the default size: those that follow the board
  // at their default places, the board as its largest box (the template's), hidden ones too.
  const std::vector<Following> followers = Followers();
  for (const QObject* o : form_.TabSheet2->children()) {
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w || w->isWindow() || w == form_.board) continue;
    QRect place = w->geometry();
    for (const Following& f : followers)
      if (f.widget == w) place = f.place;
    used |= place;
  }
  for (const PlayTabPlace& p : kPlayTabPlaces) used |= p.rect;  // added controls not made yet
  QMargins frame;
  if (const auto* pages = qobject_cast<const PageControl*>(form_.fstoptim))
    frame = pages->PageMargins();
  else if (const QWidget* page = form_.fstoptim->currentWidget())
    frame = QMargins(0, 0, form_.fstoptim->width() - page->width(), form_.fstoptim->height() - page->height());
  return QSize(used.right() + 1 + frame.left() + frame.right(),
               used.bottom() + 1 + frame.top() + frame.bottom() + TForm1::kLinkHeight);
}

void BoardScaling::UpdateMinimum() {
  const QSize least = LeastWindow();
  form_.SetLeastPages(least - QSize(0, TForm1::kLinkHeight));
  const QRect area = form_.screen() ? form_.screen()->availableGeometry() : QRect(QPoint(0, 0), least);
  const QSize minimum = MinimumClient(On(), QSize(TForm1::kClientWidth, TForm1::kClientHeight), least,
                                      RoomOn(area, FrameOf(form_)));
  if (form_.minimumSize() != minimum) form_.setMinimumSize(minimum);
}

void BoardScaling::Apply() {
  TSliderBoard* b = form_.board;
  if (!b) return;
  if (b->sliding) {
    waiting_ = true;  // the slide's own pixel steps are under way
    return;
  }
  waiting_ = false;
  if (b->dragging) form_.EndBoardDrag();
  const int growth = Growth();
  UpdateMinimum();
  for (const Following& f : Followers())
    f.widget->setGeometry(Followed(f.place, f.follows, growth));
  ScaleBoard(growth);
}

void BoardScaling::ScaleBoard(int growth) {
  TSliderBoard* b = form_.board;
  const int box = form_.Panel1->width() + growth;
  const int base = form_.Panel1->width() / b->ncols;  // the tile edge at the default size
  const int tile = box / b->ncols;
  if (tile == b->tilesize) return;
  // Numbers and bevels grow with the tile, never below their size at the default size.
  QFont f = form_.Panel1->font();
  f.setPixelSize(std::max(f.pixelSize(), (f.pixelSize() * tile + base / 2) / base));
  b->setFont(f);
  b->bevel = std::max(4, (4 * tile + base / 2) / base);
  b->SetTileSize(tile);
  b->update();
}

bool BoardScaling::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_) return false;
  const QEvent::Type type = event->type();
  if ((type == QEvent::Resize || type == QEvent::Show) && On())
    form_.Guard([this] { Apply(); });
  else if (type == QEvent::Show || type == QEvent::ScreenChangeInternal)
    form_.Guard([this] { UpdateMinimum(); });  // the window's frame or its screen is known now
  return false;
}

void BoardScaling::Restore(QSettings& settings) {
  if (settings.contains(kScaleKey)) SetOn(settings.value(kScaleKey).toBool());
}

void BoardScaling::Store(QSettings& settings) const { settings.setValue(kScaleKey, On()); }

}  // namespace tilora::ui
