// SPDX-License-Identifier: GPL-3.0-or-later
// Sweeps: weight lists, plans, the batch text, rows in the grid's order with any number of
// workers, budgets, cancelling, and workers that never reach the window's platform.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingPlatform.h"
#include "lab/CaseRun.h"
#include "lab/Sweep.h"

namespace tilora::lab {
namespace {

using test::RecordingPlatform;

// Builds small grids of weights and heuristic sets and checks what the sweep code makes of them,
// first as text and plans, then as real searches. Plan fills in a SweepPlan but leaves the goal
// pattern at its default, so tests that need another set targettype afterwards. RunSweep blocks
// and returns a result, while a Sweep object works in the background and is cancelled or waited
// for. Callbacks collect what happens during a sweep, and the tests compare that with the final
// rows.
SweepPlan Plan(int cols, int rows, const std::vector<int>& cells, std::vector<std::int32_t> weights,
               std::vector<HeuristicSet> sets) {
  SweepPlan p;
  p.ncols = cols;
  p.nrows = rows;
  for (const int t : cells) p.layout.push_back(static_cast<std::uint8_t>(t));
  p.weights = std::move(weights);
  p.sets = std::move(sets);
  return p;
}

// Cells are listed row by row with 0 as the blank. The shortest solution takes 31 moves, which the
// optimal length test below relies on.
const std::vector<int> k3x3 = {8, 6, 7, 2, 5, 4, 3, 0, 1};
// The budget and cancel tests depend on how hard this layout is at low weights; an easier one
// would solve before the budget or the cancel could take effect.
const std::vector<int> kKorf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};

// A row without what is measured anew at every run.
RunRecord Figures(RunRecord r) {
  // Time and peak memory vary between runs of the same case, so they are levelled to let whole
  // records be compared with ==. The record is taken by value and the caller's own stays as it
  // was.
  r.seconds = 0;
  r.peakrss = 0;
  return r;
}

TEST(SweepWeights, ReadsListsAndSaysWhatIsWrongWithBadOnes) {
  struct Good {
    const char* text;
    std::vector<std::int32_t> weights;
  };
  // Both $10 and 0x20 are read as hexadecimal, giving 16 and 32. Blanks around a number are
  // dropped and negative weights are kept.
  const Good good[] = {
      {"1,2,3,5,10,20,50,100", {1, 2, 3, 5, 10, 20, 50, 100}},
      {" 7 ", {7}},
      {"0, 5 ,$10,0x20,-3", {1, 5, 16, 32, -3}},  // 0 becomes 1, as in the weight box
      {"100,1", {100, 1}},                        // the order given
  };
  for (const Good& g : good) {
    const WeightList l = ParseWeightList(g.text);
    EXPECT_TRUE(l.Ok()) << g.text << ": " << l.error;
    EXPECT_EQ(l.weights, g.weights) << g.text;
  }
  struct Bad {
    std::string text;
    const char* error;
  };
  std::string many;
  // Gives 1,2,...,65, one weight above the limit of 64, with no repeat that could raise a
  // different error first.
  for (std::size_t i = 1; i <= kMaxSweepWeights + 1; ++i) many += (i > 1 ? "," : "") + std::to_string(i);
  // 2147483648 is one more than a 32-bit signed integer holds. In "1,0" the 0 has already become 1
  // when repeats are looked for, hence the longer message.
  const Bad bad[] = {
      {"", "no weights given (a list such as 1,2,5,10)"},
      {"  ", "no weights given (a list such as 1,2,5,10)"},
      {"1,,2", "weight 2 of the list is empty"},
      {"1,2,", "weight 3 of the list is empty"},
      {"1;2", "'1;2' is not a valid integer value"},
      {"5,x", "'x' is not a valid integer value"},
      {"1.5", "'1.5' is not a valid integer value"},
      {"2147483648", "'2147483648' is not a valid integer value"},
      {"5,5", "weight 5 is given twice"},
      {"1,0", "weight 1 is given twice (0 counts as 1)"},
      {many, "more than 64 weights"},
  };
  for (const Bad& b : bad) {
    const WeightList l = ParseWeightList(b.text);
    EXPECT_EQ(l.error, b.error) << b.text;
    // A bad item discards the good ones before it: "5,x" does not leave 5 behind.
    EXPECT_TRUE(l.weights.empty());
  }
  // Cutting at the last comma removes 65 and leaves exactly 64 weights, so the limit itself is
  // still accepted.
  EXPECT_EQ(ParseWeightList(many.substr(0, many.rfind(','))).weights.size(), kMaxSweepWeights);
}

TEST(SweepPlans, AreCheckedBeforeAnythingRuns) {
  EXPECT_EQ(QuickHeuristicSets(), (std::vector<HeuristicSet>{0, kLinear, kLastMoves, kCorner, kAllHeuristics}));
  // Three switches, each on or off, give 2 x 2 x 2 = 8 sets, numbered 0 to 7. That is why set 8 is
  // refused below.
  EXPECT_EQ(AllHeuristicSets().size(), 8u);
  struct Bad {
    SweepPlan plan;
    const char* fault;
  };
  // The 11X2 plan also has an impossible layout of 22 zeros, so its message shows that the size is
  // checked first. The 3X3 layouts fail in turn for too few cells, a repeated tile and no blank.
  const Bad bad[] = {
      {Plan(11, 2, std::vector<int>(22, 0), {5}, {0}), "the weighted search does not take a board of this size"},
      {Plan(7, 5, std::vector<int>(35, 0), {5}, {0}), "the layout is not one of the board's configurations"},
      {Plan(3, 3, {1, 2, 3}, {5}, {0}), "the layout is not one of the board's configurations"},
      {Plan(3, 3, {1, 1, 3, 4, 5, 6, 7, 8, 0}, {5}, {0}), "the layout is not one of the board's configurations"},
      {Plan(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {5}, {0}), "the layout is not one of the board's configurations"},
      {Plan(3, 3, k3x3, {}, {0}), "no weights"},
      {Plan(3, 3, k3x3, {5}, {}), "no heuristic sets"},
      {Plan(3, 3, k3x3, {5, 6, 5}, {0}), "weight 5 is given twice"},
      {Plan(3, 3, k3x3, {5}, {1, 3, 1}), "heuristic set linear is given twice"},
      {Plan(3, 3, k3x3, {5}, {8}), "heuristic set 8 is none of the eight"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(CheckPlan(b.plan), b.fault);
    // Both ways of starting a sweep report a bad plan by throwing, not through a result with an
    // error in it.
    EXPECT_THROW(RunSweep(b.plan, {}), std::invalid_argument);
    EXPECT_THROW(Sweep(b.plan, {}, {}), std::invalid_argument);
  }
  SweepPlan spiral = Plan(3, 3, k3x3, {5}, {0});
  // Goal codes run from 0 to 2, so 3 is the first one out of range.
  spiral.targettype = 3;
  EXPECT_EQ(CheckPlan(spiral), "the goal is none of the goal patterns");
}

TEST(SweepPlans, RunInTheGridsOrderAsABatchFileLists) {
  SweepPlan p = Plan(3, 3, k3x3, {10, 1, -2}, {0, kLinear | kCorner});
  p.targettype = 2;
  ASSERT_EQ(p.Runs(), 6u);
  // Weights vary fastest. With 3 weights, index 4 is 1 x 3 + 1: the second set with the second
  // weight, which is 1.
  EXPECT_EQ(p.CaseAt(4).weight, 1);
  EXPECT_EQ(p.CaseAt(4).heuristics, kLinear | kCorner);
  SweepOptions o;
  o.maxexpansions = 5000;
  o.memorymb = 256;
  o.optimal = true;
  EXPECT_EQ(SweepBatchText(p, o),
            "3X3\tspiral\t10\tnone\t(8,6,7,2,5,4,3,0,1)\n"
            "3X3\tspiral\t1\tnone\t(8,6,7,2,5,4,3,0,1)\n"
            "3X3\tspiral\t-2\tnone\t(8,6,7,2,5,4,3,0,1)\n"
            "3X3\tspiral\t10\tlinear,corner\t(8,6,7,2,5,4,3,0,1)\n"
            "3X3\tspiral\t1\tlinear,corner\t(8,6,7,2,5,4,3,0,1)\n"
            "3X3\tspiral\t-2\tlinear,corner\t(8,6,7,2,5,4,3,0,1)\n"
            "# tilora-solve --batch FILE --csv --optimal-too --max-expansions 5000 --max-memory 256\n");
  // Without a memory budget of its own a run has the default shared out as --jobs shares it.
  o = {};
  o.jobs = 4;
  const std::string text = SweepBatchText(p, o);
  // The rows do not depend on the options, so only the closing command line, found by its last #,
  // is compared.
  EXPECT_EQ(text.substr(text.rfind('#')), "# tilora-solve --batch FILE --csv --jobs 4\n");
  o.jobs = 40;
  // More workers than runs would have nothing to do, so 40 jobs come down to the 6 runs.
  EXPECT_EQ(SweepWorkers(o, p.Runs()), 6);
  o.jobs = 0;
  // Zero jobs asks for the usable cores. A count of 1000 runs keeps the cap on workers from hiding
  // that.
  EXPECT_EQ(SweepWorkers(o, 1000), UsableCores());
}

TEST(SweepRuns, RowsAreTheCasesOwnInTheGridsOrderWhateverTheWorkers) {
  RecordingPlatform host;
  // Low weights search longest and start first: the rows still come in the grid's order.
  const SweepPlan p = Plan(3, 3, k3x3, {1, 2, 3, 5, 10, 100}, {0, kLinear, kAllHeuristics});
  // Reference rows, made by running the cases one by one on this thread without the sweep.
  std::vector<RunRecord> alone;
  for (std::size_t i = 0; i < p.Runs(); ++i) {
    RunRecord r = Figures(RecordOf(p.CaseAt(i), RunCase(p.CaseAt(i))));
    // Case numbers in rows start at 1, while grid indices start at 0.
    r.caseno = static_cast<std::int32_t>(i + 1);
    alone.push_back(r);
  }
  host.pumps = 0;  // those ran here
  for (const int jobs : {1, 2, 5, 0}) {
    SCOPED_TRACE(jobs);
    SweepOptions o;
    o.jobs = jobs;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    std::set<std::size_t> rowsseen;
    SweepCallbacks cb;
    cb.progress = [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); };
    cb.row = [&](std::size_t i, const RunRecord& r) {
      EXPECT_EQ(r.caseno, static_cast<std::int32_t>(i + 1));
      rowsseen.insert(i);
    };
    const SweepResult result = RunSweep(p, o, cb);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.done, p.Runs());
    const std::vector<RunRecord> rows = result.Rows();
    ASSERT_EQ(rows.size(), p.Runs());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Figures(rows[i]), alone[i]) << i;
    // One call with 0 done comes before the first run ends, then one per run: 18 runs give 19
    // calls, counting up without gaps.
    ASSERT_EQ(progress.size(), p.Runs() + 1);
    for (std::size_t k = 0; k < progress.size(); ++k) EXPECT_EQ(progress[k], std::make_pair(k, p.Runs()));
    // The set ignores the order of the row calls; its size shows that no index was left out.
    EXPECT_EQ(rowsseen.size(), p.Runs());
  }
  // The workers' messages and pumps never reached the window's platform.
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.pumps, 0);
}

