// SPDX-License-Identifier: GPL-3.0-or-later
// Solve it with a search that runs: a solution played and its statistics block, weight 0,
// what can be done during a search and Cancel, Cancel while a solution plays (Solve optimally's
// too), Replay one move per click, and closing the window during a search, a replay and while a
// solution is being played.
#include <QApplication>
#include <QTimer>

#include "solver/Search.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

namespace {

// The configuration after the first `moves` steps of a solution path, played from `start`, and
// the tile numbers those steps move.
struct Played {
  tilora::TBoardRecs cells;
  std::string steps;
};
Played Play(tilora::TBoardRecs cells, const std::vector<std::int32_t>& path, std::size_t moves) {
  Played p;
  std::size_t blank = 0;
  while (cells[blank] != 0) ++blank;
  for (std::size_t k = 1; k <= moves && k < path.size(); ++k) {
    const auto cell = static_cast<std::size_t>(path[k]);
    if (!p.steps.empty()) p.steps += ", ";
    p.steps += std::to_string(cells[cell]);
    std::swap(cells[cell], cells[blank]);
    blank = cell;
  }
  p.cells = cells;
  return p;
}

}  // namespace

class FormSolveTest : public QObject {
  Q_OBJECT
  FormKit kit;

  // A 3X3 board scrambled by the window, then solved with the weight given.
  void SolveScrambled3x3(int moves, const QString& weight) {
    kit.Choose(kit.form->SizeGrp, 1);
    kit.Scramble(moves);
    kit.form->WeightEdt->setText(weight);
    kit.Click(kit.form->SolveBtn);
  }

