// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver in the window: "Moves to go" and Hint on every size (exact on the small
// boards and near the goal, a lower bound and a hint that is not optimal on 5X5 when the budget
// runs out), Solve optimally with its refusals, Cancel, its memo line and Replay after it, answers
// that arrive after the board has changed, and closing the window while an answer is computed.
//
// The program runs with TILORA_DATABASE_MB=1 (tests/ui/CMakeLists.txt): boards of more than nine
// cells use their one-tile tables, built in memory at once, so no test waits for a database.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <chrono>
#include <deque>
#include <set>
#include <thread>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"
#include "ui/optimal/OptimalPlay.h"

namespace {

using tilora::TBoardRecs;

// Moves from the board's configuration to its goal, by a breadth-first search (positions near
// the goal only).
int Distance(const TSliderBoard& b) {
  std::set<TBoardRecs> seen{b.cells};
  std::deque<std::pair<TBoardRecs, int>> queue{{b.cells, 0}};
  while (!queue.empty()) {
    auto [cells, depth] = queue.front();
    queue.pop_front();
    if (cells == b.target) return depth;
    int blank = 0;
    while (cells[blank] != 0) ++blank;
    for (int d = 0; d < 4; ++d) {
      const int c = tilora::Neighbour(blank, d, b.ncols, b.nrows);
      if (c < 0) continue;
      TBoardRecs to = cells;
      std::swap(to[blank], to[c]);
      if (seen.insert(to).second) queue.emplace_back(std::move(to), depth + 1);
    }
  }
  return -1;
}

// Plays a solution path's steps from a start: the configuration it reaches.
TBoardRecs Played(TBoardRecs cells, const std::vector<std::int32_t>& path) {
  std::size_t blank = 0;
  while (cells[blank] != 0) ++blank;
  for (std::size_t k = 1; k < path.size(); ++k) {
    std::swap(cells[blank], cells[static_cast<std::size_t>(path[k])]);
    blank = static_cast<std::size_t>(path[k]);
  }
  return cells;
}

// Korf's instance 1 on 4X4 Standard: 57 moves away, far beyond what the one-tile tables find
// in a test's time, so a request for it is still under way whenever the test looks.
const char* kFar4x4 = "(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)";

}  // namespace

class OptimalPlayTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::OptimalPlay& Opt() const { return *kit.form->comforts->optimal; }
  QString Line() const { return Opt().movestogo->text(); }
  std::string LastMemoLine() const {
    const std::vector<std::string> m = kit.Memo();
    return m.empty() ? std::string() : m.back();
  }
  // Waits until the answer for the board as it is has been shown.
  bool WaitAnswered(int ms = 60000) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Opt().Answered() || Opt().Solving() || kit.form->PendingCommands() > 0) {
      if (std::chrono::steady_clock::now() > until) return false;
      QTest::qWait(2);
    }
    QCoreApplication::processEvents();
    return true;
  }
  void Take(const char* layout) const { QVERIFY(kit.form->comforts->layouts->TakeNow(layout)); }
  // A move of the player's own without the slide's pauses and pumps: nothing else runs meanwhile.
  void QuickMove(int cell) const {
    TSliderBoard* b = kit.Board();
    b->BeginFast();
    kit.form->comforts->moves.Move(b->cells[static_cast<std::size_t>(cell)], tilora::ui::MoveOrigin::Key);
    b->EndFast();
  }
  // The controls as Solve it leaves them when it is not running.
  void CheckIdleControls() const {
    TForm1* f = kit.form.get();
    QVERIFY(f->CancelBtn->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f->BtnGroup->isEnabled());
    QVERIFY(f->SolveBtn->isEnabled());
    QVERIFY(Opt().solvebutton->isEnabled());
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  void startsAtTheGoal() {
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    QCOMPARE(Opt().movestogo->accessibleName(), Line());
    QVERIFY(Opt().databasebar->isHidden());
    QVERIFY(Opt().hintbutton->isEnabled());
    QCOMPARE(Opt().solvebutton->accessibleName(), QStringLiteral("Solve optimally"));
    // Reached by Tab after the other added controls.
    kit.form->comforts->scaling->box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Opt().hintbutton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Opt().solvebutton);
  }

  void movesToGoAndHintsOnEverySize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("scramble");
    QTest::newRow("2X2") << 0 << 0 << 5;
    QTest::newRow("3X3") << 1 << 0 << 16;
    QTest::newRow("3X3 spiral") << 1 << 2 << 12;
    QTest::newRow("4X2 zigzag") << 4 << 1 << 14;
    QTest::newRow("4X3") << 5 << 0 << 10;
    QTest::newRow("4X4") << 2 << 0 << 10;
    QTest::newRow("4X4 spiral") << 2 << 2 << 8;
    QTest::newRow("5X5") << 3 << 0 << 8;
    QTest::newRow("5X5 zigzag") << 3 << 1 << 6;
  }

  void movesToGoAndHintsOnEverySize() {
    QFETCH(int, size);
    QFETCH(int, goal);
    QFETCH(int, scramble);
    kit.Choose(kit.form->SizeGrp, size);
    kit.Choose(kit.form->TargetRgrp, goal);
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    kit.Scramble(scramble);
    QVERIFY(WaitAnswered());
    const int d = Distance(*kit.Board());
    QVERIFY(d > 0);
    QCOMPARE(Line(), QStringLiteral("Moves to go: %1").arg(d));
    // Every hint is a step of a shortest solution: one move fewer to go each time.
    for (int k = d - 1; k >= 0; --k) {
      kit.Click(Opt().hintbutton);
      QVERIFY(WaitAnswered());
      QCOMPARE(Line(), QStringLiteral("Moves to go: %1").arg(k));
    }
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->cells, b->target);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
    // Hints are the player's moves, with the solver's help: undone one by one, and no record.
    QCOMPARE(kit.form->comforts->undo->History().UndoSteps(), static_cast<std::size_t>(d));
    QCOMPARE(kit.form->comforts->timer->recordlabel->text(), QStringLiteral("Solved with help: no record"));
    QVERIFY(kit.Memo().empty() || !LastMemoLine().starts_with("Hint"));
  }

  void solveOptimallyOnEverySize_data() { movesToGoAndHintsOnEverySize_data(); }

  void solveOptimallyOnEverySize() {
    QFETCH(int, size);
    QFETCH(int, goal);
    QFETCH(int, scramble);
    kit.Choose(kit.form->SizeGrp, size);
    kit.Choose(kit.form->TargetRgrp, goal);
    kit.Scramble(scramble);
    const int d = Distance(*kit.Board());
    kit.Click(Opt().solvebutton);
    QVERIFY(WaitAnswered());
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->cells, b->target);
    QCOMPARE(b->solutionpath.size(), static_cast<std::size_t>(d) + 1);
    QCOMPARE(Played(kit.form->startcells, b->solutionpath), b->target);
    QVERIFY2(LastMemoLine().starts_with("Optimal: " + std::to_string(d) + (d == 1 ? " move, " : " moves, ")),
             LastMemoLine().c_str());
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
  }

  void fiveByFiveGivesABoundAndAHintThatIsNotOptimal() {
    kit.Choose(kit.form->SizeGrp, 3);
    Opt().tuning.quicknodes = 100;
    Opt().tuning.solvenodes = 2000;
    kit.Scramble(100);
    QVERIFY(WaitAnswered());
    const QRegularExpression bound(QStringLiteral("^Moves to go: at least (\\d+)$"));
    const QRegularExpressionMatch m = bound.match(Line());
    QVERIFY2(m.hasMatch(), qPrintable(Line()));
    QVERIFY(m.captured(1).toInt() > 0 && m.captured(1).toInt() <= 100);  // the scramble is a way back
    const TBoardRecs before = kit.Board()->cells;
    kit.Click(Opt().hintbutton);
    QVERIFY(WaitAnswered());
    QVERIFY(kit.Board()->cells != before);
    QCOMPARE(LastMemoLine(), std::string("Hint: not optimal; on large boards it comes from a search within a budget"));
    kit.Click(Opt().hintbutton);
    QVERIFY(WaitAnswered());
    const std::vector<std::string> memo = kit.Memo();
    QVERIFY(memo.size() < 2 || memo[memo.size() - 2] != memo.back());  // said once, not at every hint
    // Solve optimally runs out of its budget: it says so and plays nothing.
    const TBoardRecs start = kit.Board()->cells;
    kit.Click(Opt().solvebutton);
    QVERIFY(WaitAnswered());
    QVERIFY2(QRegularExpression(QStringLiteral("^Optimal: no solution within 2,000 nodes \\(at least \\d+ moves\\); "
                                               "none played$"))
                 .match(QString::fromStdString(LastMemoLine()))
                 .hasMatch(),
             LastMemoLine().c_str());
    QCOMPARE(kit.Board()->cells, start);
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(!kit.form->SolvedPanel->isHidden());
    CheckIdleControls();
  }

  // Solve optimally cancelled on 5X5 while the line counts on ("at least N…"): the line keeps the
  // bound the search proved, without the mark of a count under way, since nothing runs.
  void aCancelledSolveLeavesASettledLine() {
    kit.Choose(kit.form->SizeGrp, 3);
    Opt().tuning.quicknodes = 100;
    kit.Scramble(100);
    QVERIFY(WaitAnswered());
    const QRegularExpression settled(QStringLiteral("^Moves to go: at least (\\d+)$"));
    QRegularExpressionMatch m = settled.match(Line());
    QVERIFY2(m.hasMatch(), qPrintable(Line()));
    const int quick = m.captured(1).toInt();
    kit.Click(Opt().solvebutton);
    QTRY_VERIFY(Line().endsWith(QChar(0x2026)));
    const int counted = QRegularExpression(QStringLiteral("(\\d+)")).match(Line()).captured(1).toInt();
    QVERIFY(counted > quick);
    kit.Click(kit.form->CancelBtn);
    QVERIFY(!Opt().Solving());
    m = settled.match(Line());
    QVERIFY2(m.hasMatch(), qPrintable(Line()));
    QVERIFY(m.captured(1).toInt() >= counted);
    const QString line = Line();
    QTest::qWait(300);
    QVERIFY(Opt().Answered());
    QCOMPARE(Line(), line);
    QCOMPARE(Opt().movestogo->accessibleName(), line);
  }

  void refusedOnASolvedAndOnAWrongParityBoard() {
    TForm1* f = kit.form.get();
    f->MemoClear();
    kit.Click(Opt().hintbutton);
    QCOMPARE(LastMemoLine(), std::string("Hint: the board is already solved"));
    kit.Click(Opt().solvebutton);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Board already solved, no action taken"});
    QVERIFY(!f->SolvedPanel->isHidden());  // as Solve it leaves it
    QVERIFY(f->startcells.empty());        // nothing saved
    CheckIdleControls();
    // Two tiles exchanged: no solution.
    kit.Type(f->Memo1, 'c');
    QCOMPARE(Line(), QStringLiteral("Moves to go: no solution"));
    f->SolvedPanel->hide();
    kit.platform->messages.clear();
    kit.Click(Opt().hintbutton);
    QCOMPARE(LastMemoLine(), std::string("Hint: parities differ, no solution possible"));
    kit.Click(Opt().solvebutton);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Parities differ, no soluton possible"});
    QVERIFY(f->SolvedPanel->isHidden());  // nothing else changes
    CheckIdleControls();
    // Outside Play mode a hint moves nothing; its button says so by being greyed.
    kit.Choose(f->PlayModeGrp, 1);
    QVERIFY(!Opt().hintbutton->isEnabled());
  }

  void solveOptimallyPlaysAndReplaysItsSolution() {
    TForm1* f = kit.form.get();
    kit.Choose(f->SizeGrp, 1);
    kit.Scramble(30);
    QVERIFY(WaitAnswered());
    const int d = Distance(*kit.Board());
    kit.Click(Opt().solvebutton);
    QVERIFY(WaitAnswered());
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->cells, b->target);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(b->solutionpath.size(), static_cast<std::size_t>(d) + 1);
    QCOMPARE(Played(f->startcells, b->solutionpath), b->target);
    QCOMPARE(f->MoveEdt->text(), QString::number(d));
    QVERIFY(!b->stats.solutionsteps.empty());
    const QRegularExpression summary(QStringLiteral("^Optimal: %1 moves, [0-9,]+ nodes, \\d+\\.\\d\\d s$").arg(d));
    QVERIFY2(summary.match(QString::fromStdString(LastMemoLine())).hasMatch(), LastMemoLine().c_str());
    QVERIFY(kit.platform->messages.empty());  // a solve says no "You did it!"
    QVERIFY(!f->SolvedPanel->isHidden());
    CheckIdleControls();
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    QCOMPARE(f->comforts->timer->recordlabel->text(), QStringLiteral("Solved with help: no record"));
    QVERIFY(!f->comforts->undo->History().CanUndo());
    // Replay goes back to the start and makes the solution's moves one per click.
    for (int k = 1; k <= d; ++k) {
      kit.Click(f->ReplayBtn);
      QTRY_COMPARE(f->PendingCommands(), 0);
    }
    QCOMPARE(b->cells, b->target);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Replay complete"});
  }

  // The moves to go search on one thread; Solve optimally, once clicked, on every core.
  void solveOptimallySearchesOnEveryCore() {
    Take(kFar4x4);
    QVERIFY(!Opt().Answered());
    QCOMPARE(Opt().SearchThreads(), 1);
    kit.Click(Opt().solvebutton);
    QVERIFY(Opt().Solving());
    QCOMPARE(Opt().SearchThreads(), 0);
    kit.Click(kit.form->CancelBtn);
    QVERIFY(!Opt().Solving());
    QCOMPARE(Opt().SearchThreads(), 1);  // the line is counted again, on one thread
  }

  // The strong table button: on the boards that have one, what building it costs; none on the
  // others. No test here builds one (tests/ui/test_optimal_database.cpp does, on 4X3).
  void theStrongTableButtonSaysWhatItCosts_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("2X2") << 0 << QString();
    QTest::newRow("3X3") << 1 << QString();
    QTest::newRow("4X4") << 2 << QStringLiteral("Strong table: 275 MiB, ");
    QTest::newRow("5X5") << 3 << QStringLiteral("Strong table: 243 MiB, ");
    QTest::newRow("4X2") << 4 << QString();
    QTest::newRow("4X3") << 5 << QStringLiteral("Strong table: 9.5 MiB, ");
  }
  void theStrongTableButtonSaysWhatItCosts() {
    QFETCH(int, size);
    QFETCH(QString, text);
    kit.Choose(kit.form->SizeGrp, size);
    QPushButton* b = Opt().strongbutton;
    QCOMPARE(b->isHidden(), text.isEmpty());
    if (text.isEmpty()) return;
    QVERIFY2(b->text().startsWith(text), qPrintable(b->text()));
    QVERIFY(b->text().contains(QRegularExpression(QStringLiteral(", \\d+ (s|min)$"))));
    QVERIFY(b->isEnabled());
    QVERIFY2(b->toolTip().contains(QStringLiteral("pattern database once")), qPrintable(b->toolTip()));
    QVERIFY(b->toolTip().contains(QStringLiteral("of memory")));
    QCOMPARE(b->accessibleName(), b->text());
    // Whole on the button at the window's font.
    QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 12 <= b->width());
    for (int goal = 1; goal < 3; ++goal) {
      kit.Choose(kit.form->TargetRgrp, goal);
      QVERIFY(!b->isHidden());
      QVERIFY(b->text().startsWith(text));
    }
  }

  void whileSolvingAndCancel() {
    TForm1* f = kit.form.get();
    Take(kFar4x4);
    const TBoardRecs start = kit.Board()->cells;
    kit.Click(Opt().solvebutton);
    // Greyed as during Solve it; the board is the solver's; the window still answers.
    QVERIFY(Opt().Solving());
    QTest::qWait(50);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!f->CancelBtn->isHidden());
    QVERIFY(f->SolvedPanel->isHidden());
    QVERIFY(!f->BtnGroup->isEnabled());
    QVERIFY(!f->SolveBtn->isEnabled());
    QVERIFY(!Opt().hintbutton->isEnabled());
    QVERIFY(!Opt().solvebutton->isEnabled());
    QVERIFY(!f->comforts->undo->undobutton->isEnabled());
    kit.ClickTile(10);
    kit.Type(f->Memo1, 'p');
    QCOMPARE(f->paritycount, 1);
    QCOMPARE(kit.Board()->cells, start);
    QCOMPARE(f->startcells, start);
    kit.Click(f->CancelBtn);
    QVERIFY(!Opt().Solving());
    QCOMPARE(LastMemoLine(), std::string("Optimal: cancelled; no solution played"));
    QCOMPARE(kit.Board()->cells, start);
    QVERIFY(!f->SolvedPanel->isHidden());
    CheckIdleControls();
    QVERIFY(kit.platform->messages.empty());
    // The line is computed again, and a click moves tiles again.
    QVERIFY(!Opt().Answered());
    kit.ClickTile(10);
    QVERIFY(kit.Board()->cells != start);
  }

  // The statistics block belongs to Solve it: however Solve optimally ends, its line takes the
  // block's place (a scramble, Back to starting position wrote one), and Solve it's block after
  // it is as before.
  void solveOptimallyWritesOnlyItsOwnLine_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("line");
    QTest::newRow("solved") << "solved" << "^Optimal: \\d+ moves, [0-9,]+ nodes, \\d+\\.\\d\\d s$";
    QTest::newRow("cancelled") << "cancelled" << "^Optimal: cancelled; no solution played$";
    QTest::newRow("budget") << "budget" << "^Optimal: no solution within 2,000 nodes \\(at least \\d+ moves\\); none played$";
  }

  void solveOptimallyWritesOnlyItsOwnLine() {
    QFETCH(QString, ending);
    QFETCH(QString, line);
    TForm1* f = kit.form.get();
    if (ending == "solved") {
      kit.Choose(f->SizeGrp, 1);
      kit.Scramble(30);
    } else if (ending == "cancelled") {
      Take(kFar4x4);
      kit.Click(f->StartOverBtn);
    } else {
      kit.Choose(f->SizeGrp, 3);
      Opt().tuning.quicknodes = 100;
      Opt().tuning.solvenodes = 2000;
      kit.Scramble(100);
    }
    if (ending != "cancelled") QVERIFY(WaitAnswered());  // (the far board's answer never comes)
    QCOMPARE(kit.Memo().front(), std::string("Statistics:"));
    kit.Click(Opt().solvebutton);
    if (ending == "cancelled") {
      kit.Click(f->CancelBtn);
      QVERIFY(!Opt().Solving());
    } else {
      QVERIFY(WaitAnswered());
    }
    const std::vector<std::string> memo = kit.Memo();
    QCOMPARE(memo.size(), std::size_t{1});
    QVERIFY2(QRegularExpression(line).match(QString::fromStdString(memo.front())).hasMatch(), memo.front().c_str());
    if (ending != "solved") return;
    kit.Scramble(12);
    kit.Click(f->SolveBtn);
    const std::vector<std::string> block = kit.Memo();
    QVERIFY(block.size() >= 14);
    QCOMPARE(block[0], std::string("Statistics:"));
    QCOMPARE(block[2], "Start: " + tilora::SliderCore::CellsToText(f->startcells));
    QCOMPARE(block[4], std::string("Weight: 10"));
    QVERIFY(block.back().starts_with("Solution steps: "));
  }

  void aChangeDuringTheSearchIsSolvedFromWhereItLeavesTheBoard() {
    // Setup mode: a tile dropped on the empty cell while Solve optimally searches. The search
    // starts again from the new position, which becomes the start Replay returns to.
    TForm1* f = kit.form.get();
    kit.Choose(f->SizeGrp, 1);
    kit.Choose(f->PlayModeGrp, 1);
    Take("(1,2,3,4,5,6,0,7,8)");
    Opt().solvebutton->click();  // its answer is not taken before the drop
    QVERIFY(Opt().Solving());
    // Tile 2 (cell 1) onto the empty cell 6, past four tiles, so the parity stays. The board's
    // own mouse handlers, called as its tile calls them: the window system's events would let the
    // answer in first.
    TSliderBoard* b = kit.Board();
    const int h = b->tilesize / 2;
    b->TileMouseDown(2, tilora::TMouseButton::Left, h, h);
    b->TileMouseMove(2, true, h - b->tilesize, h + 2 * b->tilesize);
    b->TileMouseUp(2, tilora::TMouseButton::Left, h, h);
    const TBoardRecs dropped{1, 0, 3, 4, 5, 6, 2, 7, 8};
    QCOMPARE(b->cells, dropped);
    QVERIFY(WaitAnswered());
    QCOMPARE(b->cells, b->target);
    QCOMPARE(f->startcells, dropped);
    QCOMPARE(b->solutionstart, dropped);
    QCOMPARE(Played(dropped, b->solutionpath), b->target);
    QVERIFY(kit.platform->messages.empty());
    // The C key leaves no solution: refused as Solve it refuses, and the solve ends.
    Take("(1,2,3,4,5,6,0,7,8)");
    Opt().solvebutton->click();
    kit.Type(f->Memo1, 'c');
    QVERIFY(!Opt().Solving());
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Parities differ, no soluton possible"});
    CheckIdleControls();
  }

  void anAnswerForAnEarlierBoardIsDropped() {
    // Two moves from the 3X3 goal: a move off the shortest way, a hint asked for the position it
    // leaves, then three moves to the goal before the answer for the hint's position is taken.
    TForm1* f = kit.form.get();
    kit.Choose(f->SizeGrp, 1);
    Take("(1,2,3,4,5,6,0,7,8)");
    QVERIFY(WaitAnswered());
    QuickMove(3);
    f->comforts->optimal->hintbutton->click();
    QVERIFY(!Opt().Answered());
    // The worker's answer is posted meanwhile; nothing takes it yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const int cell : {6, 7, 8}) QuickMove(cell);
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->cells, b->target);
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    QVERIFY(WaitAnswered());
    QTest::qWait(50);
    // Neither the old answer's distance nor its hint: the board stays at its goal.
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    QCOMPARE(b->cells, b->target);
    QCOMPARE(b->movecount, 4);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
    // And a far answer overtaken by a change of size never shows.
    Take(kFar4x4);
    QVERIFY(!Opt().Answered());
    kit.Choose(f->SizeGrp, 0);
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
    QTest::qWait(200);
    QCOMPARE(Line(), QStringLiteral("Moves to go: 0"));
  }

  void aSlowAnswerIsShownAsCounted() {
    Take(kFar4x4);
    QTRY_VERIFY(Line().startsWith(QStringLiteral("Moves to go: at least ")) && Line().endsWith(QChar(0x2026)));
    QVERIFY(!Opt().Answered());
  }

  void closingWhileAnAnswerIsComputed() {
    Take(kFar4x4);
    QVERIFY(!Opt().Answered());
    kit.form->close();
    QVERIFY(Opt().Answered());
    const auto t0 = std::chrono::steady_clock::now();
    kit.Drop();  // the worker stops and is joined
    QVERIFY(std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5));
  }

  void closingWhileSolveOptimallySearches() {
    Take(kFar4x4);
    kit.Click(Opt().solvebutton);
    QVERIFY(Opt().Solving());
    kit.form->close();
    QVERIFY(!Opt().Solving());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(kit.platform->messages.empty());
    kit.Drop();
  }

  void closingWhileItsSolutionIsPlayed() {
    TForm1* f = kit.form.get();
    kit.Choose(f->SizeGrp, 1);
    kit.Scramble(30);
    QVERIFY(WaitAnswered());
    const std::size_t memo = kit.Memo().size();
    int slides = 0;
    kit.platform->onpump = [&] {
      if (Opt().Solving() && kit.Board()->sliding && ++slides == 30) f->close();
    };
    kit.Click(Opt().solvebutton);
    QVERIFY(!Opt().Solving());
    QVERIFY(slides >= 30);
    QVERIFY(kit.Board()->cells != kit.Board()->target);  // the play stopped
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(kit.Memo().size(), memo);  // no line for a solve the window did not finish
    QVERIFY(kit.platform->messages.empty());
    kit.platform->onpump = nullptr;
    kit.Drop();
  }
};

QTEST_MAIN(OptimalPlayTest)
#include "test_optimal_play.moc"
