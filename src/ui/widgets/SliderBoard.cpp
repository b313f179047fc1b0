// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/SliderBoard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

tilora::TemplatePanel TemplateOf(QWidget* t) {
  tilora::TemplatePanel p;
  p.left = t->x();
  p.top = t->y();
  p.width = t->width();
  const QColor c = t->palette().color(QPalette::Window);
  p.colour = (static_cast<std::uint32_t>(c.red()) << 16) | (static_cast<std::uint32_t>(c.green()) << 8) |
             static_cast<std::uint32_t>(c.blue());
  return p;
}

QColor ToQColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

tilora::TMouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return tilora::TMouseButton::Left;
    case Qt::RightButton: return tilora::TMouseButton::Right;
    default: return tilora::TMouseButton::Middle;
  }
}

}  // namespace

TSliderBoard::TSliderBoard(QWidget* templatepanel, int cols, int rows)
    : QFrame(templatepanel->parentWidget()), SliderCore(TemplateOf(templatepanel), cols, rows) {
  setFrameShape(QFrame::NoFrame);
  setGeometry(boardleft, boardtop, boardwidth, boardheight);
  setFont(templatepanel->font());
  setAutoFillBackground(true);
  bevel = BevelFor(tilesize);
  FitNumbers();
  tiles.assign(Cells(), nullptr);
  for (int t = 1; t < Cells(); ++t) {
    auto* w = new TTilePanel(this, t);
    w->setGeometry(tileleft[t], tiletop[t], tilesize, tilesize);
    tiles[t] = w;
  }
  ColourChanged();
  show();
}

TSliderBoard::~TSliderBoard() = default;

void TSliderBoard::TileMoved(int t) {
  if (t < 1 || t >= static_cast<int>(tiles.size()) || !tiles[t]) return;
  tiles[t]->move(tileleft[t], tiletop[t]);  // Qt repaints what the move uncovers and covers
}

void TSliderBoard::RepaintTile(int t) {
  if (t >= 1 && t < static_cast<int>(tiles.size()) && tiles[t]) tiles[t]->update();
}

void TSliderBoard::RepaintBoard() { update(); }

void TSliderBoard::ColourChanged() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(colour));
  setPalette(pal);
  update();
}

void TSliderBoard::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus() || blankpos >= Cells()) return;
  QPainter p(this);
  const QRectF cell(colof[blankpos] * tilesize, rowof[blankpos] * tilesize, tilesize, tilesize);
  const qreal inset = std::max(3, tilesize / 12);
  const QRectF frame = cell.adjusted(inset, inset, -inset, -inset);
  // White dashes over a black line read on the green and on the red board alike.
  QPen pen(Qt::black, 2);
  p.setPen(pen);
  p.drawRect(frame);
  pen.setColor(Qt::white);
  pen.setStyle(Qt::DashLine);
  p.setPen(pen);
  p.drawRect(frame);
}

void TSliderBoard::SizeChanged() {
  setGeometry(boardleft, boardtop, boardwidth, boardheight);
  FitNumbers();
  ScalePicture();
  for (TTilePanel* w : tiles)
    if (w) w->resize(tilesize, tilesize);
}

int TSliderBoard::BevelFor(int edge) { return std::clamp(edge / 12, 1, 4); }

void TSliderBoard::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitNumbers();
}

void TSliderBoard::FitNumbers() {
  QFont f = font();
  // Digits are equally wide in the board's font: the highest number is the widest.
  const QString widest = QString::number(std::max(1, Cells() - 1));
  const int room = tilesize - 4 * bevel - 2;
  while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(widest) > room) f.setPixelSize(f.pixelSize() - 1);
  numberfont_ = f;
  for (TTilePanel* w : tiles)
    if (w) w->update();
}

void TSliderBoard::SetPicture(const QImage& picture) {
  picture_ = picture;
  ScalePicture();
}

