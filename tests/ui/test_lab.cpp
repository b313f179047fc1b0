// SPDX-License-Identifier: GPL-3.0-or-later
// The Lab tab in the window: the run log's rows from Solve it, Solve optimally, sweeps and
// stepped searches, their optimal lengths, sorting, the file kept across windows and the
// exports; sweeps against tilora-solve's own runs of their cases, cancelled and refused; the
// stepped search against one run straight through.
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QChart>
#include <QHeaderView>
#include <QLineSeries>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lab/CaseRun.h"
#include "lab/Export.h"
#include "solver/Search.h"
#include "solver/SolveCase.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"
#include "ui/lab/ChartWindow.h"
#include "ui/lab/Charts.h"
#include "ui/lab/DistanceMarks.h"
#include "ui/lab/LabTab.h"
#include "ui/lab/RunTable.h"
#include "ui/lab/StepPanel.h"
#include "ui/lab/SweepPanel.h"

namespace {

namespace lab = tilora::lab;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The figures of a row that every run of its case gives alike (not its time or memory).
struct Figures {
  lab::Outcome outcome;
  std::int32_t moves;
  std::int64_t loops;
  std::int32_t maxactive, maxchecked, maxdepth;
  bool operator==(const Figures&) const = default;
};
Figures FiguresOf(const lab::RunRecord& r) {
  return {r.outcome, r.moves, r.loops, r.maxactive, r.maxchecked, r.maxdepth};
}
char* Text(const Figures& f) {
  return QTest::toString(QStringLiteral("%1 moves %2 loops %3 active %4 checked %5 depth %6")
                             .arg(lab::OutcomeWord(f.outcome))
                             .arg(f.moves)
                             .arg(f.loops)
                             .arg(f.maxactive)
                             .arg(f.maxchecked)
                             .arg(f.maxdepth));
}

}  // namespace

class LabTest : public QObject {
  Q_OBJECT
  FormKit kit;

