// SPDX-License-Identifier: GPL-3.0-or-later
// Playing with the arrow keys: every size with the blank on every cell, the focus that a click
// or Tab gives the board and that it shows, and the controls that keep their own arrow keys.
#include <QImage>
#include <QTest>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::TBoardRecs;

class KeyboardPlayTest : public QObject {
  Q_OBJECT
  FormKit kit;

  // The tiles in order with the blank put on the given cell.
  static TBoardRecs BlankAt(int cells, int blank) {
    TBoardRecs c;
    int t = 1;
    for (int i = 0; i < cells; ++i) c.push_back(static_cast<std::uint8_t>(i == blank ? 0 : t++));
    return c;
  }

  QImage Grab(QWidget* w) const { return w->grab().toImage(); }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  // Left moves the tile right of the blank to the left: the blank goes one cell right. At the
  // edge there is no such tile and nothing happens; likewise for the other three keys.
  void arrowsOnEverySizeAndEveryEdge_data() {
    QTest::addColumn<int>("size");
    const char* names[] = {"2X2", "3X3", "4X4", "5X5", "4X2", "4X3"};
    for (int s = 0; s < 6; ++s) QTest::newRow(names[s]) << s;
  }

  void arrowsOnEverySizeAndEveryEdge() {
    QFETCH(int, size);
    TForm1* f = kit.form.get();
    if (size != 2) kit.Choose(f->SizeGrp, size);
    TSliderBoard* b = kit.Board();
    b->setFocus();
    b->BeginFast();
    const struct {
      Qt::Key key;
      int dcol, drow;  // where the blank goes
    } arrows[] = {{Qt::Key_Left, 1, 0}, {Qt::Key_Right, -1, 0}, {Qt::Key_Up, 0, 1}, {Qt::Key_Down, 0, -1}};
    for (int cell = 0; cell < b->Cells(); ++cell) {
      for (const auto& a : arrows) {
        b->SetLayout(BlankAt(b->Cells(), cell));
        const int col = cell % b->ncols + a.dcol;
        const int row = cell / b->ncols + a.drow;
        const bool possible = col >= 0 && row >= 0 && col < b->ncols && row < b->nrows;
        const int count = b->movecount;
        QTest::keyClick(b, a.key);
        const QString where = QStringLiteral("%1X%2, blank on %3, key %4")
                                  .arg(b->ncols).arg(b->nrows).arg(cell).arg(a.key, 0, 16);
        QVERIFY2(b->blankpos == (possible ? row * b->ncols + col : cell), qPrintable(where));
        QVERIFY2(b->movecount == count + (possible ? 1 : 0), qPrintable(where));
        QVERIFY2(kit.TilesOnCells(), qPrintable(where));
      }
    }
    b->EndFast();
    QCOMPARE(kit.form->comforts->undo->History().UndoSteps() > 0, true);
  }

  void aClickOrTabGivesTheBoardTheFocusAndItShows() {
    TForm1* f = kit.form.get();
    TSliderBoard* b = kit.Board();
    f->WeightEdt->setFocus();
    const QImage unfocused = Grab(b);
    kit.ClickTile(1);  // not next to the blank: nothing moves, but the board has the focus
    QVERIFY(b->hasFocus());
    QVERIFY(kit.Board()->cells == kit.Board()->target);
    QTRY_VERIFY(Grab(b) != unfocused);  // the frame in the empty cell
    // Only the empty cell changes; the tiles look the same.
    const QImage focused = Grab(b);
    const QRect blank(b->colof[b->blankpos] * b->tilesize, b->rowof[b->blankpos] * b->tilesize, b->tilesize,
                      b->tilesize);
    for (int y = 0; y < focused.height(); y += 3)
      for (int x = 0; x < focused.width(); x += 3)
        if (!blank.contains(x, y)) QCOMPARE(focused.pixel(x, y), unfocused.pixel(x, y));
    // Tab from the last of the window's own controls reaches the board.
    f->SolvedPanel->show();
    f->ReplayBtn->setFocus();
    QTest::keyClick(f->ReplayBtn, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Left);  // at the right edge of the goal: nothing to move left
    QCOMPARE(b->cells, b->target);
    QTest::keyClick(b, Qt::Key_Right);
    QCOMPARE(b->blankpos, 14);
    // A new board answers the keys too.
    kit.Choose(f->SizeGrp, 1);
    kit.Board()->setFocus();
    QTest::keyClick(kit.Board(), Qt::Key_Down);
    QCOMPARE(kit.Board()->blankpos, 5);
  }

  void otherControlsKeepTheirArrows() {
    TForm1* f = kit.form.get();
    f->ScrambleEdt->setFocus();
    QTest::keyClick(f->ScrambleEdt, Qt::Key_Up);
    QCOMPARE(f->UpDown1->value(), 21);
    QTest::keyClick(f->ScrambleEdt, Qt::Key_Right);
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Board()->movecount, 0);
  }

  void arrowsDuringASlideOrOutsidePlayModeDoNothing() {
    TSliderBoard* b = kit.Board();
    b->setFocus();
    int refused = 0;
    kit.platform->onpump = [&] {
      if (!b->sliding) return;
      const int blank = b->blankpos;
      QTest::keyClick(b, Qt::Key_Down);
      if (b->blankpos == blank) ++refused;
    };
    QTest::keyClick(b, Qt::Key_Right);  // slides, and the keys inside the slide do nothing
    kit.platform->onpump = nullptr;
    QCOMPARE(refused, 20);
    QCOMPARE(b->blankpos, 14);
    QVERIFY(kit.TilesOnCells());
    kit.Choose(kit.form->PlayModeGrp, 1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Right);
    QCOMPARE(b->blankpos, 14);
  }
};

QTEST_MAIN(KeyboardPlayTest)
#include "test_keyboard_play.moc"
