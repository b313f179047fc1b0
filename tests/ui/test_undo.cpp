// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the window: the buttons and the keys, what is recorded, what clears the
// history, and the moments when nothing may happen (search, slide, replay, a text box).
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::TBoardRecs;
using tilora::ui::MoveOrigin;

class UndoTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::UndoControls& Undo() const { return *kit.form->comforts->undo; }
  QPushButton* UndoBtn() const { return Undo().undobutton; }
  QPushButton* RedoBtn() const { return Undo().redobutton; }

  // The tile next to the blank in the given direction of the blank (0 left, 1 up, 2 right, 3 down).
  int Neighbour(int dir) const {
    const TSliderBoard* b = kit.Board();
    const int c = b->colof[b->blankpos], r = b->rowof[b->blankpos];
    const int dc[] = {-1, 0, 1, 0}, dr[] = {0, -1, 0, 1};
    const int nc = c + dc[dir], nr = r + dr[dir];
    if (nc < 0 || nr < 0 || nc >= b->ncols || nr >= b->nrows) return 0;
    return b->cells[static_cast<std::size_t>(nr * b->ncols + nc)];
  }

  // Three moves that never undo one another: up, left, up from the goal's corner; by click, or
  // by key (which saves no starting position).
  std::vector<TBoardRecs> ThreeClicks(bool bykey = false) {
    std::vector<TBoardRecs> seen{kit.Board()->cells};
    for (const int dir : {1, 0, 1}) {
      if (bykey) kit.form->comforts->moves.Move(Neighbour(dir), MoveOrigin::Key);
      else kit.ClickTile(Neighbour(dir));
      seen.push_back(kit.Board()->cells);
    }
    return seen;
  }

  void Key(QKeySequence seq) const {
    const QKeyCombination k = seq[0];
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : kit.form.get(), k.key(),
                    k.keyboardModifiers());
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  void undoAndRedoWalkTheLineOfPlay() {
    QVERIFY(!UndoBtn()->isEnabled());
    QVERIFY(!RedoBtn()->isEnabled());
    const std::vector<TBoardRecs> seen = ThreeClicks();
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("3"));
    QVERIFY(UndoBtn()->isEnabled());
    // Undo slides the tile back and takes one off the counter; the button and the key alike.
    kit.Click(UndoBtn());
    QCOMPARE(kit.Board()->cells, seen[2]);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("2"));
    QVERIFY(kit.TilesOnCells());
    kit.form->SolveBtn->setFocus();
    Key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(kit.Board()->cells, seen[0]);
    QCOMPARE(kit.Board()->movecount, 0);
    QVERIFY(!UndoBtn()->isEnabled());
    QVERIFY(RedoBtn()->isEnabled());
    // Both redo keys.
    Key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Key(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(kit.Board()->cells, seen[2]);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("2"));
    // A new move drops what could be redone.
    kit.ClickTile(Neighbour(2));
    QVERIFY(!RedoBtn()->isEnabled());
    QCOMPARE(Undo().History().UndoSteps(), std::size_t{3});
    // No message came, and the memo only has what the clicks and keys left there.
    QVERIFY(kit.platform->messages.empty());
  }

  void redoThatReachesTheGoalCongratulates() {
    kit.ClickTile(15);
    kit.ClickTile(11);
    kit.Click(kit.form->StartOverBtn);  // the position after the last click: the count is 0 again
    kit.ClickTile(11);
    kit.ClickTile(15);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
    QVERIFY(Undo().Undo());
    QVERIFY(Undo().Redo());
    QCOMPARE(kit.platform->messages, (std::vector<std::string>{"You did it!", "You did it!"}));
    // Undone back to where the count began, the goal is no win: no move is counted.
    kit.Click(kit.form->StartOverBtn);
    kit.ClickTile(15);
    QVERIFY(Undo().Undo());
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.platform->messages.size(), std::size_t{2});
  }

  void hintsAndKeysAreUndoneToo() {
    auto& moves = kit.form->comforts->moves;
    QVERIFY(moves.Move(Neighbour(1), MoveOrigin::Hint));
    QVERIFY(moves.Move(Neighbour(0), MoveOrigin::Key));
    QCOMPARE(Undo().History().UndoSteps(), std::size_t{2});
  }

  // Everything that replaces the position, a solve and a replay clear the history.
  void clearingActions_data() {
    QTest::addColumn<QString>("action");
    for (const char* a : {"scramble", "reset", "back to start", "setup exchange", "size", "goal", "solve", "replay",
                          "cheat key", "pasted layout"})
      QTest::newRow(a) << QString::fromLatin1(a);
  }

  void clearingActions() {
    QFETCH(QString, action);
    TForm1* f = kit.form.get();
    if (action == "replay") {
      // A solution to replay: a 3X3 board scrambled and solved, then moves by key (a click
      // would save its position as the start, and the solution is not one of that start).
      kit.Choose(f->SizeGrp, 1);
      kit.Scramble(6);
      kit.Click(f->SolveBtn);
    }
    ThreeClicks(action == "replay");
    kit.Click(UndoBtn());
    QVERIFY(UndoBtn()->isEnabled() && RedoBtn()->isEnabled());
    if (action == "scramble") kit.Scramble(5);
    else if (action == "reset") kit.Click(f->ResetBtn);
    else if (action == "back to start") kit.Click(f->StartOverBtn);
    else if (action == "size") kit.Choose(f->SizeGrp, 3);
    else if (action == "goal") kit.Choose(f->TargetRgrp, 2);
    else if (action == "solve") kit.Click(f->SolveBtn);
    else if (action == "replay") kit.Click(f->ReplayBtn);
    else if (action == "cheat key") kit.Type(f->Memo1, 'c');
    else if (action == "pasted layout") kit.form->comforts->layouts->Take("(1,2,3,4,5,6,7,8,9,10,11,12,13,0,14,15)");
    else if (action == "setup exchange") {
      kit.Choose(f->PlayModeGrp, 1);
      kit.DragTile(1, 1);
      kit.Choose(f->PlayModeGrp, 0);
    }
    QTRY_VERIFY(!f->MovesUnderWay());
    QVERIFY(!Undo().History().CanUndo());
    QVERIFY(!Undo().History().CanRedo());
    QVERIFY(!UndoBtn()->isEnabled());
    QVERIFY(!RedoBtn()->isEnabled());
  }

  void nothingDuringASearch() {
    bool tried = false;
    kit.platform->onpump = [&] {
      if (tried || !kit.Board()->searching) return;
      tried = true;
      const TBoardRecs before = kit.Board()->cells;
      QVERIFY(!UndoBtn()->isEnabled() && !RedoBtn()->isEnabled());
      Key(QKeySequence(Qt::CTRL | Qt::Key_Z));
      Key(QKeySequence(Qt::CTRL | Qt::Key_Y));
      QVERIFY(!Undo().Undo() && !Undo().Redo());
      QCOMPARE(kit.Board()->cells, before);
      QTest::mouseClick(kit.form->CancelBtn, Qt::LeftButton);
    };
    kit.Scramble(60);
    ThreeClicks();
    kit.form->WeightEdt->setText(QStringLiteral("1"));
    kit.Click(kit.form->SolveBtn);
    kit.platform->onpump = nullptr;
    QVERIFY(tried);
    QVERIFY(!Undo().History().CanUndo());
  }

  void nothingDuringASlideOrInSetupMode() {
    kit.ClickTile(15);
    // Inside the next click's slide, an undo or redo does nothing.
    int refused = 0;
    kit.platform->onpump = [&] {
      if (kit.Board()->sliding && !Undo().Undo() && !Undo().Redo()) ++refused;
    };
    kit.ClickTile(11);
    kit.platform->onpump = nullptr;
    QCOMPARE(refused, 20);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(Undo().History().UndoSteps(), std::size_t{2});
    // Setup mode makes no moves: the buttons are off, and so are the keys.
    kit.Choose(kit.form->PlayModeGrp, 1);
    QVERIFY(!UndoBtn()->isEnabled());
    QVERIFY(!Undo().Undo());
    kit.Choose(kit.form->PlayModeGrp, 0);
    QVERIFY(UndoBtn()->isEnabled());
  }

  void textBoxesKeepTheirOwnKeys() {
    TForm1* f = kit.form.get();
    ThreeClicks();
    const TBoardRecs played = kit.Board()->cells;
    f->WeightEdt->setFocus();
    f->WeightEdt->selectAll();
    QTest::keyClicks(f->WeightEdt, QStringLiteral("25"));
    QTest::keyClick(f->WeightEdt, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f->WeightEdt->text() != QStringLiteral("25"));  // the box's own undo
    QCOMPARE(kit.Board()->cells, played);
    // On the introduction tab the board is not in sight: the keys leave it alone.
    f->fstoptim->setCurrentIndex(0);
    f->fstoptim->setFocus();
    QTest::keyClick(f->fstoptim, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(kit.Board()->cells, played);
  }

  // Keys held with Ctrl are shortcuts, not characters: the key preview leaves them alone, so
  // they neither clear the memo nor act as P or C, whatever text the window system gives them.
  void ctrlKeysAreNoCharacters_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+C as X sends it") << int(Qt::Key_C) << QStringLiteral("\x03");
    QTest::newRow("Ctrl+C as a letter") << int(Qt::Key_C) << QStringLiteral("c");
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << QStringLiteral("\x10");
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << QStringLiteral("\x1a");
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << QStringLiteral("\x16");
  }

  void ctrlKeysAreNoCharacters() {
    QFETCH(int, key);
    QFETCH(QString, text);
    TForm1* f = kit.form.get();
    const std::vector<std::string> memo = kit.Memo();
    const TBoardRecs cells = kit.Board()->cells;
    for (QWidget* w : std::initializer_list<QWidget*>{f->WeightEdt, f->ResetBtn, f->ScrambleEdt}) {
      w->setFocus();
      QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
      QApplication::sendEvent(w, &press);
    }
    QCOMPARE(kit.Memo(), memo);
    QCOMPARE(kit.Board()->cells, cells);
    QCOMPARE(f->cheatcount, 0);
    QCOMPARE(f->paritycount, 0);
  }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
