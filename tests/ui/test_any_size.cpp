// SPDX-License-Identifier: GPL-3.0-or-later
// Boards beyond the size list, Shuffle and whole-line moves, through the window's own controls:
// "Custom size..." and its refusals, the size list after a custom size, play, scramble, undo,
// keys, Solve it and the records on sizes from 2X2 to 10X10, numbers that fit small tiles, a
// shuffle's position and its record, and the line moves with their counts, undo and
// announcements.
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <map>

#include "board/Rules.h"
#include "optimal/LargeBoards.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::TBoardRecs;
using tilora::ui::MoveOrigin;
using tilora::ui::OptimalPlay;

namespace {

// Every move of the player's the window reported, in turn.
struct MoveLog {
  std::vector<std::pair<int, MoveOrigin>> moves;  // tile, origin
  void Listen(TForm1& f) {
    QObject::connect(&f.events, &tilora::ui::PlayEvents::tileMoved, &f,
                     [this](int tile, int, int, MoveOrigin o) { moves.emplace_back(tile, o); });
  }
};

// The shortest way from a 2X2 position to the goal: the cells whose tiles slide in turn.
std::vector<int> SolveTwoByTwo(const TBoardRecs& start, const TBoardRecs& goal) {
  std::map<TBoardRecs, std::pair<TBoardRecs, int>> from;  // position: the one before it, the cell moved
  std::deque<TBoardRecs> open{start};
  from[start] = {start, -1};
  while (!open.empty()) {
    const TBoardRecs p = open.front();
    open.pop_front();
    if (p == goal) break;
    const int blank = static_cast<int>(std::find(p.begin(), p.end(), 0) - p.begin());
    for (int d = 0; d < 4; ++d) {
      const int c = tilora::Neighbour(blank, d, 2, 2);
      if (c < 0) continue;
      TBoardRecs q = p;
      std::swap(q[static_cast<std::size_t>(blank)], q[static_cast<std::size_t>(c)]);
      if (from.count(q)) continue;
      from[q] = {p, c};
      open.push_back(q);
    }
  }
  std::vector<int> cells;
  if (!from.count(goal)) return cells;
  for (TBoardRecs p = goal; p != start; p = from[p].first) cells.insert(cells.begin(), from[p].second);
  return cells;
}

}  // namespace

class AnySizeTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::Comforts& C() const { return *kit.form->comforts; }
  std::string LastMemoLine() const {
    const int n = kit.form->MemoLineCount();
    return n > 0 ? kit.form->MemoLine(n - 1) : std::string();
  }

  // "Custom size..." answered with that text.
  void AskFor(const std::string& text) {
    kit.platform->onask = [text](std::string& answer) {
      answer = text;
      return true;
    };
    kit.Click(C().choice->sizebutton);
    QCoreApplication::processEvents();
    kit.platform->onask = nullptr;
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  // A custom size leaves the size list with no item chosen; a click on an item builds its size
  // again, and a custom size that the list holds chooses its item.
  void customSizeAndTheSizeList() {
    TForm1* f = kit.form.get();
    AskFor("7x5");
    QCOMPARE(kit.platform->asked.size(), std::size_t(1));
    QCOMPARE(kit.Board()->ncols, 7);
    QCOMPARE(kit.Board()->nrows, 5);
    QCOMPARE(f->SizeGrp->ItemIndex(), -1);
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Memo().front(), std::string("Parity for current boardsize and target is ") +
                                     std::to_string(kit.Board()->targetparity));
    kit.Choose(f->SizeGrp, 2);
    QTRY_COMPARE(kit.Board()->ncols, 4);
    QCOMPARE(f->SizeGrp->ItemIndex(), 2);
    AskFor("4X3");
    QCOMPARE(kit.Board()->ncols, 4);
    QCOMPARE(kit.Board()->nrows, 3);
    QCOMPARE(f->SizeGrp->ItemIndex(), 5);
    QVERIFY(kit.platform->messages.empty());
  }

  // Text that is no playable size is refused with one message and changes nothing; a cancelled
  // question changes nothing and says nothing.
  void badSizesAreRefused() {
    const char* const bad[] = {"11X5", "7X1", "7", "7X", "X5", "07X5", "7X5 ", "-7X5", "7*5", "", "7X5X2",
                               "99999999999999X5"};
    const TSliderBoard* before = kit.Board();
    for (const char* text : bad) {
      kit.platform->messages.clear();
      AskFor(text);
      QVERIFY2(kit.platform->messages.size() == 1, text);
      QVERIFY2(kit.platform->messages[0].rfind("Not a board size: '", 0) == 0, text);
      QVERIFY2(kit.Board() == before, text);
      QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    }
    kit.platform->messages.clear();
    kit.Click(C().choice->sizebutton);  // cancelled
    QCOMPARE(kit.Board(), before);
    QVERIFY(kit.platform->messages.empty());
  }

  // Every part of a game on boards beyond the list: scramble, clicks, keys, undo, the records'
  // key, and numbers that fit inside their tiles' bevels on a board no larger than the default.
  void everySizePlays_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("2X3") << 2 << 3;
    QTest::newRow("3X2") << 3 << 2;
    QTest::newRow("7X5") << 7 << 5;
    QTest::newRow("2X10") << 2 << 10;
    QTest::newRow("10X2") << 10 << 2;
    QTest::newRow("6X6") << 6 << 6;
    QTest::newRow("10X10") << 10 << 10;
  }
  void everySizePlays() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    TForm1* f = kit.form.get();
    f->SelectBoardSize(cols, rows);
    TSliderBoard* b = kit.Board();
    QCOMPARE(b->ncols, cols);
    QCOMPARE(b->nrows, rows);
    QVERIFY(b->width() <= f->Panel1->width() && b->height() <= f->Panel1->height());
    QCOMPARE(C().timer->Key(), tilora::BoardSizeName(cols, rows) + " Standard");
    const QFontMetrics fm(b->NumberFont());
    const int room = b->tilesize - 4 * b->bevel;
    QVERIFY2(fm.horizontalAdvance(QString::number(b->Cells() - 1)) <= room, qPrintable(QString::number(room)));

    kit.Scramble(40);
    QCOMPARE(b->GetParity(b->cells), b->targetparity);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(f->startcells, b->cells);
    // A click on a tile next to the blank moves it, an arrow key another; undo takes both back.
    const TBoardRecs start = b->cells;
    const int next = tilora::Neighbour(b->blankpos, tilora::kLeft, cols, rows) >= 0
                         ? tilora::Neighbour(b->blankpos, tilora::kLeft, cols, rows)
                         : tilora::Neighbour(b->blankpos, tilora::kRight, cols, rows);
    kit.ClickTile(b->cells[static_cast<std::size_t>(next)]);
    QCOMPARE(b->movecount, 1);
    b->setFocus();
    const int blank = b->blankpos;
    QTest::keyClick(b, b->rowof[static_cast<std::size_t>(blank)] > 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(b->movecount, 2);
    QVERIFY(kit.TilesOnCells());
    kit.Click(C().undo->undobutton);
    kit.Click(C().undo->undobutton);
    QCOMPARE(b->cells, start);
    QVERIFY(kit.TilesOnCells());
    // The statistics name the board by its columns and rows.
    kit.Click(f->ClearStatsBtn);
    QVERIFY(kit.platform->messages.empty());
  }

  // A layout of the board's own count of cells is read for the board's size, also where one of
  // the list's sizes has that count too; any other count picks its size from the list.
  void layoutsOnSizesBeyondTheList() {
    TForm1* f = kit.form.get();
    f->SelectBoardSize(2, 6);
    QVERIFY(f->TakeLayout("(1,2,3,4,5,6,7,8,9,10,0,11)"));
    QCOMPARE(kit.Board()->ncols, 2);
    QCOMPARE(kit.Board()->nrows, 6);
    QCOMPARE(f->SizeGrp->ItemIndex(), -1);
    QCOMPARE(f->startcells, kit.Board()->cells);
    f->SelectBoardSize(7, 5);
    std::string thirtyfive = "(";
    for (int t = 1; t < 35; ++t) thirtyfive += std::to_string(t) + ",";
    QVERIFY(f->TakeLayout(thirtyfive + "0)"));
    QCOMPARE(kit.Board()->Cells(), 35);
    QVERIFY(f->TakeLayout("(1,2,3,0)"));
    QCOMPARE(f->SizeGrp->ItemIndex(), 0);
    QVERIFY(!f->TakeLayout("(1,2,3,4,5,0)"));  // 6 cells: no size of the list, and not this board
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
    QCOMPARE(kit.Board()->Cells(), 4);
  }

  // Solve it plays its solution on sizes beyond the list, up to the largest board.
  void solveItOnSizesBeyondTheList_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("3X7") << 3 << 7;
    QTest::newRow("7X5") << 7 << 5;
    QTest::newRow("10X10") << 10 << 10;
  }
  void solveItOnSizesBeyondTheList() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    TForm1* f = kit.form.get();
    f->SelectBoardSize(cols, rows);
    kit.Scramble(30);
    kit.Board()->BeginFast();
    kit.Click(f->SolveBtn);
    QTRY_VERIFY(kit.Board()->IsSolved());
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(f->SolveBtn->isEnabled());
  }

  // On a size the optimal solver does not cover, moves to go shows the Manhattan bound, Hint
  // slides one tile from the weighted search and says it is not optimal, Solve optimally refuses
  // with one message and leaves the board and its count as they were, and a board at its goal
  // has 0 to go.
  void movesToGoBeyondTheOptimalSolver() {
    TForm1* f = kit.form.get();
    OptimalPlay& o = *C().optimal;
    f->SelectBoardSize(7, 5);
    QTRY_VERIFY(o.Answered());
    QCOMPARE(o.movestogo->text(), QStringLiteral("Moves to go: 0"));
    kit.Scramble(20);
    QTRY_VERIFY(o.Answered());
    TSliderBoard* b = kit.Board();
    const auto bound = [b] {
      return tilora::optimal::ManhattanBound(tilora::optimal::Problem{b->ncols, b->nrows, b->targettype, b->cells});
    };
    QVERIFY(bound() > 0);
    QCOMPARE(o.movestogo->text(), QStringLiteral("Moves to go: at least %1").arg(bound()));

    const TBoardRecs before = b->cells;
    kit.Click(o.hintbutton);
    QTRY_VERIFY(b->cells != before);
    QTRY_VERIFY(!b->sliding);
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += b->cells[i] != before[i];
    QCOMPARE(changed, 2);  // one tile and the blank
    QCOMPARE(LastMemoLine(), std::string("Hint: not optimal; on large boards it comes from a search within a budget"));
    QVERIFY(kit.platform->messages.empty());
    QTRY_VERIFY(o.Answered());
    QCOMPARE(o.movestogo->text(), QStringLiteral("Moves to go: at least %1").arg(bound()));

    const TBoardRecs hinted = b->cells;
    const int count = b->movecount;
    const QString line = o.movestogo->text();
    kit.Click(o.solvebutton);
    QTRY_COMPARE(kit.platform->messages.size(), std::size_t(1));
    QCOMPARE(kit.platform->messages.back(), std::string(OptimalPlay::kBeyondRefusal));
    QVERIFY(!o.Solving());
    QCOMPARE(b->cells, hinted);
    QCOMPARE(b->movecount, count);
    QCOMPARE(o.movestogo->text(), line);
    QVERIFY(f->SolveBtn->isEnabled());
    QVERIFY(o.hintbutton->isEnabled());

    // Two tiles exchanged: no solution, as on every size.
    kit.Type(f->Memo1, 'c');
    QTRY_VERIFY(o.Answered());
    QCOMPARE(o.movestogo->text(), QStringLiteral("Moves to go: no solution"));
  }

  // A weighted search that finds no way within its budget: one note, no tile moved.
  void hintBeyondTheOptimalSolverOutOfNodes() {
    TForm1* f = kit.form.get();
    OptimalPlay& o = *C().optimal;
    o.tuning.weightednodes = 2;
    f->SelectBoardSize(10, 10);
    kit.Scramble(300);
    QTRY_VERIFY(o.Answered());
    const TBoardRecs before = kit.Board()->cells;
    kit.Click(o.hintbutton);
    const std::string note = "Hint: the search found no way to the goal within 2 nodes; no tile moved";
    QTRY_COMPARE(LastMemoLine(), note);
    QTRY_VERIFY(o.Current() == OptimalPlay::State::Idle);
    QCOMPARE(kit.Board()->cells, before);
    QVERIFY(kit.platform->messages.empty());
    QVERIFY(o.movestogo->text().startsWith(QStringLiteral("Moves to go: at least ")));
  }

  // Shuffle: a position of the goal's parity, the start of a new game, the same for the same
  // random numbers; a game from it counts for the records.
  void shuffle() {
    TForm1* f = kit.form.get();
    for (int goal = 0; goal < 3; ++goal) {
      kit.Choose(f->TargetRgrp, goal);
      QTRY_COMPARE(kit.Board()->targettype, goal);
      kit.Click(C().choice->shufflebutton);
      TSliderBoard* b = kit.Board();
      QCOMPARE(b->GetParity(b->cells), b->targetparity);
      QCOMPARE(f->startcells, b->cells);
      QCOMPARE(b->movecount, 0);
      QVERIFY(kit.TilesOnCells());
    }
    kit.Choose(f->TargetRgrp, 0);
    QTRY_COMPARE(kit.Board()->targettype, 0);
    // The same random numbers, the same position.
    QVERIFY(kit.Make(true, 11));
    kit.Click(C().choice->shufflebutton);
    const TBoardRecs first = kit.Board()->cells;
    QVERIFY(kit.Make(true, 11));
    kit.Click(C().choice->shufflebutton);
    QCOMPARE(kit.Board()->cells, first);

    // A shuffled 2X2 played to its goal makes a record, however near the goal it began.
    C().timer->Records() = tilora::RecordBook();
    kit.Choose(kit.form->SizeGrp, 0);
    QTRY_COMPARE(kit.Board()->Cells(), 4);
    // (IsSolved asks for a move made: a shuffle that lands on the goal is shuffled again.)
    kit.Click(C().choice->shufflebutton);
    for (int tries = 0; tries < 20 && kit.Board()->cells == kit.Board()->target; ++tries)
      kit.Click(C().choice->shufflebutton);
    QVERIFY(kit.Board()->cells != kit.Board()->target);
    kit.Board()->BeginFast();
    const std::vector<int> path = SolveTwoByTwo(kit.Board()->cells, kit.Board()->target);
    QVERIFY(!path.empty());
    for (const int cell : path) kit.ClickTile(kit.Board()->cells[static_cast<std::size_t>(cell)]);
    QVERIFY2(kit.Board()->IsSolved(), tilora::SliderCore::CellsToText(kit.Board()->cells).c_str());
    QCOMPARE(kit.platform->messages.back(), std::string("You did it!"));
    QVERIFY(C().timer->Game().Countable());
    QVERIFY(C().timer->Records().Entries().count("2X2 Standard") == 1);
  }

  // Whole-line moves: off, a tile away from the blank stays; on, a click on a tile of the
  // blank's row or column slides every tile between, each a counted, announced and undoable
  // move. The arrow keys still move one tile.
  void lineMoves() {
    TForm1* f = kit.form.get();
    TSliderBoard* b = kit.Board();
    MoveLog log;
    log.Listen(*f);
    QVERIFY(!C().lines->On());
    kit.ClickTile(13);  // blank at the last cell; 13 is three cells left of it
    QCOMPARE(b->movecount, 0);
    QVERIFY(log.moves.empty());

    C().lines->box->click();
    QVERIFY(C().moves.LineMoves());
    kit.ClickTile(13);
    QCOMPARE(b->movecount, 3);
    QCOMPARE(b->blankpos, 12);
    QCOMPARE(log.moves, (std::vector<std::pair<int, MoveOrigin>>{
                            {15, MoveOrigin::Click}, {14, MoveOrigin::Click}, {13, MoveOrigin::Click}}));
    QCOMPARE(b->accessibleDescription(), QStringLiteral("Tile 13 moved to row 4, column 2"));
    QVERIFY(kit.TilesOnCells());
    // Up the column: the blank at row 4, column 1; tile 1 is at its top.
    log.moves.clear();
    kit.ClickTile(1);
    QCOMPARE(b->blankpos, 0);
    QCOMPARE(log.moves.size(), std::size_t(3));
    QCOMPARE(b->movecount, 6);
    // A tile in neither the row nor the column stays.
    kit.ClickTile(b->cells[5]);
    QCOMPARE(b->movecount, 6);
    // Each tile of a line is undone on its own.
    for (int k = 0; k < 6; ++k) kit.Click(C().undo->undobutton);
    QCOMPARE(b->cells, b->target);
    // Keys move one tile, switch or not.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Down);
    QCOMPARE(b->blankpos, 11);
    // Setup mode: a click moves nothing, line or not.
    kit.Choose(f->PlayModeGrp, 1);
    QTRY_COMPARE(b->playmode, 1);
    const TBoardRecs before = b->cells;
    kit.ClickTile(b->cells[3]);
    QCOMPARE(b->cells, before);
  }

  // A line that ends at the goal says "You did it!" once, after its last tile.
  void aLineEndsAtTheGoal() {
    TSliderBoard* b = kit.Board();
    C().lines->SetOn(true);
    b->BeginFast();
    QVERIFY(b->SetLayout(TBoardRecs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 14, 15}));
    kit.ClickTile(15);
    QCOMPARE(b->movecount, 2);
    QVERIFY(b->IsSolved());
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
  }

  // The switch is remembered between runs.
  void lineSwitchIsRemembered() {
    QTemporaryDir dir;
    QSettings s(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
    C().lines->SetOn(true);
    kit.form->StoreFeatures(s);
    QVERIFY(kit.Make());
    QVERIFY(!C().lines->On());
    kit.form->RestoreFeatures(s);
    QVERIFY(C().lines->On());
    QVERIFY(C().moves.LineMoves());
  }
};

QTEST_MAIN(AnySizeTest)
#include "test_any_size.moc"
