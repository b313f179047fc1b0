// SPDX-License-Identifier: GPL-3.0-or-later
// The timer and the records in the window, on a clock the test sets: when the clock starts and
// stops, what the record line says, and the games that make no record: helped, not from a start
// of their own, or from a start too near the goal by the optimal solver's count.
#include <QLabel>
#include <QTest>

#include "optimal/Optimal.h"
#include "play/TypicalLengths.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::ui::MoveOrigin;

namespace {

// 3X3 Standard starts by their distance from the goal; a record needs 11 moves (half of 21.97).
const char* kTwelve = "(5,1,0,6,3,2,4,7,8)";
const char* kFourteen = "(0,5,1,6,3,2,4,7,8)";
const char* kTen = "(5,1,2,6,0,3,4,7,8)";

}  // namespace

class GameTimerTest : public QObject {
  Q_OBJECT
  FormKit kit;
  double seconds = 0;  // the test's clock

  tilora::ui::GameTimer& Timer() const { return *kit.form->comforts->timer; }
  QString TimeText() const {
    Timer().Refresh();
    return Timer().timelabel->text();
  }
  QString RecordText() const { return Timer().recordlabel->text(); }
  void Paste(const char* layout) const { QVERIFY(kit.form->comforts->layouts->TakeNow(layout)); }
  void At(double s) { seconds = s; }
  // A player's move of the tile with that number, by key (no mouse-up, so no start is saved).
  void Move(int tile, MoveOrigin origin = MoveOrigin::Key) const {
    QVERIFY(kit.form->comforts->moves.Move(tile, origin));
  }
  // From one or two moves before the 3X3 goal, by keys.
  void FinishFromNearTheGoal() const {
    if (kit.Board()->blankpos == 6) Move(7);
    Move(8);
  }
  // The moves of a shortest way from the board to its goal, as the tiles to move.
  std::vector<int> WayHome() const {
    const TSliderBoard* b = kit.Board();
    const tilora::optimal::Solution s = tilora::optimal::SolveOptimal({b->ncols, b->nrows, b->targettype, b->cells});
    std::vector<int> tiles;
    tilora::TBoardRecs cells = b->cells;
    int blank = b->blankpos;
    for (const char m : s.path) {
      const int to = tilora::Neighbour(blank, tilora::DirectionOf(m), b->ncols, b->nrows);
      tiles.push_back(cells[static_cast<std::size_t>(to)]);
      std::swap(cells[static_cast<std::size_t>(blank)], cells[static_cast<std::size_t>(to)]);
      blank = to;
    }
    return tiles;
  }
  // Plays the way home by keys, all of it or its first `count` moves; quick: without the slides,
  // so nothing else (no answer of the optimal solver) comes in between.
  void PlayHome(int count = -1, bool quick = false) const {
    const std::vector<int> way = WayHome();
    TSliderBoard* b = kit.Board();
    if (quick) b->BeginFast();
    for (std::size_t k = 0; k < way.size() && (count < 0 || static_cast<int>(k) < count); ++k) Move(way[k]);
    if (quick) b->EndFast();
  }
  // The moves to go of the board as it is have been counted (and told to the records).
  void WaitCounted() const { QTRY_VERIFY(kit.form->comforts->optimal->Answered()); }

 private Q_SLOTS:
  void init() {
    QVERIFY(kit.Make());
    seconds = 1000;
    kit.platform->clock = [this] { return 45000.0 + seconds / 86400.0; };
    kit.Choose(kit.form->SizeGrp, 1);
  }
  void cleanup() { kit.Drop(); }

