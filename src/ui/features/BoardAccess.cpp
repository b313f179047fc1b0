// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/BoardAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <algorithm>

#include "solver/SolveCase.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// rowof and colof count from 0 while screen readers say places from 1: a cell with row 1 and
// column 0 reads "row 2, column 1". The cell is used as an index unchecked, so callers must pass a
// valid one.
QString Place(const TSliderBoard& b, int cell) {
  return QStringLiteral("row %1, column %2").arg(b.rowof[cell] + 1).arg(b.colof[cell] + 1);
}

// Searches the cells in order for the one holding this tile number. It gives -1 when no cell holds
// it, which TileName must catch before asking for a place.
int CellOf(const TSliderBoard& b, int tile) {
  for (int i = 0; i < b.Cells(); ++i)
    if (b.cells[static_cast<std::size_t>(i)] == tile) return i;
  return -1;
}

// A tile: a button that a screen reader can press to move it.
class TileAccessible : public QAccessibleWidget {
 public:
  explicit TileAccessible(TTilePanel* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

  // The name is worked out from the board at each request, so nothing stored can go stale after a
  // move. Other kinds of text, and a tile whose parent is not a board, fall back to the widget's
  // own answer.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      if (const TSliderBoard* b = Board()) return BoardAccess::TileName(*b, Tile()->Tag());
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // A press goes to the board as a click on this tile's number, so the board decides what comes of
  // it. Actions other than the press are dropped.
  void doAction(const QString& action) override {
    if (action == pressAction())
      if (TSliderBoard* b = Board()) b->ClickTile(Tile()->Tag());
  }

 private:
  TTilePanel* Tile() const { return static_cast<TTilePanel*>(widget()); }
  // The checked cast gives null when the tile's parent is not a board, which is why both callers
  // test the result.
  TSliderBoard* Board() const { return qobject_cast<TSliderBoard*>(widget()->parentWidget()); }
};

// The empty cell, which has no widget of its own: a child of the board's interface.
class BlankAccessible : public QAccessibleInterface {
 public:
  explicit BlankAccessible(TSliderBoard* board) : board_(board) {}

  bool isValid() const override { return !board_.isNull(); }
  // Null, as no QObject stands behind the empty cell. Qt therefore cannot look this interface up
  // by object; it is reached through the board's child().
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return board_ && t == QAccessible::Name ? BoardAccess::BlankName(*board_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // Works out the empty cell's square from its column and row, then maps it to screen coordinates,
  // which is what accessibility clients expect. With the blank in column 3, row 2 (from 0) and
  // tiles of 50 pixels, the square starts at (150, 100) on the board and is 50 by 50.
  QRect rect() const override {
    if (!board_) return {};
    const int b = board_->blankpos;
    const int edge = board_->tilesize;
    const QPoint at = board_->mapToGlobal(QPoint(board_->colof[b] * edge, board_->rowof[b] * edge));
    return QRect(at, QSize(board_->tilesize, board_->tilesize));
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = !board_ || !board_->isVisible();
    return s;
  }

 private:
  // Becomes null by itself when the board is destroyed, so an interface still held by a screen
  // reader then reports itself invalid instead of reaching a dead board.
  QPointer<TSliderBoard> board_;
};

// The board: its tiles, then the empty cell.
class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(TSliderBoard* board) : QAccessibleWidget(board, QAccessible::Grouping) {}
  ~BoardAccessible() override {
    // The empty cell's interface has no object whose end would remove it, so it is taken out of
    // Qt's registry and deleted here, by its id. If nobody ever asked for it there is nothing to
    // delete.
    if (blank_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(blank_));
  }
  // One more than the child widgets, for the empty cell. With 15 child widgets the count is 16,
  // and child(15) gives the empty cell; child() and indexOfChild() must keep to the same
  // numbering.
  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    return index == QAccessibleWidget::childCount() ? Blank() : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The test for null comes first because blank_ is itself null until the empty cell is first
    // asked for, and a null child would otherwise match it.
    return child && child == blank_ ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
  }

 private:
  // Makes the interface at the first request and hands out the same one afterwards, so
  // indexOfChild can compare pointers. Registering it gives it the id the destructor needs.
  QAccessibleInterface* Blank() const {
    if (!blank_) {
      blank_ = new BlankAccessible(static_cast<TSliderBoard*>(widget()));
      QAccessible::registerAccessibleInterface(blank_);
    }
    return blank_;
  }
  mutable QAccessibleInterface* blank_ = nullptr;
};