  tilora::ui::LabTab& Lab() const { return *kit.form->comforts->lab; }
  void Take(const char* layout) const { QVERIFY(kit.form->comforts->layouts->TakeNow(layout)); }
  void SetHeuristics(bool on) const {
    for (int i = 0; i < kit.form->HeuristicsBox->count(); ++i)
      kit.form->HeuristicsBox->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Waits for the optimal lengths asked for to come.
  bool LengthsCome() const {
    return QTest::qWaitFor([this] { return !Lab().lengths->Waiting(); }, 20000);
  }
  lab::LabCase CaseOfBoard(std::int32_t weight, lab::HeuristicSet set) const {
    lab::LabCase c;
    c.ncols = kit.Board()->ncols;
    c.nrows = kit.Board()->nrows;
    c.targettype = kit.Board()->targettype;
    c.weight = weight;
    c.heuristics = set;
    c.layout = kit.Board()->cells;
    return c;
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(kit.Make());
    Lab().ClearLog();
  }
  void cleanup() { kit.Drop(); }

  void TheLabIsTheThirdTab() {
    QCOMPARE(kit.form->fstoptim->count(), 3);
    QCOMPARE(kit.form->fstoptim->tabText(2), QStringLiteral("Lab"));
    QCOMPARE(Lab().page, kit.form->fstoptim->widget(2));
  }

  // Solve it's row: the case as it was searched, the board's figures, and the optimal length
  // that the worker finds afterwards, with the excess it gives.
  void SolveItAddsItsRowWithTheOptimalLength() {
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(8,6,7,2,5,4,3,0,1)");
    kit.form->WeightEdt->setText(QStringLiteral("10"));
    const tilora::TBoardRecs start = kit.Board()->cells;
    kit.Click(kit.form->SolveBtn);
    QVERIFY(kit.Board()->IsSolved());
    QVERIFY(LengthsCome());
    const std::vector<lab::RunRecord>& rows = Lab().Log().Rows();
    QCOMPARE(rows.size(), std::size_t{1});
    const lab::RunRecord& r = rows[0];
    QCOMPARE(r.solver, lab::Solver::kWeighted);
    QCOMPARE(r.c.layout, start);
    QCOMPARE(r.c.weight, 10);
    QCOMPARE(lab::SizeText(r.c), std::string("3X3"));
    // The same figures tilora-solve gives for the case.
    const lab::RunRecord alone = lab::RecordOf(r.c, lab::RunCase(r.c));
    QCOMPARE(FiguresOf(r), FiguresOf(alone));
    QCOMPARE(r.moves, kit.Board()->stats.solutionlength);
    // The hardest 3X3 board: 31 moves at best.
    QCOMPARE(lab::OptimalText(r.optimal), std::string("31"));
    QCOMPARE(lab::ExcessText(r), lab::ExcessText(lab::RunRecord{r}));
    QVERIFY(!lab::ExcessText(r).empty());
    QCOMPARE(Lab().table->model()->rowCount(), 1);
    QCOMPARE(Lab().table->model()->index(0, static_cast<int>(lab::Column::kOptimal)).data().toString(),
             QStringLiteral("31"));

    // A board already solved: its row says so and has no figures.
    kit.Click(kit.form->SolveBtn);
    QCOMPARE(Lab().Log().Rows().size(), std::size_t{2});
    QCOMPARE(Lab().Log().Rows()[0].outcome, lab::Outcome::kAlreadySolved);
    // A parity refusal searches nothing and makes no row.
    Take("(2,1,3,4,5,6,7,8,0)");
    kit.Click(kit.form->SolveBtn);
    QCOMPARE(Lab().Log().Rows().size(), std::size_t{2});
  }

  // A Solve it stopped by the board's budgets has its row with the outcome that says which.
  void SolveItStoppedByABudgetSaysSo() {
    kit.Choose(kit.form->SizeGrp, 1);
    kit.form->WeightEdt->setText(QStringLiteral("1"));
    struct {
      std::int64_t nodes;
      std::size_t memory;
      lab::Outcome want;
    } const cases[] = {{500, 0, lab::Outcome::kNodeBudget}, {0, 4096, lab::Outcome::kMemoryBudget}};
    for (const auto& c : cases) {
      Take("(8,6,7,2,5,4,3,0,1)");
      kit.Board()->maxexpansions = c.nodes;
      kit.Board()->memorylimit = c.memory;
      const std::size_t before = Lab().Log().Rows().size();
      kit.Click(kit.form->SolveBtn);
      QCOMPARE(Lab().Log().Rows().size(), before + 1);
      const lab::RunRecord& r = Lab().Log().Rows()[0];
      QCOMPARE(r.outcome, c.want);
      QCOMPARE(lab::ColumnText(r, lab::Column::kMoves), std::string());
      if (c.nodes) QCOMPARE(r.loops, c.nodes);
      QVERIFY(!kit.Board()->searching);
    }
  }

  // Solve optimally's row is the optimal solver's: no weight, its nodes, an exact length.
  void SolveOptimallyAddsItsRow() {
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(1,2,3,4,5,6,0,7,8)");
    QVERIFY(QTest::qWaitFor([this] { return kit.form->comforts->optimal->Answered(); }, 20000));
    kit.Click(kit.form->comforts->optimal->solvebutton);
    QVERIFY(QTest::qWaitFor([this] { return kit.Board()->IsSolved() && !kit.form->Events().Busy(); }, 20000));
    QCOMPARE(Lab().Log().Rows().size(), std::size_t{1});
    const lab::RunRecord& r = Lab().Log().Rows()[0];
    QCOMPARE(r.solver, lab::Solver::kOptimal);
    QCOMPARE(r.moves, 2);
    QCOMPARE(lab::OptimalText(r.optimal), std::string("2"));
    QCOMPARE(lab::ColumnText(r, lab::Column::kWeight), std::string());
    QCOMPARE(lab::ColumnText(r, lab::Column::kHeuristics), std::string("optimal"));
  }

  // Sorting by a column orders numbers as numbers, keeps empty cells last both ways, and without
  // a sort the newest row is first.
  void SortsByTypedCells() {
    std::vector<lab::RunRecord> rows;
    for (const std::int64_t loops : {9, 100, 10}) {
      lab::RunRecord r;
      r.c.layout = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};
      r.loops = loops;
      r.caseno = static_cast<std::int32_t>(loops);
      rows.push_back(r);
    }
    lab::RunRecord failed = rows[0];
    failed.outcome = lab::Outcome::kError;  // no figures: empty cells
    failed.caseno = 1;
    rows.push_back(failed);
    for (const lab::RunRecord& r : rows) Lab().AddRows({r});
    const auto order = [this] {
      std::vector<std::int32_t> n;
      for (const lab::RunRecord& r : Lab().ShownRows()) n.push_back(r.caseno);
      return n;
    };
    QCOMPARE(order(), (std::vector<std::int32_t>{1, 10, 100, 9}));  // newest first
    const int loops = static_cast<int>(lab::Column::kLoops);
    struct {
      Qt::SortOrder order;
      std::vector<std::int32_t> want;
    } const cases[] = {{Qt::AscendingOrder, {9, 10, 100, 1}}, {Qt::DescendingOrder, {100, 10, 9, 1}}};
    for (const auto& c : cases) {
      Lab().table->sortByColumn(loops, c.order);
      QCOMPARE(order(), c.want);
    }
  }