  // A search that runs for a long time: the 4X4 board 100 moves away, the lowest weight.
  void StartLongSearch() {
    kit.Scramble(100);
    kit.form->WeightEdt->setText(QStringLiteral("1"));
    kit.Click(kit.form->SolveBtn);
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  void solveFoundPlaysAndReports() {
    SolveScrambled3x3(20, QStringLiteral("10"));
    TSliderBoard* b = kit.Board();
    QVERIFY2(kit.platform->messages.empty(), kit.platform->messages.empty() ? "" : kit.platform->messages[0].c_str());
    QCOMPARE(b->cells, b->target);
    QVERIFY(kit.TilesOnCells());
    const std::size_t moves = b->solutionpath.size() - 1;
    QVERIFY(moves >= 1);
    QCOMPARE(kit.form->MoveEdt->text(), QString::number(moves));
    QVERIFY(!kit.form->SolvedPanel->isHidden());
    QVERIFY(kit.form->CancelBtn->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    // The path played from the saved start reaches the goal; the block lists its tiles.
    const Played played = Play(kit.form->startcells, b->solutionpath, moves);
    QCOMPARE(played.cells, b->target);
    const tilora::TStatsrec& st = b->stats;
    const std::vector<std::string> m = kit.Memo();
    QCOMPARE(m.size(), std::size_t{15});
    QCOMPARE(m[0], std::string("Statistics:"));
    QCOMPARE(m[1], std::string("Board Size:3X3"));
    QCOMPARE(m[2], "Start: " + tilora::SliderCore::CellsToText(kit.form->startcells));
    QCOMPARE(m[3], std::string("Target:(1,2,3,4,5,6,7,8,0)"));
    QCOMPARE(m[4], std::string("Weight: 10"));
    QCOMPARE(m[5], std::string("Heuristics: None"));
    QCOMPARE(m[6], std::string());
    QCOMPARE(m[7], std::string("Debugging and progress statistics"));
    QVERIFY(m[8].starts_with("Configs checked: " + std::to_string(st.maxchecked) + ", Time (Seconds): "));
    QCOMPARE(m[9], "Loops: " + std::to_string(st.loops) + ", Max.Depth: " + std::to_string(st.maxdepth));
    QCOMPARE(m[10], "Active Configurations: " + std::to_string(st.activecount));
    QCOMPARE(m[11], "Distance from solution=0, FVal: " + std::to_string(st.curfval));
    QVERIFY(m[12].starts_with("Memory in use: "));
    QCOMPARE(m[13], std::string());
    QCOMPARE(m[14], "Solution steps: " + played.steps);
  }

  // The solution plays, animated, once the search's nodes and tables are gone: no search runs and
  // no node is allocated while a tile slides.
  void solutionPlaysAfterTheSearchIsReleased() {
    int slides = 0, held = 0;
    kit.platform->onpump = [&] {
      const TSliderBoard* b = kit.Board();
      if (!b || !b->sliding) return;
      ++slides;
      if (tilora::TSearch::Running() || tilora::TSearch::LiveNodes() != 0 || b->searching) ++held;
    };
    SolveScrambled3x3(20, QStringLiteral("10"));
    kit.platform->onpump = nullptr;
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QVERIFY(slides > 0);
    QCOMPARE(held, 0);
  }

  void weightZeroBecomesOne() {
    SolveScrambled3x3(6, QStringLiteral("0"));
    QCOMPARE(kit.Board()->weight, 1);
    QCOMPARE(kit.form->WeightEdt->text(), QStringLiteral("1"));
    QCOMPARE(kit.Memo()[4], std::string("Weight: 1"));
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
  }

  void duringSearch() {
    // While the search runs: busy cursor, Cancel shown, the options and Solve it disabled; the
    // memo can be cleared, P and C act at once; Cancel ends the search with the board as it was.
    bool seen = false;
    tilora::TBoardRecs atstart;
    int pumps = 0;
    kit.platform->onpump = [&] {
      if (!kit.Board()->searching || ++pumps != 3) return;
      seen = true;
      QVERIFY(QApplication::overrideCursor());
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      QVERIFY(!kit.form->CancelBtn->isHidden());
      QVERIFY(kit.form->SolvedPanel->isHidden());
      QVERIFY(!kit.form->BtnGroup->isEnabled());
      QVERIFY(!kit.form->SolveBtn->isEnabled());
      kit.Click(kit.form->ClearStatsBtn);
      QVERIFY(kit.Memo().empty());
      kit.Type(kit.form->Memo1, 'p');
      QCOMPARE(kit.form->paritycount, 1);
      kit.Type(kit.form->Memo1, 'c');
      QCOMPARE(kit.form->cheatcount, 1);
      atstart = kit.Board()->cells;
      kit.Click(kit.form->CancelBtn);
      QCOMPARE(kit.Board()->Tag, 1);
    };
    StartLongSearch();
    kit.platform->onpump = nullptr;
    QVERIFY(seen);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"No solution found"});
    QCOMPARE(kit.Board()->cells, atstart);
    QVERIFY(kit.TilesOnCells());
    QVERIFY(!kit.form->SolvedPanel->isHidden());
    QVERIFY(kit.form->CancelBtn->isHidden());
    QVERIFY(kit.form->BtnGroup->isEnabled());
    QVERIFY(kit.form->SolveBtn->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(kit.Memo().front(), std::string("Statistics:"));
  }

  // Cancel while the solution found plays, with either solver: the play stops at its next move,
  // the board stays where it stopped, and Replay replays the whole solution from its start.
  void cancelWhileTheSolutionPlays_data() {
    QTest::addColumn<bool>("optimal");
    QTest::newRow("Solve it") << false;
    QTest::newRow("Solve optimally") << true;
  }
  void cancelWhileTheSolutionPlays() {
    QFETCH(bool, optimal);
    TForm1* f = kit.form.get();
    const tilora::ui::OptimalPlay& opt = *f->comforts->optimal;
    kit.Choose(f->SizeGrp, 1);
    kit.Scramble(20);
    QTRY_VERIFY(opt.Answered());
    const tilora::TBoardRecs start = kit.Board()->cells;
    bool cancelled = false;
    kit.platform->onpump = [&] {
      const TSliderBoard* b = kit.Board();
      if (cancelled || !b->playing || !b->sliding || b->movecount != 3) return;
      cancelled = true;
      kit.Click(f->CancelBtn);
    };
    kit.Click(optimal ? opt.solvebutton : f->SolveBtn);
    QTRY_VERIFY(!opt.Solving() && f->PendingCommands() == 0);
    kit.platform->onpump = nullptr;
    QVERIFY(cancelled);
    TSliderBoard* b = kit.Board();
    const std::size_t moves = b->solutionpath.size() - 1;
    QVERIFY(moves > 3);
    // Where the third move left it, with three moves counted.
    QCOMPARE(b->cells, Play(start, b->solutionpath, 3).cells);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(b->movecount, 3);
    QCOMPARE(f->MoveEdt->text(), QStringLiteral("3"));
    // The path is the whole solution, from the start saved.
    const Played whole = Play(start, b->solutionpath, moves);
    QCOMPARE(whole.cells, b->target);
    QCOMPARE(f->startcells, start);
    QCOMPARE(b->stats.solutionsteps, whole.steps);
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(f->CancelBtn->isHidden());
    QVERIFY(!f->SolvedPanel->isHidden());
    QVERIFY(f->BtnGroup->isEnabled());
    QVERIFY(f->SolveBtn->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    const std::string last = kit.Memo().back();
    if (optimal) QVERIFY2(QString::fromStdString(last).endsWith(QStringLiteral("; cancelled after 3 moves")), last.c_str());
    else QCOMPARE(last, "Solution steps: " + whole.steps);
    // Replay: back to the start, then the whole solution, one move per click.
    for (std::size_t k = 1; k <= moves; ++k) {
      kit.Click(f->ReplayBtn);
      QTRY_COMPARE(f->PendingCommands(), 0);
      QCOMPARE(b->cells, Play(start, b->solutionpath, k).cells);
    }
    QCOMPARE(b->cells, b->target);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Replay complete"});
  }

  void replayStepByStep() {
    SolveScrambled3x3(18, QStringLiteral("10"));
    TSliderBoard* b = kit.Board();
    const std::size_t moves = b->solutionpath.size() - 1;
    QVERIFY(moves >= 2);
    const tilora::TBoardRecs start = kit.form->startcells;
    kit.platform->messages.clear();
    for (std::size_t k = 1; k <= moves; ++k) {
      kit.Click(kit.form->ReplayBtn);
      QCOMPARE(b->cells, Play(start, b->solutionpath, k).cells);
      QVERIFY(kit.TilesOnCells());
      QCOMPARE(kit.form->MoveEdt->text(), QString::number(k));
      if (k < moves) {
        QVERIFY(kit.platform->messages.empty());
        QCOMPARE(b->playmode, 2);
        QCOMPARE(b->replaystep, static_cast<int>(k + 1));
      }
    }
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"Replay complete"});
    QCOMPARE(b->replaystep, 0);
    QCOMPARE(b->playmode, 0);
    // The next click starts over from the saved start.
    kit.Click(kit.form->ReplayBtn);
    QCOMPARE(b->cells, Play(start, b->solutionpath, 1).cells);
    QCOMPARE(b->replaystep, 2);
  }

