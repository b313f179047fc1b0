// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/LayoutTransfer.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include "play/Layouts.h"
#include "platform/Platform.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

LayoutTransfer::LayoutTransfer(PlayWindow& window) : window_(window) {
  button = MakePlacedButton(window_.PlayPage(), "SetLayoutBtn", QStringLiteral("Set layout..."));
  button->setAccessibleName(QStringLiteral("Set layout"));
  button->setToolTip(QStringLiteral("Type or paste a layout such as (1,2,3,4,5,6,7,8,0); Ctrl+C and Ctrl+V on the "
                                    "board copy and paste one"));
  QObject::connect(button, &QPushButton::clicked, this, [this] { window_.Guard([this] { AskAndTake(); }); });
  QObject::connect(&window_.Events(), &PlayEvents::busyChanged, this, [this] { Refresh(); });
}

void LayoutTransfer::Attach(TSliderBoard& board) {
  auto* copy = new QAction(&board);
  copy->setShortcut(QKeySequence::Copy);
  auto* paste = new QAction(&board);
  paste->setShortcut(QKeySequence::Paste);
  for (QAction* a : {copy, paste}) {
    a->setShortcutContext(Qt::WidgetShortcut);  // on the board only: text boxes keep their own
    board.addAction(a);
  }
  QObject::connect(copy, &QAction::triggered, this, [this] { window_.Guard([this] { Copy(); }); });
  QObject::connect(paste, &QAction::triggered, this, [this] { window_.Guard([this] { Paste(); }); });
}

void LayoutTransfer::Copy() {
  if (const TSliderBoard* b = window_.Board())
    QGuiApplication::clipboard()->setText(QString::fromStdString(SliderCore::CellsToText(b->cells)));
}

void LayoutTransfer::Paste() { Take(QGuiApplication::clipboard()->text().toStdString()); }

void LayoutTransfer::AskAndTake() {
  const TSliderBoard* b = window_.Board();
  if (window_.Events().Busy() || !b) return;
  std::string text = SliderCore::CellsToText(b->cells);
  if (AskText("Layout: the tile numbers row by row, 0 for the blank, for example (1,2,3,4,5,6,7,8,0)", text))
    Take(text);
}

void LayoutTransfer::Take(const std::string& text) {
  if (window_.Events().Busy()) return;
  window_.Command([this, text] { TakeNow(text); });
}

bool LayoutTransfer::TakeNow(const std::string& text) {
  if (!window_.Board() || window_.MovesUnderWay()) return false;
  // A layout of the board's own size is read for it (a board the size list does not hold has
  // its own count of cells); any other is read for the size its count of numbers gives.
  LayoutReading r = ReadLayout(text, TBoardDims{window_.Board()->ncols, window_.Board()->nrows});
  if (!r.Ok()) r = ReadLayout(text);
  if (!r.Ok()) {
    ShowMessage("Not a layout: " + r.error + ".");
    return false;
  }
  // The board's own size decides, not the size list's selection: a click on another size may
  // be waiting its turn in the command queue, with the list already showing it.
  if (r.cols != window_.Board()->ncols || r.rows != window_.Board()->nrows) window_.SelectBoardSize(r.cols, r.rows);
  TSliderBoard* b = window_.Board();
  window_.EndBoardDrag();
  if (!b->SetLayout(r.cells)) return false;
  // The move counter starts again, as after a scramble.
  window_.BeginGameHere(0);
  b->ShowSetup();
  window_.SaveStart();
  window_.Events().Replaced(PositionChange::Pasted);
  return true;
}

void LayoutTransfer::Refresh() { button->setEnabled(!window_.Events().Busy()); }

}  // namespace tilora::ui
