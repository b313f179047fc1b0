// SPDX-License-Identifier: GPL-3.0-or-later
// The board that grows with the window: tile sizes and places at three window sizes, the
// default size unchanged to the pixel, the smallest window with the switch on and off, and a
// resize in the middle of a slide or a drag.
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "OffscreenScreens.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

class BoardScalingTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::BoardScaling& Scaling() const { return *kit.form->comforts->scaling; }
  QImage Page() const { return kit.form->TabSheet2->grab().toImage(); }
  void Resize(int w, int h) const {
    kit.form->resize(w, h);
    QCoreApplication::processEvents();
  }
  // Every child of the Play tab lies inside the page.
  bool AllInside() const {
    const QRect page = kit.form->TabSheet2->rect();
    for (const QObject* o : kit.form->TabSheet2->children())
      if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden() && !page.contains(w->geometry()))
        return false;
    return true;
  }
  // The room the controls of a page take, hidden ones too (the board's template aside).
  QRect Used(const QWidget* page) const {
    QRect used;
    for (const QObject* o : page->children())
      if (const auto* w = qobject_cast<const QWidget*>(o); w && w != kit.form->Panel1) used |= w->geometry();
    return used;
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  void defaultSizeIsUnchanged() {
    TForm1* f = kit.form.get();
    QVERIFY(!Scaling().On());  // off at the first start
    QCOMPARE(f->minimumSize(), QSize(820, 638));
    const QImage off = Page();
    Scaling().SetOn(true);
    QCoreApplication::processEvents();
    QCOMPARE(kit.Board()->geometry(), QRect(336, 8, 288, 288));
    QCOMPARE(kit.Board()->font().pixelSize(), 16);
    QCOMPARE(kit.Board()->bevel, 4);
    // Pixel for pixel the same page, but for the switch's own tick.
    const QImage on = Page();
    QCOMPARE(on.size(), off.size());
    const QRect box = Scaling().box->geometry();
    for (int y = 0; y < on.height(); ++y)
      for (int x = 0; x < on.width(); ++x)
        if (!box.contains(x, y) && on.pixel(x, y) != off.pixel(x, y))
          QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
  }

  void threeWindowSizes_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("growth");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("font");
    QTest::newRow("default 4X4") << QSize(820, 638) << 2 << 0 << 72 << 16;
    QTest::newRow("wider than high 4X4") << QSize(1000, 800) << 2 << 162 << 112 << 25;
    QTest::newRow("large 4X4") << QSize(1400, 1100) << 2 << 462 << 187 << 42;
    QTest::newRow("large 5X5") << QSize(1400, 1100) << 3 << 462 << 150 << 42;
    QTest::newRow("large 4X2") << QSize(1400, 1100) << 4 << 462 << 187 << 42;
    QTest::newRow("only wider 2X2") << QSize(1400, 638) << 0 << 0 << 144 << 16;
  }

  void threeWindowSizes() {
    QFETCH(QSize, window);
    QFETCH(int, size);
    QFETCH(int, growth);
    QFETCH(int, tile);
    QFETCH(int, font);
    TForm1* f = kit.form.get();
    Scaling().SetOn(true);
    if (size != 2) kit.Choose(f->SizeGrp, size);
    kit.Scramble(30);
    Resize(window.width(), window.height());
    TSliderBoard* b = kit.Board();
    QCOMPARE(Scaling().Growth(), growth);
    QCOMPARE(b->tilesize, tile);
    QCOMPARE(b->geometry(), QRect(336, 8, tile * b->ncols, tile * b->nrows));
    QCOMPARE(b->tiles[1]->size(), QSize(tile, tile));
    QCOMPARE(b->font().pixelSize(), font);
    QVERIFY(kit.TilesOnCells());
    // Below the board and right of it, the controls move with it; left of it they stay.
    QCOMPARE(f->Memo1->geometry(), QRect(336, 312 + growth, 441, 225));
    QCOMPARE(f->ClearStatsBtn->geometry(), QRect(656 + growth, 272 + growth, 121, 25));
    QCOMPARE(f->comforts->undo->undobutton->geometry(), QRect(640 + growth, 120, 66, 25));
    QCOMPARE(f->comforts->timer->recordlabel->geometry(), QRect(336, 542 + growth, 441, 16));
    QCOMPARE(f->comforts->timer->timelabel->geometry().topLeft(), QPoint(262, 540));
    QCOMPARE(f->BtnGroup->geometry(), QRect(8, 8, 313, 441));
    QCOMPARE(f->MoveEdt->geometry(), QRect(280, 504, 41, 32));
    QVERIFY(AllInside());
    // A click still finds its tile, and a new board takes the size at once.
    const int cell = b->blankpos == 0 ? 1 : b->blankpos - 1;
    if (b->IsAdjacent(cell)) {
      kit.ClickTile(b->cells[static_cast<std::size_t>(cell)]);
      QCOMPARE(static_cast<int>(b->blankpos), cell);
    }
    kit.Choose(f->SizeGrp, 1);
    QCOMPARE(kit.Board()->tilesize, (289 + growth) / 3);
    QVERIFY(kit.TilesOnCells());
  }

  void theWindowCannotCutAControlOff() {
    TForm1* f = kit.form.get();
    // Off, the window cannot become smaller than it opens.
    Resize(500, 400);
    QCOMPARE(f->size(), QSize(820, 638));
    Scaling().SetOn(true);
    QCoreApplication::processEvents();
    const QSize least = f->minimumSize();
    QVERIFY(least.width() <= 820 && least.height() <= 638);
    QVERIFY(least.width() >= 777 && least.height() >= 558);
    Resize(500, 400);
    QCOMPARE(f->size(), least);
    QVERIFY(AllInside());
    QCOMPARE(kit.Board()->tilesize, 72);  // below the default size nothing moves
    // The least size is the true one: both pages hold every control whole, and one of them
    // reaches the right edge of a page and one its foot (the introduction's text box).
    QRect used = Used(f->TabSheet2);
    f->fstoptim->setCurrentIndex(0);
    QCoreApplication::processEvents();
    used |= Used(f->TabSheet1);
    QVERIFY(f->TabSheet1->rect().contains(f->RichEdit1->geometry()));
    QCOMPARE(f->TabSheet1->size(), QSize(used.right() + 1, used.bottom() + 1));
    f->fstoptim->setCurrentIndex(1);
    // However large the window has been, it shrinks back to that size.
    Resize(1000, 800);
    Resize(500, 400);
    QCOMPARE(f->size(), least);
    QVERIFY(AllInside());
    Scaling().SetOn(false);
    QCOMPARE(f->minimumSize(), QSize(820, 638));
    QCOMPARE(f->size(), QSize(820, 638));
  }

  void switchedOffEverythingGoesBack() {
    TForm1* f = kit.form.get();
    Scaling().SetOn(true);
    Resize(1300, 1000);
    QVERIFY(kit.Board()->tilesize > 72);
    Scaling().SetOn(false);
    QCoreApplication::processEvents();
    QCOMPARE(f->size(), QSize(1300, 1000));
    QCOMPARE(kit.Board()->geometry(), QRect(336, 8, 288, 288));
    QCOMPARE(kit.Board()->font().pixelSize(), 16);
    QCOMPARE(kit.Board()->bevel, 4);
    QCOMPARE(f->Memo1->geometry(), QRect(336, 312, 441, 225));
    QCOMPARE(f->ClearStatsBtn->geometry(), QRect(656, 272, 121, 25));
    QVERIFY(kit.TilesOnCells());
  }

  void resizeDuringASlideOrADrag() {
    TForm1* f = kit.form.get();
    Scaling().SetOn(true);
    bool resized = false;
    kit.platform->onpump = [&] {
      if (resized || !kit.Board()->sliding) return;
      resized = true;
      f->resize(1200, 1000);
      QCOMPARE(kit.Board()->tilesize, 72);  // not under the sliding tile
    };
    kit.ClickTile(15);
    kit.platform->onpump = nullptr;
    QVERIFY(resized);
    QCOMPARE(kit.Board()->tilesize, (289 + 362) / 4);
    QVERIFY(kit.TilesOnCells());
    // A drag open when the window changes size puts its tile back.
    kit.Choose(f->PlayModeGrp, 1);
    QWidget* t = kit.Board()->tiles[1];
    const QPoint at = t->mapTo(f, t->rect().center());
    QTest::mousePress(kit.Win(), Qt::LeftButton, {}, at);
    QTest::mouseMove(kit.Win(), at + QPoint(30, 40));
    Resize(900, 700);
    QVERIFY(!kit.Board()->dragging);
    QTest::mouseRelease(kit.Win(), Qt::LeftButton, {}, at + QPoint(30, 40));
    QCOMPARE(kit.Board()->tilesize, (289 + 62) / 4);
    QVERIFY(kit.TilesOnCells());
  }
};

// A screen that holds the window at its default size and larger (the offscreen platform's own
// is 800 pixels wide, too narrow for it).
int main(int argc, char** argv) {
  QTemporaryDir screens;
  UseOffscreenScreens(screens.path(), {QRect(0, 0, 1600, 1200)});
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  BoardScalingTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "test_board_scaling.moc"