  void resetDuringReplay() {
    SolveScrambled3x3(18, QStringLiteral("10"));
    kit.Click(kit.form->ReplayBtn);
    kit.Click(kit.form->ReplayBtn);
    kit.Click(kit.form->ResetBtn);
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Board()->replaystep, 0);
    QCOMPARE(kit.Board()->playmode, 0);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("2"));
    QVERIFY(kit.form->SolvedPanel->isHidden());
  }

  void replayFromAnotherStart() {
    SolveScrambled3x3(18, QStringLiteral("10"));
    TSliderBoard* b = kit.Board();
    const std::size_t moves = b->solutionpath.size() - 1;
    kit.Scramble(7);  // a new starting position, the old solution path kept
    for (std::size_t k = 0; k < moves + 2; ++k) {
      kit.Click(kit.form->ReplayBtn);
      QVERIFY(kit.TilesOnCells());
    }
  }

  // Replay plays a solution only from the start it was found from. After a search cancelled on
  // a new scramble, or a setup exchange, the saved start is another one: Replay does nothing.
  void replayOnlyFromTheSolutionsStart_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a solve cancelled on a new scramble") << "cancelled solve";
    QTest::newRow("a setup exchange") << "setup exchange";
  }
  void replayOnlyFromTheSolutionsStart() {
    QFETCH(QString, change);
    SolveScrambled3x3(18, QStringLiteral("10"));
    TSliderBoard* b = kit.Board();
    QVERIFY(b->solutionpath.size() >= 3);
    const std::vector<std::int32_t> path = b->solutionpath;
    if (change == QLatin1String("cancelled solve")) {
      kit.Scramble(100);
      kit.platform->onpump = [&] {
        if (b->searching) kit.Click(kit.form->CancelBtn);
      };
      kit.Click(kit.form->SolveBtn);
      kit.platform->onpump = nullptr;
      QCOMPARE(kit.platform->messages.back(), std::string("No solution found"));
    } else {
      kit.Choose(kit.form->PlayModeGrp, 1);
      const QPoint from = b->tiles[1]->mapTo(kit.form.get(), b->tiles[1]->rect().center());
      const QPoint to = b->tiles[2]->mapTo(kit.form.get(), b->tiles[2]->rect().center());
      QTest::mousePress(kit.Win(), Qt::LeftButton, {}, from);
      QTest::mouseMove(kit.Win(), to);
      QTest::mouseRelease(kit.Win(), Qt::LeftButton, {}, to);
      QCOMPARE(kit.form->startcells, b->cells);
    }
    QCOMPARE(b->solutionpath, path);  // the old path is kept
    const tilora::TBoardRecs before = b->cells;
    const int playmode = b->playmode;
    const int moves = b->movecount;
    kit.platform->messages.clear();
    for (int click = 0; click < 3; ++click) {
      kit.Click(kit.form->ReplayBtn);
      QCOMPARE(b->cells, before);
      QVERIFY(kit.TilesOnCells());
      QCOMPARE(b->replaystep, 0);
      QCOMPARE(b->playmode, playmode);
      QCOMPARE(b->movecount, moves);
    }
    QVERIFY(kit.platform->messages.empty());
  }

  void closeDuringSearch() {
    tilora::TBoardRecs cells;
    int pumps = 0;
    kit.platform->onpump = [&] {
      if (kit.Board()->searching && ++pumps == 3) {
        cells = kit.Board()->cells;
        kit.form->close();
      }
    };
    StartLongSearch();
    kit.platform->onpump = nullptr;
    QVERIFY(kit.form->isHidden());
    QVERIFY(kit.platform->messages.empty());
    QCOMPARE(kit.Board()->cells, cells);
    QVERIFY(!kit.Board()->searching);
    QVERIFY(!QApplication::overrideCursor());
    // Nothing runs any more.
    kit.Click(kit.form->ResetBtn);
    QCOMPARE(kit.Board()->cells, cells);
  }

  void closeDuringSearchEndsTheEventLoop() {
    // As in the program: the search runs inside the event loop; closing the window cancels
    // it, the handler unwinds and the loop returns.
    kit.Scramble(100);
    kit.form->WeightEdt->setText(QStringLiteral("1"));
    int pumps = 0;
    kit.platform->onpump = [&] {
      if (kit.Board()->searching && ++pumps == 3) kit.form->close();
    };
    QTimer::singleShot(0, kit.form.get(), [this] { kit.Click(kit.form->SolveBtn); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedout = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      timedout = true;
      QCoreApplication::exit(3);
    });
    watchdog.start(60000);
    const int rc = QApplication::exec();
    kit.platform->onpump = nullptr;
    QVERIFY(!timedout);
    QCOMPARE(rc, 0);
    QVERIFY(pumps >= 3);
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(!kit.Board()->searching);
  }

  void closeDuringReplay() {
    kit.ClickTile(15);
    kit.Click(kit.form->SolveBtn);  // one move: a replay of one click ends it
    QCOMPARE(kit.Board()->solutionpath.size(), std::size_t{2});
    kit.platform->messages.clear();
    bool closed = false;
    kit.platform->onpump = [&] {
      if (!closed && kit.Board()->sliding) {
        kit.form->close();
        closed = true;
      }
    };
    kit.Click(kit.form->ReplayBtn);
    kit.platform->onpump = nullptr;
    QVERIFY(closed);
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(kit.TilesOnCells());
  }

  void closeWhileSolutionPlays() {
    kit.Choose(kit.form->SizeGrp, 1);
    kit.Scramble(20);
    kit.form->WeightEdt->setText(QStringLiteral("10"));
    int moves = 0;
    kit.platform->onpump = [&] {
      TSliderBoard* b = kit.Board();
      if (!b->searching && b->sliding && !kit.form->Closing() && ++moves == 1) kit.form->close();
    };
    kit.Click(kit.form->SolveBtn);
    kit.platform->onpump = nullptr;
    QVERIFY(moves >= 1);
    QVERIFY(kit.platform->messages.empty());
    QCOMPARE(kit.Board()->movecount, 1);  // the move under way ends, no further one starts
    QVERIFY(kit.TilesOnCells());
  }
};

QTEST_MAIN(FormSolveTest)
#include "test_form_solve.moc"