  void clockRunsFromTheFirstMoveToTheGoal() {
    QCOMPARE(TimeText(), QStringLiteral("Time 0:00"));
    QCOMPARE(RecordText(), QStringLiteral("No record yet for 3X3 Standard"));
    Paste(kTwelve);
    WaitCounted();
    At(1500);
    QCOMPARE(TimeText(), QStringLiteral("Time 0:00"));  // waits for the first move
    PlayHome(11);
    At(1559.9);
    QCOMPARE(TimeText(), QStringLiteral("Time 0:59"));
    At(1583.5);
    PlayHome();
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
    QCOMPARE(TimeText(), QStringLiteral("Time 1:23"));
    At(2000);
    QCOMPARE(TimeText(), QStringLiteral("Time 1:23"));  // stopped at the goal
    QCOMPARE(RecordText(), QStringLiteral("New record! Best 1:23, 12 moves (optimal 12)"));
    // A slower game betters nothing; an undo takes its move off the count.
    Paste(kTwelve);
    WaitCounted();
    At(2000);
    const int first = WayHome().front();
    Move(first);
    Move(first);  // and back
    QVERIFY(kit.form->comforts->undo->Undo());
    At(2200);
    PlayHome();
    QCOMPARE(Timer().Game().Moves(), 12);
    QCOMPARE(TimeText(), QStringLiteral("Time 3:20"));
    QCOMPARE(RecordText(), QStringLiteral("Best 1:23, 12 moves (optimal 12)"));
    QVERIFY(kit.form->comforts->undo->Undo());  // after the goal the finished game stays as it was
    QCOMPARE(Timer().Game().Moves(), 12);
  }

  void recordsArePerSizeAndGoal() {
    Paste(kTwelve);
    WaitCounted();
    At(1003);
    PlayHome();
    QCOMPARE(RecordText(), QStringLiteral("New record! Best 0:00, 12 moves (optimal 12)"));
    kit.Choose(kit.form->TargetRgrp, 1);
    QCOMPARE(RecordText(), QStringLiteral("No record yet for 3X3 Zigzag"));
    kit.Choose(kit.form->TargetRgrp, 0);
    QCOMPARE(RecordText(), QStringLiteral("Best 0:00, 12 moves (optimal 12)"));
    kit.Choose(kit.form->SizeGrp, 0);
    kit.Choose(kit.form->TargetRgrp, 2);  // Spiral on two rows is built as Zigzag
    QCOMPARE(RecordText(), QStringLiteral("No record yet for 2X2 Zigzag"));
    QCOMPARE(Timer().Records().Entries().size(), std::size_t{1});
  }