// Qt calls this with an object's class name, and again with its base classes' names while nothing
// is returned. The casts rely on the names matching the classes, so renaming either class means
// changing its string too. Null leaves other widgets to Qt's usual interfaces.
QAccessibleInterface* Factory(const QString& classname, QObject* object) {
  if (classname == QLatin1String("TTilePanel")) return new TileAccessible(static_cast<TTilePanel*>(object));
  if (classname == QLatin1String("TSliderBoard")) return new BoardAccessible(static_cast<TSliderBoard*>(object));
  return nullptr;
}

// What the board says after its position is replaced as a whole. A reason without a case gives an
// empty text, which Announce drops, so a new PositionChange stays silent until it gets a line
// here.
QString WhatChanged(PositionChange why, const TSliderBoard& b) {
  switch (why) {
    case PositionChange::Scramble: return QStringLiteral("Board scrambled");
    case PositionChange::Reset: return QStringLiteral("Board reset to its goal");
    case PositionChange::BackToStart: return QStringLiteral("Board back at its starting position");
    case PositionChange::SetupExchange: return QStringLiteral("Tiles exchanged");
    case PositionChange::CheatExchange: return QStringLiteral("Two tiles exchanged");
    case PositionChange::NewSize: return QStringLiteral("New %1 by %2 board").arg(b.ncols).arg(b.nrows);
    case PositionChange::NewGoal:
      // The clamp keeps the index inside the goal names 0 to 2 whatever the board holds.
      return QStringLiteral("Goal: %1").arg(QString::fromLatin1(kGoalNames[std::clamp(b.targettype, 0, 2)]));
    case PositionChange::Pasted: return QStringLiteral("Layout taken");
    case PositionChange::Shuffle: return QStringLiteral("Board shuffled");
  }
  return {};
}

}  // namespace

BoardAccess::BoardAccess(PlayWindow& window) : window_(window) {
  // A static local runs its initializer once per process, so making another BoardAccess does not
  // install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  Q_UNUSED(installed);
  PlayEvents& e = window_.Events();
  QObject::connect(&e, &PlayEvents::tileMoved, this, [this](int tile, int, int to, MoveOrigin) {
    TSliderBoard* b = window_.Board();
    // Tile numbers index b->tiles directly, so 0, negative numbers and those past the end are
    // turned away before the lookup.
    if (!b || tile < 1 || tile >= static_cast<int>(b->tiles.size())) return;
    // The tile's name contains its place, so a move changes it; the event tells screen readers to
    // ask for it again.
    QAccessibleEvent renamed(b->tiles[static_cast<std::size_t>(tile)], QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    Announce(QStringLiteral("Tile %1 moved to %2").arg(tile).arg(Place(*b, to)));
  });
  QObject::connect(&e, &PlayEvents::positionReplaced, this, [this](PositionChange why) {
    const TSliderBoard* b = window_.Board();
    if (!b) return;
    // A new position can move every tile at once, so each existing tile reports a changed name
    // before the single sentence about the whole board. Empty slots in the list are skipped.
    for (TTilePanel* t : b->tiles)
      if (t) {
        QAccessibleEvent renamed(t, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
      }
    Announce(WhatChanged(why, *b));
  });
  QObject::connect(&e, &PlayEvents::messageShown, this, [this](const QString& text) {
    // Matched word for word: if the window's message is reworded, this text must change with it or
    // the win is no longer announced.
    if (text == QLatin1String("You did it!")) Announce(text);
  });
}

void BoardAccess::Attach(TSliderBoard& board) { board.setAccessibleName(QStringLiteral("Puzzle board")); }

QString BoardAccess::TileName(const TSliderBoard& board, int tile) {
  const int cell = CellOf(board, tile);
  if (cell < 0) return QStringLiteral("Tile %1").arg(tile);
  return QStringLiteral("Tile %1, %2").arg(tile).arg(Place(board, cell));
}

QString BoardAccess::BlankName(const TSliderBoard& board) {
  return QStringLiteral("Blank, %1").arg(Place(board, board.blankpos));
}

// Speaks through the board's accessible description, so it needs a board; without one, or with an
// empty text, nothing is said.
void BoardAccess::Announce(const QString& text) {
  TSliderBoard* b = window_.Board();
  if (!b || text.isEmpty()) return;
  // Setting the description raises its change event; the same text again is said again too.
  if (b->accessibleDescription() == text) {
    // Two scrambles in a row give the same sentence, for example, and the event is sent by hand so
    // that the second is heard as well.
    QAccessibleEvent again(b, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&again);
  } else {
    b->setAccessibleDescription(text);
  }
}

}  // namespace tilora::ui