  // The log's file: a new window reads the rows the last one kept; the exports write the rows
  // as the table shows them, in the batch's CSV form and as JSON.
  void RowsOutliveTheWindowAndExport() {
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(1,2,3,4,5,6,0,7,8)");
    kit.Click(kit.form->SolveBtn);
    Take("(1,2,3,4,0,6,7,5,8)");
    kit.Click(kit.form->SolveBtn);
    QVERIFY(LengthsCome());
    const std::vector<lab::RunRecord> before = Lab().Log().Rows();
    QCOMPARE(before.size(), std::size_t{2});
    const std::string csv = lab::ToCsv(before), json = lab::ToJson(before);
    const std::string path = Lab().Log().Path();
    QVERIFY(kit.Make());
    QCOMPARE(Lab().Log().Path(), path);
    QCOMPARE(Lab().Log().Rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)  // as the file keeps them: seconds to six decimals
      QCOMPARE(lab::RunLogLine(Lab().Log().Rows()[i]), lab::RunLogLine(before[i]));
    QCOMPARE(Lab().Note(), QString());

    const std::string dir = std::filesystem::temp_directory_path().string();
    struct {
      bool json;
      std::string file, want;
    } const cases[] = {{false, dir + "/runs.csv", csv}, {true, dir + "/runs.json", json}};
    for (const auto& c : cases) {
      kit.platform->onsave = [&c](std::string& p) {
        p = c.file;
        return true;
      };
      kit.Click(c.json ? Lab().exportjson : Lab().exportcsv);
      QCOMPARE(Slurp(c.file), c.want);
    }
    QVERIFY(Slurp(dir + "/runs.csv").rfind(
                "case,size,goal,weight,heuristics,layout,outcome,moves,optimal,excess_percent,loops,maxactive,"
                "maxchecked,maxdepth,seconds,peak_rss_bytes\n",
                0) == 0);
    // A file that cannot be written: a message, nothing else changes.
    kit.platform->onsave = [](std::string& p) {
      p = "/nonexistent-folder/runs.csv";
      return true;
    };
    kit.platform->messages.clear();
    kit.Click(Lab().exportcsv);
    QCOMPARE(kit.platform->messages.size(), std::size_t{1});
    QVERIFY(kit.platform->messages[0].rfind("The file could not be written", 0) == 0);
    // Cancelled: nothing written, nothing said.
    kit.platform->onsave = nullptr;
    kit.platform->messages.clear();
    kit.Click(Lab().exportcsv);
    QVERIFY(kit.platform->messages.empty());
  }

