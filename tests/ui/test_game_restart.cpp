// SPDX-License-Identifier: GPL-3.0-or-later
// The game kept over a restart: a window that ends keeps its board, start, move counter, clock,
// undo steps, moves and help; the next window takes them back on the tab the game was on, and
// plays on (undo, the clock, the history). A damaged file is told and a fresh game starts; a
// forgotten game leaves a fresh one.
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "play/SavedGame.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::TBoardRecs;

class GameRestartTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::Comforts& C() const { return *kit.form->comforts; }
  static std::string Path() { return tilora::ui::GameKeeper::DefaultPath(); }

  // A click on a tile next to the blank, in the given direction of the blank if it can.
  void Step(int direction) {
    TSliderBoard* b = kit.Board();
    const int cell = tilora::Neighbour(b->blankpos, direction, b->ncols, b->nrows);
    if (cell >= 0) kit.ClickTile(b->cells[static_cast<std::size_t>(cell)]);
  }

 private Q_SLOTS:
  void init() {
    QFile::remove(QString::fromStdString(Path()));
    QVERIFY(kit.Make(true, 7, true));
  }
  void cleanup() { kit.Drop(); }

  // Everything of the game comes back, on a size beyond the list too, and play goes on.
  void saveAndRestore_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("goal");
    QTest::newRow("4X4 standard") << 4 << 4 << 0;
    QTest::newRow("7X5 spiral") << 7 << 5 << 2;
    QTest::newRow("3X2 zigzag") << 3 << 2 << 1;
  }
  void saveAndRestore() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, goal);
    kit.form->SelectBoardSize(cols, rows);
    kit.form->SelectGoal(goal);
    kit.Scramble(25);
    kit.Board()->BeginFast();
    for (const int d : {tilora::kLeft, tilora::kUp, tilora::kRight, tilora::kUp, tilora::kLeft}) {
      Step(d);
      kit.clock->Pass(700);
    }
    kit.Click(C().undo->undobutton);
    kit.clock->Pass(300);
    // The game's start (the window's own starting position follows each mouse release on a
    // tile; the restored one is where the game began).
    const TBoardRecs start = C().log->Start();
    const TBoardRecs position = kit.Board()->cells;
    const int moves = kit.Board()->movecount;
    const std::int64_t millis = C().timer->Game().Millis(tilora::Now());
    const auto undo = C().undo->History().UndoMoves();
    const auto redo = C().undo->History().RedoMoves();
    const tilora::GameMoves played = C().log->Played();
    QVERIFY(millis > 0);
    QVERIFY(!redo.empty());
    QCOMPARE(C().keeper->Save(Path()), std::string());

    QVERIFY(kit.Make(false, 7, true));  // a new window, on the Introduction tab
    QVERIFY(kit.form->ResumeGame());
    QCOMPARE(kit.form->fstoptim->currentIndex(), 1);
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->ncols, cols);
    QCOMPARE(b->nrows, rows);
    QCOMPARE(b->targettype, goal);
    QCOMPARE(kit.form->startcells, start);
    QCOMPARE(b->cells, position);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(b->movecount, moves);
    QCOMPARE(kit.form->MoveEdt->text(), QString::number(moves));
    QCOMPARE(C().undo->History().UndoMoves(), undo);
    QCOMPARE(C().undo->History().RedoMoves(), redo);
    QCOMPARE(C().log->Played(), played);
    QCOMPARE(C().timer->Game().Now(), tilora::GameTally::State::Running);
    QCOMPARE(C().timer->Game().Millis(tilora::Now()), millis);
    kit.clock->Pass(1000);
    QCOMPARE(C().timer->Game().Millis(tilora::Now()), millis + 1000);
    QVERIFY(kit.platform->messages.empty());
    // Play goes on: redo and undo work on the restored steps.
    QVERIFY(C().undo->redobutton->isEnabled());
    kit.Click(C().undo->redobutton);
    QCOMPARE(b->movecount, moves + 1);
    kit.Click(C().undo->undobutton);
    QCOMPARE(b->cells, position);
  }

  // A game restored and then won goes to the history with all its moves.
  void aRestoredGameIsWonIntoTheHistory() {
    kit.form->SelectSize(0);  // 2X2
    QVERIFY(kit.Board()->SetLayout(TBoardRecs{1, 2, 0, 3}));
    kit.form->SaveStart();
    kit.form->events.Replaced(tilora::ui::PositionChange::Pasted);
    kit.Board()->BeginFast();
    Step(tilora::kUp);  // away from the goal: (0,2,1,3)
    QCOMPARE(C().keeper->Save(Path()), std::string());
    QVERIFY(kit.Make(true, 7, true));
    QFile::remove(QString::fromStdString(tilora::ui::GameLog::DefaultPath()));
    QVERIFY(kit.form->ResumeGame());
    kit.Board()->BeginFast();
    Step(tilora::kDown);
    Step(tilora::kRight);
    QVERIFY(kit.Board()->IsSolved());
    const auto& rows = C().log->History().Rows();
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0].played.letters, std::string("UDR"));
    QCOMPARE(rows[0].layout, (TBoardRecs{1, 2, 0, 3}));
  }

  // A damaged file: told once, set aside, and the window keeps its fresh game.
  void aDamagedFile() {
    for (const char* text : {"garbage", "tilora-saved-game 1\nsize 4X4\n", ""}) {
      QVERIFY(kit.Make(true, 7, true));
      {
        QFile f(QString::fromStdString(Path()));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
      }
      const TBoardRecs fresh = kit.Board()->cells;
      QVERIFY(!kit.form->ResumeGame());
      QCOMPARE(kit.platform->messages.size(), std::size_t(1));
      QCOMPARE(kit.Board()->cells, fresh);
      QCOMPARE(kit.Board()->ncols, 4);
      // Set aside: the next start says nothing more.
      QVERIFY(kit.Make(true, 7, true));
      QVERIFY(!kit.form->ResumeGame());
      QVERIFY(kit.platform->messages.empty());
    }
  }

  // A forgotten game (a start with the settings reset) leaves nothing to restore.
  void aForgottenGame() {
    kit.Scramble(10);
    kit.form->KeepGame();
    QVERIFY(QFile::exists(QString::fromStdString(Path())));
    kit.form->ForgetGame();
    QVERIFY(!QFile::exists(QString::fromStdString(Path())));
    QVERIFY(kit.Make(true, 7, true));
    QVERIFY(!kit.form->ResumeGame());
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
  }
};

QTEST_MAIN(GameRestartTest)
#include "test_game_restart.moc"