void TSliderBoard::SetNumbersShown(bool shown) {
  if (numbers_ == shown) return;
  numbers_ = shown;
  for (TTilePanel* w : tiles)
    if (w) w->update();
}

void TSliderBoard::ScalePicture() {
  scaled_ = QImage();
  if (!picture_.isNull() && boardwidth > 0 && boardheight > 0) {
    // The largest part of the picture with the board's proportions, around its centre.
    const QSize want = QSize(boardwidth, boardheight).scaled(picture_.size(), Qt::KeepAspectRatio);
    const QRect crop(QPoint((picture_.width() - want.width()) / 2, (picture_.height() - want.height()) / 2), want);
    scaled_ = picture_.copy(crop).scaled(boardwidth, boardheight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  for (TTilePanel* w : tiles)
    if (w) w->update();
}

QRect TSliderBoard::PictureSource(int t) const {
  if (scaled_.isNull() || t < 1 || t >= static_cast<int>(goalcell.size())) return {};
  const int cell = goalcell[static_cast<std::size_t>(t)];
  if (cell < 0 || cell >= Cells()) return {};
  return QRect(colof[static_cast<std::size_t>(cell)] * tilesize, rowof[static_cast<std::size_t>(cell)] * tilesize,
               tilesize, tilesize);
}

void TSliderBoard::BringToFront(int t) {
  if (t >= 1 && t < static_cast<int>(tiles.size()) && tiles[t]) tiles[t]->raise();
}

TTilePanel::TTilePanel(TSliderBoard* board, int tag) : QWidget(board), board_(board), tag_(tag) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTilePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  const QRect source = board_->PictureSource(tag_);
  if (source.isEmpty()) p.fillRect(r, pal.color(QPalette::Button));
  else p.drawImage(r, board_->ScaledPicture(), source);
  // Two raised bevels, the outer and the inner one, each bevel pixels wide: light on the top and
  // left edges, dark on the bottom and right.
  const QColor light = pal.color(QPalette::Light);
  const QColor dark = pal.color(QPalette::Dark);
  for (int i = 0; i < 2 * board_->bevel; ++i) {
    const QRect e = r.adjusted(i, i, -i, -i);
    p.setPen(light);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
    p.setPen(dark);
    p.drawLine(e.bottomLeft(), e.bottomRight());
    p.drawLine(e.topRight(), e.bottomRight());
  }
  if (!board_->NumbersShown()) return;
  p.setFont(board_->NumberFont());
  const QString number = QString::number(tag_);
  if (!source.isEmpty()) {
    // On a picture the number stands on a small plate of the tile's colour, so it reads on any
    // part of the image.
    const QRect plate = QFontMetrics(board_->NumberFont()).boundingRect(number).adjusted(-3, -1, 3, 1);
    p.fillRect(QRect(QPoint(0, 0), plate.size()).translated(r.center() - QPoint(plate.width() / 2, plate.height() / 2)),
               pal.color(QPalette::Button));
  }
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(r, Qt::AlignCenter, number);
}

void TTilePanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressedleft_ = true;
  const QPoint pos = e->position().toPoint();
  board_->TileMouseDown(tag_, ToButton(e->button()), pos.x(), pos.y());
}

void TTilePanel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  board_->TileMouseMove(tag_, (e->buttons() & Qt::LeftButton) != 0, pos.x(), pos.y());
}

void TTilePanel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // A left click (press and release inside the tile) raises the click first, the mouse-up after.
  // The click may slide this tile while events run, so guard against the board going away.
  QPointer<TTilePanel> self(this);
  if (e->button() == Qt::LeftButton && pressedleft_ && rect().contains(pos)) {
    pressedleft_ = false;
    board_->ClickTile(tag_);
    if (!self) return;
  }
  if (e->button() == Qt::LeftButton) pressedleft_ = false;
  board_->TileMouseUp(tag_, ToButton(e->button()), pos.x(), pos.y());
}