  // A sweep's rows are tilora-solve's runs of its cases, in the grid's order, with and without
  // several workers; its progress bar ends at the total.
  void SweepRowsAreTheCasesRuns() {
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(8,6,7,2,5,4,3,0,1)");
    tilora::ui::SweepPanel& s = *Lab().sweep;
    s.weights->setText(QStringLiteral("1,3,20"));
    s.quick->setCurrentIndex(0);
    s.CheckSets(lab::QuickHeuristicSets());
    s.nodes->setText(QStringLiteral("0"));
    for (const int jobs : {1, 3}) {
      Lab().ClearLog();
      s.jobs = jobs;
      kit.Click(s.runbutton);
      QVERIFY(s.Running());
      QVERIFY(!s.runbutton->isEnabled());
      QVERIFY(QTest::qWaitFor([&s] { return !s.Running(); }, 60000));
      QCOMPARE(s.progress->value(), 15);
      QCOMPARE(s.progress->maximum(), 15);
      const std::vector<lab::RunRecord>& rows = Lab().Log().Rows();
      QCOMPARE(rows.size(), std::size_t{15});
      std::size_t i = 0;
      for (const lab::HeuristicSet set : lab::QuickHeuristicSets())
        for (const std::int32_t w : {1, 3, 20}) {
          const lab::LabCase c = CaseOfBoard(w, set);
          QCOMPARE(rows[i].c, c);
          QCOMPARE(rows[i].caseno, static_cast<std::int32_t>(i + 1));
          const Figures got = FiguresOf(rows[i]), want = FiguresOf(lab::RecordOf(c, lab::RunCase(c)));
          if (!(got == want)) QFAIL(qPrintable(QStringLiteral("run %1: %2 against %3").arg(i).arg(Text(got)).arg(Text(want))));
          ++i;
        }
    }
  }

  // A node budget ends the runs that need more; Cancel stops the sweep and keeps what ran;
  // fields that make no sweep get one message and start nothing.
  void SweepBudgetsCancelAndRefusals() {
    tilora::ui::SweepPanel& s = *Lab().sweep;
    kit.Scramble(80);
    s.weights->setText(QStringLiteral("1"));
    s.CheckSets({0});
    s.nodes->setText(QStringLiteral("500"));
    s.jobs = 1;
    QVERIFY(s.Run());
    s.Finish();
    QCOMPARE(Lab().Log().Rows().size(), std::size_t{1});
    QCOMPARE(Lab().Log().Rows()[0].outcome, lab::Outcome::kNodeBudget);
    QCOMPARE(Lab().Log().Rows()[0].loops, 500);

    Lab().ClearLog();
    s.weights->setText(QStringLiteral("1,2,3,4,5,6,7,8"));
    s.CheckSets(lab::AllHeuristicSets());
    s.nodes->setText(QString());  // no budget: the runs of low weights take long
    s.jobs = 2;
    s.memorymb->setValue(256);
    QVERIFY(s.Run());
    QTest::qWait(100);  // the first runs are under way
    kit.Click(s.cancelbutton);
    QVERIFY(QTest::qWaitFor([&s] { return !s.Running(); }, 20000));
    QVERIFY(s.status->text().startsWith(QStringLiteral("Cancelled")));
    QVERIFY(Lab().Log().Rows().size() < 64);
    bool cancelled = false;
    for (const lab::RunRecord& r : Lab().Log().Rows()) cancelled = cancelled || r.outcome == lab::Outcome::kCancelled;
    QVERIFY(cancelled);

    struct {
      const char* weights;
      const char* nodes;
      bool anyset;
    } const refused[] = {{"", "0", true}, {"1,x", "0", true}, {"1,1", "0", true}, {"1", "-4", true},
                         {"1", "many", true}, {"1", "0", false}};
    for (const auto& r : refused) {
      kit.platform->messages.clear();
      const std::size_t rows = Lab().Log().Rows().size();
      s.weights->setText(QString::fromLatin1(r.weights));
      s.nodes->setText(QString::fromLatin1(r.nodes));
      s.CheckSets(r.anyset ? std::vector<lab::HeuristicSet>{0} : std::vector<lab::HeuristicSet>{});
      kit.Click(s.runbutton);
      QVERIFY2(!s.Running(), r.weights);
      QCOMPARE(kit.platform->messages.size(), std::size_t{1});
      QVERIFY(kit.platform->messages[0].rfind("No sweep: ", 0) == 0);
      QCOMPARE(Lab().Log().Rows().size(), rows);
    }
  }

