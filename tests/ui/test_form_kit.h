// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the main-window tests: a fresh window on the recording platform, the memo
// as lines, clicks and keys delivered as a user makes them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "ui/window/Form1.h"
#include "UiTestPlatform.h"

class FormKit {
 public:
  std::unique_ptr<ManualClock> clock;
  std::unique_ptr<UiTestPlatform> platform;
  std::unique_ptr<TForm1> form;

  // A new window, shown, on its Play tab unless told otherwise, with a fixed random sequence;
  // with `manual`, on a clock of the test's own (ManualClock.h).
  bool Make(bool playtab = true, unsigned seed = 7, bool manual = false) {
    // Platforms and clocks are installed and removed last-in first-out: the old ones go before
    // the new ones are installed.
    Drop();
    if (manual) clock = std::make_unique<ManualClock>();
    platform = std::make_unique<UiTestPlatform>();
    platform->manual = clock.get();
    form = std::make_unique<TForm1>();
    platform->Seed(seed);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return false;
    form->activateWindow();
    if (playtab) form->fstoptim->setCurrentIndex(1);
    QCoreApplication::processEvents();
    return true;
  }
  void Drop() {
    form.reset();
    platform.reset();
    clock.reset();
  }

  TSliderBoard* Board() const { return form->board; }
  QWindow* Win() const { return form->windowHandle(); }

  std::vector<std::string> Memo() const {
    std::vector<std::string> lines;
    for (int i = 0; i < form->MemoLineCount(); ++i) lines.push_back(form->MemoLine(i));
    return lines;
  }

  void Click(QAbstractButton* b) const { QTest::mouseClick(b, Qt::LeftButton); }
  // A click on a radio item's button (a radio button answers on its circle and its text only).
  void Choose(TRadioGroup* g, int item) const {
    QRadioButton* b = g->Button(item);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2));
  }

  // A click on a tile through the window system (press and release on the tile's centre).
  void ClickTile(int tile) const {
    QWidget* t = Board()->tiles[static_cast<std::size_t>(tile)];
    const QPoint at = t->mapTo(form.get(), t->rect().center());
    QTest::mouseClick(Win(), Qt::LeftButton, {}, at);
  }

  // A setup-mode drag of one tile onto another's cell (onto its own cell when they are the
  // same), with the left button held, through the window system.
  void DragTile(int from, int onto) const {
    QWidget* f = Board()->tiles[static_cast<std::size_t>(from)];
    QWidget* t = Board()->tiles[static_cast<std::size_t>(onto)];
    const QPoint a = f->mapTo(form.get(), f->rect().center());
    const QPoint b = t->mapTo(form.get(), t->rect().center());
    QTest::mousePress(Win(), Qt::LeftButton, {}, a);
    QTest::mouseMove(Win(), b);
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, b);
  }

  // A character typed into a widget that has the keyboard focus, as the user types it.
  void Type(QWidget* w, char c) const {
    w->setFocus();
    QTest::keyClick(w, c);
  }

  int CellOf(int tile) const {
    for (int i = 0; i < Board()->Cells(); ++i)
      if (Board()->cells[i] == tile) return i;
    return -1;
  }

  // Every tile widget stands on the cell that holds its number and the blank is where the
  // board says.
  bool TilesOnCells() const {
    const TSliderBoard* b = Board();
    for (int i = 0; i < b->Cells(); ++i) {
      const int t = b->cells[i];
      if (t == 0) {
        if (b->blankpos != i) return false;
        continue;
      }
      const QPoint want(b->colof[i] * b->tilesize, b->rowof[i] * b->tilesize);
      if (b->tiles[t]->pos() != want) return false;
    }
    return true;
  }

  // Scrambles through the window's own controls with a given count.
  void Scramble(int moves) const {
    form->UpDown1->setValue(moves);
    Click(form->ScrambleBtn);
  }
};