TEST(SweepRuns, EveryRunHasItsBudgets) {
  RecordingPlatform host;
  SweepPlan p = Plan(4, 4, kKorf1, {1, 100}, {0});
  SweepOptions o;
  // The budget has to lie between what the two weights need, or both runs would end the same way.
  o.maxexpansions = 3500;  // weight 100 needs 3404
  o.jobs = 2;
  SweepResult r = RunSweep(p, o);
  ASSERT_EQ(r.Rows().size(), 2u);
  EXPECT_EQ(r.Rows()[0].outcome, Outcome::kNodeBudget);  // weight 1 needs far more
  // The search stops on the budget exactly, not at some later check.
  EXPECT_EQ(r.Rows()[0].loops, 3500);
  EXPECT_EQ(r.Rows()[1].outcome, Outcome::kSolved);

  // Takes the expansion limit away so that the memory limit is what ends the run.
  o.maxexpansions = 0;
  o.memorymb = 2;
  p.weights = {5};
  r = RunSweep(p, o);
  ASSERT_EQ(r.Rows().size(), 1u);
  EXPECT_EQ(r.Rows()[0].outcome, Outcome::kMemoryBudget);
  // Running out of a budget ends a run but does not mark the sweep as cancelled.
  EXPECT_FALSE(r.cancelled);
}

