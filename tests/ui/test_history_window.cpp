// SPDX-License-Identifier: GPL-3.0-or-later
// The game history in the window: a game won by the player's clicks is written to the history
// file with how it began, its start, figures and moves; the History window lists the games,
// filters them by size and goal, sorts them, shows the best and the means, exports CSV, and
// replays a game on the board; a damaged file is told once and its good rows kept.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <map>

#include "board/Rules.h"
#include "play/Records.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::HistoryRow;
using tilora::TBoardRecs;

namespace {

// The shortest way from a position of a small board to the goal: the cells whose tiles slide in
// turn (a breadth-first search).
std::vector<int> ShortestWay(const TBoardRecs& start, const TBoardRecs& goal, int cols, int rows) {
  std::map<TBoardRecs, std::pair<TBoardRecs, int>> from;
  std::deque<TBoardRecs> open{start};
  from[start] = {start, -1};
  while (!open.empty() && !from.count(goal)) {
    const TBoardRecs p = open.front();
    open.pop_front();
    const int blank = static_cast<int>(std::find(p.begin(), p.end(), 0) - p.begin());
    for (int d = 0; d < 4; ++d) {
      const int c = tilora::Neighbour(blank, d, cols, rows);
      if (c < 0) continue;
      TBoardRecs q = p;
      std::swap(q[static_cast<std::size_t>(blank)], q[static_cast<std::size_t>(c)]);
      if (from.emplace(q, std::make_pair(p, c)).second) open.push_back(q);
    }
  }
  std::vector<int> cells;
  if (!from.count(goal)) return cells;
  for (TBoardRecs p = goal; p != start; p = from[p].first) cells.insert(cells.begin(), from[p].second);
  return cells;
}

}  // namespace

class HistoryWindowTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::Comforts& C() const { return *kit.form->comforts; }

  // A shuffled game on a board of that size won by the player's clicks; the number of moves.
  int Win(int cols, int rows, TBoardRecs* start = nullptr) {
    kit.form->SelectBoardSize(cols, rows);
    do kit.Click(C().choice->shufflebutton);
    while (kit.Board()->cells == kit.Board()->target);
    if (start) *start = kit.Board()->cells;
    kit.Board()->BeginFast();
    const std::vector<int> way = ShortestWay(kit.Board()->cells, kit.Board()->target, cols, rows);
    for (const int cell : way) kit.ClickTile(kit.Board()->cells[static_cast<std::size_t>(cell)]);
    kit.Board()->EndFast();
    return static_cast<int>(way.size());
  }

  // A row of a finished game with that time, as the history takes it.
  static HistoryRow Row(std::int64_t millis) {
    HistoryRow r;
    r.when = 1700000000 + millis;
    r.cols = 2;
    r.rows = 2;
    r.layout = {1, 2, 0, 3};
    r.start = {tilora::GameStart::Kind::kShuffle, 0};
    r.millis = millis;
    r.moves = 1;
    r.played.Add(tilora::kRight, true, 0);
    return r;
  }

 private Q_SLOTS:
  void init() {
    QFile::remove(QString::fromStdString(tilora::ui::GameLog::DefaultPath()));
    QVERIFY(kit.Make());
  }
  void cleanup() { kit.Drop(); }

  // A won game is one row of the file, with its start, figures and the player's moves.
  void aWonGameIsWritten() {
    TBoardRecs start;
    Win(2, 3, &start);
    QCOMPARE(kit.platform->messages.back(), std::string("You did it!"));
    const std::vector<HistoryRow>& rows = C().log->History().Rows();
    QCOMPARE(rows.size(), std::size_t(1));
    const HistoryRow& r = rows[0];
    QCOMPARE(r.cols, 2);
    QCOMPARE(r.rows, 3);
    QCOMPARE(r.targettype, 0);
    QCOMPARE(r.start.kind, tilora::GameStart::Kind::kShuffle);
    QCOMPARE(r.layout, start);
    QCOMPARE(static_cast<std::size_t>(r.moves), r.played.letters.size());
    QCOMPARE(r.played.OwnCount(), r.played.letters.size());
    QVERIFY(!r.helped);
    QVERIFY(tilora::CheckHistoryRow(r).empty());
    // The file holds it: a history read anew has the same row.
    tilora::GameHistory again(tilora::ui::GameLog::DefaultPath());
    QCOMPARE(again.Load().state, tilora::HistoryLoad::State::kRead);
    QCOMPARE(again.Rows(), rows);
    // A game the program finished (Solve it) is no game of the player's: not written.
    kit.Scramble(10);
    kit.Board()->BeginFast();
    kit.Click(kit.form->SolveBtn);
    QTRY_VERIFY(kit.Board()->IsSolved());
    QCOMPARE(C().log->History().Rows().size(), std::size_t(1));
  }

  // The window lists the games, filters them by size and goal and sorts them; the summary
  // follows the filter.
  void listFilterSortAndSummary() {
    Win(2, 3);
    Win(2, 2);
    C().history->Open();
    tilora::ui::HistoryView& h = *C().history;
    QCOMPARE(h.filtered.rowCount(), 2);
    QCOMPARE(h.sizes->count(), 3);  // all, 2X2, 2X3
    h.sizes->setCurrentIndex(h.sizes->findText(QStringLiteral("2X2")));
    QCOMPARE(h.filtered.rowCount(), 1);
    QCOMPARE(h.filtered.index(0, tilora::ui::HistoryModel::kSize).data().toString(), QStringLiteral("2X2"));
    h.goals->setCurrentIndex(2);  // Zigzag: none
    QCOMPARE(h.filtered.rowCount(), 0);
    QVERIFY(h.summary->text().startsWith(QStringLiteral("0 games")));
    h.sizes->setCurrentIndex(0);
    h.goals->setCurrentIndex(0);
    // Sorting by moves, as numbers.
    h.table->sortByColumn(tilora::ui::HistoryModel::kMoves, Qt::AscendingOrder);
    const int first = h.filtered.index(0, tilora::ui::HistoryModel::kMoves).data().toInt();
    const int second = h.filtered.index(1, tilora::ui::HistoryModel::kMoves).data().toInt();
    QVERIFY(first <= second);
  }

  // The best and the means of 5 and of 12 are those of the core's summary, for a table of times.
  void theMeans() {
    const std::int64_t times[] = {9000, 4000, 7000, 5000, 30000, 6000, 8000, 5500, 6500, 7500, 4500, 9500, 3000};
    for (const std::int64_t t : times) QVERIFY(C().log->History().Add(Row(t)));
    C().history->Open();
    const tilora::HistorySummary s = tilora::Summarize(C().log->History().Rows());
    QVERIFY(s.mean5 && s.mean12);
    const QString text = C().history->summary->text();
    for (const double ms : {*s.best, *s.mean5, *s.mean12})
      QVERIFY2(text.contains(QString::fromStdString(tilora::ClockText(ms / 1000.0))), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("13 games, 13 without help.")));
  }

  // The rows shown go to a CSV file; a file that cannot be written is told.
  void exportCsv() {
    for (const std::int64_t t : {4000, 5000}) QVERIFY(C().log->History().Add(Row(t)));
    C().history->Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.csv"));
    C().history->choosefile = [path] { return path; };
    C().history->exportbutton->click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(), tilora::HistoryCsv(C().log->History().Rows()));
    QVERIFY(kit.platform->messages.empty());
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/h.csv"));
    C().history->choosefile = [nowhere] { return nowhere; };
    C().history->exportbutton->click();
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
    QVERIFY(kit.platform->messages[0].rfind("The history could not be exported to ", 0) == 0);
  }

  // A replay puts the game's start on the board and plays its moves to the goal, holding the
  // window meanwhile; it adds no game to the history.
  void replay() {
    Win(2, 3);
    kit.form->SelectBoardSize(4, 4);
    C().history->Open();
    tilora::ui::HistoryView& h = *C().history;
    h.replaybutton->click();  // nothing chosen
    QCOMPARE(kit.platform->messages.back(), std::string("Choose a game to replay"));
    h.table->selectRow(0);
    h.replaybutton->click();
    QTRY_VERIFY(!h.Replaying() && !kit.form->events.Busy());
    QCOMPARE(kit.Board()->ncols, 2);
    QCOMPARE(kit.Board()->nrows, 3);
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Board()->movecount, h.model.Rows()[0].moves);
    QCOMPARE(C().log->History().Rows().size(), std::size_t(1));
    QVERIFY(kit.form->SolveBtn->isEnabled());
  }

  // Cancel stops a replay where it is: a game of moves two seconds apart.
  void cancelAReplay() {
    HistoryRow r = Row(0);
    r.layout = {0, 3, 2, 1};
    r.played.Clear();
    const std::vector<int> way = ShortestWay(r.layout, tilora::MakeGoal(2, 2, 0).cells, 2, 2);
    QVERIFY(way.size() >= 2);
    int blank = 0;
    std::int64_t at = 0;
    for (const int cell : way) {
      for (int d = 0; d < 4; ++d)
        if (tilora::Neighbour(blank, d, 2, 2) == cell) r.played.Add(d, true, at);
      at += 2000;
      blank = cell;
    }
    r.moves = static_cast<int>(way.size());
    r.millis = at - 2000;
    QVERIFY2(tilora::CheckHistoryRow(r).empty(), tilora::CheckHistoryRow(r).c_str());
    C().history->Replay(r);
    QTRY_VERIFY(kit.form->events.Busy());
    QTRY_COMPARE(kit.Board()->movecount, 1);
    kit.Click(kit.form->CancelBtn);
    QVERIFY(!C().history->Replaying());
    QVERIFY(!kit.form->events.Busy());
    QTest::qWait(50);
    QCOMPARE(kit.Board()->movecount, 1);
  }

  // A damaged file: its good rows are shown, and the user is told once.
  void aDamagedFile() {
    QVERIFY(C().log->History().Add(Row(4000)));
    const std::string path = tilora::ui::GameLog::DefaultPath();
    {
      QFile f(QString::fromStdString(path));
      QVERIFY(f.open(QIODevice::Append));
      f.write("garbage\tline\n");
    }
    QVERIFY(kit.Make());
    C().history->Open();
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
    QCOMPARE(C().history->filtered.rowCount(), 1);
    C().history->Open();
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
  }
};

QTEST_MAIN(HistoryWindowTest)
#include "test_history_window.moc"