  // A record needs a start at least the size's typical distance from the goal: a scramble of at
  // least 20 moves, or any start of its own that the optimal solver counted (or bounded, from a
  // count after the first moves) at 11 moves or more. A game is judged by what was known when it
  // ended.
  void aRecordNeedsAStartFarFromTheGoal_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("line");  // %1: the start's optimal length
    QTest::newRow("pasted 12 away") << kTwelve << "" << "New record! Best 0:00, 12 moves (optimal 12)";
    QTest::newRow("pasted 10 away") << kTen << "" << "No record: the start was 10 moves from the goal (a record needs 11)";
    QTest::newRow("pasted 1 away") << "(1,2,3,4,5,6,7,0,8)" << ""
                                   << "No record: the start was 1 move from the goal (a record needs 11)";
    QTest::newRow("a scramble of 20") << "scramble 20" << "" << "New record! Best 0:00, %1 moves (optimal %1)";
    QTest::newRow("a scramble of 5") << "scramble 5" << "" << "No record: the start was %1 moves from the goal (a record needs 11)";
    QTest::newRow("moved before the count: 14 away less a move")
        << kFourteen << "first quick" << "New record! Best 0:00, 14 moves (optimal at least 12)";
    QTest::newRow("moved before the count: 12 away less a move")
        << kTwelve << "first quick" << "No record: the start was not shown to be 11 or more moves away";
    QTest::newRow("finished before the count") << kFourteen << "all quick"
                                               << "No record: the start was not shown to be 11 or more moves away";
    QTest::newRow("a scramble of 20 finished before the count")
        << "scramble 20" << "all quick" << "New record! Best 0:00, %1 moves";
  }

  void aRecordNeedsAStartFarFromTheGoal() {
    QFETCH(QString, start);
    QFETCH(QString, play);
    QFETCH(QString, line);
    QCOMPARE(kit.form->UpDown1->value(), tilora::kRecordScramble);  // the count the window starts with
    if (start.startsWith(QStringLiteral("scramble"))) kit.Scramble(start.section(QLatin1Char(' '), 1).toInt());
    else Paste(start.toLatin1().constData());
    const int optimal = static_cast<int>(WayHome().size());
    if (play == "first quick") {
      PlayHome(1, true);
    } else if (play == "all quick") {
      PlayHome(-1, true);
    }
    WaitCounted();
    PlayHome();
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(RecordText(), line.arg(optimal));
    QTest::qWait(20);  // what is counted after the end changes nothing
    QCOMPARE(RecordText(), line.arg(optimal));
    QCOMPARE(Timer().Records().Entries().size(), std::size_t{line.startsWith(QStringLiteral("New record"))});
  }

  void helpMakesNoRecord_data() {
    QTest::addColumn<QString>("help");
    QTest::newRow("hint") << "hint";
    QTest::newRow("solve") << "solve";
    QTest::newRow("replay") << "replay";
    QTest::newRow("optimal solve") << "marked";
  }

  void helpMakesNoRecord() {
    QFETCH(QString, help);
    TForm1* f = kit.form.get();
    Paste("(1,2,3,4,5,6,0,7,8)");
    if (help == "hint") {
      Move(7, MoveOrigin::Hint);
      Move(8);
    } else if (help == "solve") {
      Move(7);
      kit.Click(f->SolveBtn);
    } else if (help == "replay") {
      kit.Click(f->SolveBtn);
      kit.Click(f->ReplayBtn);
      kit.Click(f->ReplayBtn);
    } else {
      Move(7);
      kit.form->comforts->moves.MarkHelped();
      Move(8);
    }
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(RecordText(), QStringLiteral("Solved with help: no record"));
    QVERIFY(Timer().Records().Entries().empty());
    // Going back to a start the solver has shown makes no record either.
    kit.Click(f->StartOverBtn);
    FinishFromNearTheGoal();
    QCOMPARE(RecordText(), QStringLiteral("Solved with help: no record"));
  }

  void onlyAGameFromAStartOfItsOwnMakesARecord() {
    TForm1* f = kit.form.get();
    // From the goal itself (here after Reset): nothing to solve.
    kit.Click(f->ResetBtn);
    Move(8);
    Move(8);
    QCOMPARE(RecordText(),
             QStringLiteral("No record: the game did not begin with a scramble, a setup or a pasted layout"));
    // Back to the start after clicks returns to the position of the last click (it saves the
    // start): a game from there began part way.
    Paste("(1,2,3,4,5,6,0,7,8)");
    kit.ClickTile(7);
    kit.Click(f->StartOverBtn);
    Move(8);
    QCOMPARE(RecordText(),
             QStringLiteral("No record: the game did not begin with a scramble, a setup or a pasted layout"));
    // Back to a start it was set up on is a game of its own again.
    Paste(kTwelve);
    WaitCounted();
    PlayHome(3);
    kit.Click(f->StartOverBtn);
    PlayHome();
    QCOMPARE(RecordText(), QStringLiteral("New record! Best 0:00, 12 moves (optimal 12)"));
  }

  void everyStartResetsTheClock_data() {
    QTest::addColumn<QString>("start");
    for (const char* s : {"scramble", "setup", "cheat", "paste", "back", "reset", "size", "goal"})
      QTest::newRow(s) << QString::fromLatin1(s);
  }

  void everyStartResetsTheClock() {
    QFETCH(QString, start);
    TForm1* f = kit.form.get();
    Paste("(1,2,3,4,5,6,0,7,8)");
    Move(7);
    At(1100);
    QCOMPARE(TimeText(), QStringLiteral("Time 1:40"));
    if (start == "scramble") kit.Scramble(4);
    else if (start == "cheat") kit.Type(f->WeightEdt, 'c');
    else if (start == "paste") Paste("(1,2,3,4,5,6,0,7,8)");
    else if (start == "back") kit.Click(f->StartOverBtn);
    else if (start == "reset") kit.Click(f->ResetBtn);
    else if (start == "size") kit.Choose(f->SizeGrp, 2);
    else if (start == "goal") kit.Choose(f->TargetRgrp, 2);
    else if (start == "setup") {
      kit.Choose(f->PlayModeGrp, 1);
      kit.DragTile(1, 1);
    }
    QCOMPARE(TimeText(), QStringLiteral("Time 0:00"));
    QCOMPARE(Timer().Game().Now(), tilora::GameTally::State::Waiting);
  }

  // The label follows the clock by itself while a game runs.
  void theLabelTicks() {
    kit.platform->clock = nullptr;
    Paste("(1,2,3,4,5,6,0,7,8)");
    Move(7);
    QTRY_COMPARE_WITH_TIMEOUT(Timer().timelabel->text(), QStringLiteral("Time 0:01"), 3000);
  }
};

QTEST_MAIN(GameTimerTest)
#include "test_game_timer.moc"