TEST(SweepRuns, ACancelStopsTheRunsUnderWayAndStartsNoMore) {
  RecordingPlatform host;
  // Weight 1 on a hard 4X4 board searches for minutes: only a cancel ends it.
  const SweepPlan p = Plan(4, 4, kKorf1, {1, 2, 3, 4}, {0, kLinear, kCorner, kAllHeuristics});
  SweepOptions o;
  o.jobs = 2;
  o.memorymb = 512;
  // Atomic because the test thread reads the count while the callback is raising it.
  std::atomic<int> reports{0};
  SweepCallbacks cb;
  cb.report = [&](std::size_t, const TSearch&) { ++reports; };
  std::vector<std::size_t> finished;
  std::mutex m;
  cb.row = [&](std::size_t i, const RunRecord&) {
    const std::lock_guard<std::mutex> g(m);
    finished.push_back(i);
  };
  // Declared after the counter, list and mutex that its callbacks refer to, so it is destroyed
  // before them even if an assertion leaves the test early. The wait for 20 reports makes sure
  // that searching has begun before the cancel.
  Sweep sweep(p, o, cb);
  while (reports.load() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(sweep.Finished());
  const auto t0 = std::chrono::steady_clock::now();
  sweep.Cancel();
  const SweepResult& r = sweep.Wait();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 2.0);  // a bound for a loaded machine, not a measure: runs stop within a report
  EXPECT_TRUE(sweep.Finished());
  EXPECT_TRUE(r.cancelled);
  // The two runs under way end cancelled with their figures so far; nothing else ran.
  ASSERT_EQ(r.done, 2u);
  const std::vector<RunRecord> rows = r.Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (const RunRecord& row : rows) {
    EXPECT_EQ(row.outcome, Outcome::kCancelled);
    EXPECT_GT(row.loops, 0);
    // The grid indices with weight 1 are 0, 4, 8 and 12, so the starting order is not the grid's
    // order.
    EXPECT_EQ(row.c.weight, 1);  // the lowest weights start first
  }
  EXPECT_EQ(finished.size(), 2u);
  EXPECT_TRUE(host.messages.empty());
  // Cancelling again, or a sweep destroyed while it runs, waits for nothing more.
  sweep.Cancel();
  // Wait returns a reference to the sweep's own result, the same object at each call, so r must
  // not outlive the sweep.
  EXPECT_EQ(&sweep.Wait(), &r);
  {
    // Destroyed at once with no Cancel or Wait before it. A destructor that let the searches run
    // out would hold the test up for minutes.
    Sweep dropped(p, o, {});
  }
}

TEST(SweepRuns, TheOptimalLengthReachesEveryRow) {
  RecordingPlatform host;
  const SweepPlan p = Plan(3, 3, k3x3, {1, 5, 50}, {0, kAllHeuristics});
  SweepOptions o;
  o.optimal = true;
  o.optimaloptions.cachedir = "";  // the 3X3 table is made in memory
  OptimalLength told;
  SweepCallbacks cb;
  cb.optimal = [&](const OptimalLength& l) { told = l; };
  const SweepResult r = RunSweep(p, o, cb);
  EXPECT_EQ(r.optimal, (OptimalLength{OptimalLength::Kind::kExact, 31}));
  EXPECT_EQ(told, r.optimal);
  for (const RunRecord& row : r.Rows()) {
    EXPECT_EQ(row.optimal, r.optimal);
    // A weighted search may find a longer path than the shortest, but never one below 31.
    EXPECT_GE(row.moves, 31);
    EXPECT_FALSE(ExcessText(row).empty());
  }
}

}  // namespace
}  // namespace tilora::lab