  // Copy as batch: the sweep in tilora-solve's batch form, with the line that repeats it.
  void CopyAsBatchPutsTheBatchText() {
    kit.Choose(kit.form->SizeGrp, 1);
    tilora::ui::SweepPanel& s = *Lab().sweep;
    s.weights->setText(QStringLiteral("2,7"));
    s.CheckSets({0, lab::kAllHeuristics});
    s.nodes->setText(QStringLiteral("1000"));
    QVERIFY(s.CopyAsBatch());
    std::string error;
    const lab::SweepPlan plan = s.Plan(error);
    QCOMPARE(error, std::string());
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), lab::SweepBatchText(plan, s.Options()));
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("--batch")));
  }

  // The live charts follow Solve it: a sample at each of its reports, kept few, the last one
  // drawn at its end; the chart window opened from the Play tab follows the next search too.
  // Both charts are saved as PNG and SVG.
  void ChartsFollowTheSearchesAndSave() {
    tilora::ui::LiveChart& live = *Lab().livechart;
    QSignalSpy reports(&kit.form->Events(), &tilora::ui::PlayEvents::searchReported);
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(8,6,7,2,5,4,3,0,1)");  // the hardest 3X3 board: weight 1 takes many reports
    kit.form->WeightEdt->setText(QStringLiteral("1"));
    kit.Click(kit.form->SolveBtn);
    QVERIFY(reports.count() > 0);
    QCOMPARE(live.Data().open.Samples(), static_cast<std::size_t>(reports.count()));
    // Hidden behind the Play tab, the chart drew nothing meanwhile; shown, it draws what it has.
    const std::int64_t before = live.Redraws();
    QCOMPARE(live.open->count(), 0);
    kit.form->fstoptim->setCurrentIndex(2);
    Lab().sections->setCurrentWidget(live.parentWidget());
    QVERIFY(live.isVisible());
    QCOMPARE(live.Redraws(), before + 1);
    QVERIFY(live.open->count() <= static_cast<int>(tilora::ui::LiveChart::kLivePoints) + 1);
    QCOMPARE(live.open->count(), static_cast<int>(live.Data().open.Points().size()));
    QCOMPARE(live.closed->points().back().x(), static_cast<double>(live.Data().closed.Points().back().x));
    kit.form->fstoptim->setCurrentIndex(1);

    tilora::ui::ChartWindow& cw = *Lab().chartwindow;
    QCOMPARE(cw.button->parentWidget(), kit.form->PlayPage());
    kit.Click(cw.button);
    QVERIFY(cw.window && cw.window->isVisible());
    reports.clear();
    Take("(8,6,7,2,5,4,3,0,1)");
    kit.Click(kit.form->SolveBtn);
    QCOMPARE(cw.chart->Data().open.Samples(), static_cast<std::size_t>(reports.count()));
    QCOMPARE(cw.chart->Data().open.Samples(), live.Data().open.Samples());
    // Shown, it redraws as the search goes, never more than once a report, and once at the end.
    QVERIFY(cw.chart->Redraws() >= 1);
    QVERIFY(cw.chart->Redraws() <= reports.count() + 2);
    QCOMPARE(cw.chart->open->count(), static_cast<int>(cw.chart->Data().open.Points().size()));

    // A sweep's trade-off: a series per heuristic set and the optimal line once it is known.
    Take("(8,6,7,2,5,4,3,0,1)");
    tilora::ui::SweepPanel& s = *Lab().sweep;
    s.weights->setText(QStringLiteral("1,5"));
    s.CheckSets({0, lab::kAllHeuristics});
    QVERIFY(s.Run());
    QVERIFY(QTest::qWaitFor([&s] { return !s.Running(); }, 60000));
    QVERIFY(LengthsCome());
    QCOMPARE(Lab().tradeoff->Shown().series.size(), std::size_t{2});
    QCOMPARE(lab::OptimalText(Lab().tradeoff->Shown().optimal), std::string("31"));
    QCOMPARE(Lab().tradeoff->chart()->series().size(), 3);

    const std::string dir = std::filesystem::temp_directory_path().string();
    for (QChartView* view : {static_cast<QChartView*>(&live), static_cast<QChartView*>(Lab().tradeoff)}) {
      for (const char* ext : {".png", ".svg"}) {
        const std::string path = dir + "/chart" + ext;
        std::filesystem::remove(path);
        std::string why;
        QVERIFY2(tilora::ui::SaveChart(*view, path, why), why.c_str());
        const std::string bytes = Slurp(path);
        if (std::string(ext) == ".png") QCOMPARE(bytes.substr(1, 3), std::string("PNG"));
        else QVERIFY(bytes.find("<svg") != std::string::npos);
      }
    }
    // Through the buttons' seam: the name asked for gets the kind's ending.
    kit.platform->onsave = [&dir](std::string& p) {
      p = dir + "/asked";
      return true;
    };
    std::filesystem::remove(dir + "/asked.svg");
    tilora::ui::AskAndSaveChart(live, true, "x");
    QVERIFY(std::filesystem::exists(dir + "/asked.svg"));
  }

  // Show distances: off at first, so the tiles carry nothing; on, each tile its distance and the
  // Linear Conflict pair's tiles their mark, following the moves; remembered between runs.
  void ShowDistancesMarksTheTiles() {
    const auto marks = [this] {
      std::vector<QString> m(16);
      for (int t = 1; t < 16; ++t)
        if (const auto* l = kit.Board()->tiles[static_cast<std::size_t>(t)]->findChild<QLabel*>(QStringLiteral("DistanceMark")))
          m[static_cast<std::size_t>(t)] = l->text();
      return m;
    };
    QVERIFY(!Lab().showdistances->isChecked());
    QCOMPARE(marks(), std::vector<QString>(16));
    Take("(13,2,3,4,1,6,7,8,5,10,11,12,9,14,15,0)");
    kit.Click(Lab().showdistances);
    std::vector<QString> m = marks();
    QCOMPARE(m[13], QStringLiteral("3*"));
    QCOMPARE(m[1], QStringLiteral("1*"));
    QCOMPARE(m[9], QStringLiteral("1"));
    QCOMPARE(m[2], QStringLiteral("0"));
    kit.ClickTile(15);  // 15 leaves its goal cell
    QCOMPARE(marks()[15], QStringLiteral("1"));
    kit.Choose(kit.form->SizeGrp, 1);  // a new board gets its own marks
    QCOMPARE(kit.Board()->tiles[1]->findChildren<QLabel*>(QStringLiteral("DistanceMark")).size(), 1);

    const QString ini = QString::fromStdString(std::filesystem::temp_directory_path().string() + "/lab.ini");
    {
      QSettings out(ini, QSettings::IniFormat);
      Lab().Store(out);
    }
    QVERIFY(kit.Make());
    QVERIFY(!Lab().showdistances->isChecked());
    QSettings in(ini, QSettings::IniFormat);
    Lab().Restore(in);
    QVERIFY(Lab().showdistances->isChecked());
    QVERIFY(!marks()[1].isEmpty());
    kit.Click(Lab().showdistances);
    QCOMPARE(marks(), std::vector<QString>(16));
  }

  // Stepping one node at a time: the root first, then the nodes in the order of the open list
  // the panel showed before each step.
  void StepsTakeTheNodesTheOpenListShows() {
    kit.Choose(kit.form->SizeGrp, 1);
    Take("(1,2,3,4,0,6,7,5,8)");
    tilora::ui::StepPanel& p = *Lab().steps;
    kit.Click(p.startover);
    QVERIFY(p.Search());
    QCOMPARE(p.Search()->Taken().has_value(), false);
    kit.Click(p.step);
    p.ShowNow();
    QCOMPARE(p.Search()->Taken()->loop, 1);
    QCOMPARE(p.Search()->Taken()->node.move, ' ');
    QCOMPARE(p.Search()->Taken()->node.cells, kit.Board()->cells);
    for (int i = 0; i < 3 && p.Search()->Status() == tilora::TSearchStatus::kRunning; ++i) {
      QVERIFY(p.open->rowCount() > 0);
      QVERIFY(p.open->rowCount() <= 20);
      const QString first = p.open->item(0, 0)->data(Qt::UserRole).toString();
      kit.Click(p.step);
      p.ShowNow();
      QCOMPARE(QString::fromStdString(tilora::SliderCore::CellsToText(p.Search()->Taken()->node.cells)), first);
    }
    QVERIFY(!p.block->toPlainText().isEmpty());
    // A board whose parity is not its goal's is refused as Solve it refuses it.
    Take("(2,1,3,4,5,6,7,8,0)");
    kit.platform->messages.clear();
    kit.Click(p.startover);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{tilora::kParityRefusal});
    QVERIFY(p.Search());  // the search before stays
    Take("(1,2,3,4,0,6,7,5,8)");
    // The board of the Play tab is not touched by the stepped search.
    QCOMPARE(kit.Board()->cells, (tilora::TBoardRecs{1, 2, 3, 4, 0, 6, 7, 5, 8}));
  }

  // A search stepped to its end, driven by every button in turn, has the figures and the path of
  // one run straight through, on every size and goal, with and without the heuristics.
  void SteppedToTheEndEqualsOneRun_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("goal");
    QTest::addColumn<bool>("heuristics");
    for (int size = 0; size < 6; ++size)
      for (int goal = 0; goal < 3; ++goal)
        for (const bool h : {false, true})
          QTest::addRow("%s goal %d %s", tilora::kBoardSizes[size].name, goal, h ? "all" : "none") << size << goal << h;
  }
  void SteppedToTheEndEqualsOneRun() {
    QFETCH(int, size);
    QFETCH(int, goal);
    QFETCH(bool, heuristics);
    kit.Choose(kit.form->SizeGrp, size);
    kit.Choose(kit.form->TargetRgrp, goal);
    kit.Scramble(40);
    SetHeuristics(heuristics);
    kit.form->WeightEdt->setText(QStringLiteral("20"));
    tilora::ui::StepPanel& p = *Lab().steps;
    const lab::LabCase c = CaseOfBoard(20, heuristics ? lab::kAllHeuristics : 0);
    const lab::CaseRun want = lab::RunCase(c);
    QVERIFY(p.StartOver());
    const auto running = [&p] { return p.Search() && p.Search()->Status() == tilora::TSearchStatus::kRunning; };
    if (running()) kit.Click(p.step);
    if (running()) kit.Click(p.step100);
    for (int i = 0; i < 20 && running(); ++i) kit.Click(p.nextfval);
    if (running()) {
      kit.Click(p.run);
      QVERIFY(QTest::qWaitFor([&p] { return !p.Running(); }, 60000));
    }
    QVERIFY(!running());
    const tilora::TSearchResult got = p.Search()->Result();
    QCOMPARE(got.path, want.path);
    QCOMPARE(got.figures.loops, want.figures.loops);
    QCOMPARE(got.figures.maxactive, want.figures.maxactive);
    QCOMPARE(got.figures.maxchecked, want.figures.maxchecked);
    QCOMPARE(got.figures.maxdepth, want.figures.maxdepth);
    // Its row is in the run log.
    QCOMPARE(Lab().Log().Rows().at(0).loops, want.figures.loops);
    QCOMPARE(Lab().Log().Rows().at(0).c, c);
  }
};

QTEST_MAIN(LabTest)
#include "test_lab.moc"
