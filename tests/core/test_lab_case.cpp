// SPDX-License-Identifier: GPL-3.0-or-later
// One case run as tilora-solve and the laboratory run it: the same figures as the window's own
// Solve, and every way a run can end.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "lab/CaseRun.h"
#include "solver/SolveCase.h"

namespace tilora::lab {
namespace {

using test::RecordingPlatform;

// Runs small sliding boards through RunCase and checks what comes back: outcome, search figures,
// path, platform messages and statistics block. Case builds the input, and WindowFigures solves
// the same input directly on a SliderCore to give the reference figures. A RecordingPlatform is in
// place before a run starts, and the messages are read from it afterwards. Runs that end early are
// driven through RunOptions, by an expansion limit, a memory limit or a cancel flag that a
// progress callback may set.
LabCase Case(int cols, int rows, const std::vector<int>& cells, std::int32_t weight, HeuristicSet h = 0, int goal = 0) {
  LabCase c;
  c.ncols = cols;
  c.nrows = rows;
  c.targettype = goal;
  c.weight = weight;
  c.heuristics = h;
  for (const int t : cells) c.layout.push_back(static_cast<std::uint8_t>(t));
  return c;
}

const std::vector<int> k3x3 = {8, 6, 7, 2, 5, 4, 3, 0, 1};
const std::vector<int> kKorf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};
const std::vector<int> k5x5 = {1, 6, 15, 9, 3, 12, 0, 2, 5, 4, 7, 13, 8, 10, 19, 11, 22, 18, 14, 20, 16, 17, 21, 23, 24};

// The window's Solve it on the same case: the board's own search with its report handler set.
TStatsrec WindowFigures(const LabCase& c, std::string& steps) {
  SliderCore b(TemplatePanel{}, c.ncols, c.nrows);
  b.targettype = c.targettype;
  b.ResetToTarget();
  // The case's own layout goes on last, after the goal is chosen and the board reset to it.
  b.SetLayout(c.layout);
  // Each mask picks one bit out of the set: kLinear | kCorner gives non-zero, zero, non-zero.
  b.SetHeuristics(c.heuristics & kLinear, c.heuristics & kLastMoves, c.heuristics & kCorner);
  b.BeginFast();
  b.OnStats = [](SliderCore&) {};
  PrepareSolve(b, c.weight);
  // EXPECT rather than ASSERT, because a fatal assertion only compiles in a function that returns
  // void.
  EXPECT_TRUE(SolveToGoal(b));
  steps = b.stats.solutionsteps;
  return b.stats;
}

TEST(LabCaseRun, GivesTheFiguresOfTheWindowsOwnSearch) {
  // Square and oblong boards, goals 0 and 1, and weights from 1 to 100. The third case is k3x3
  // with its first two tiles swapped; that flips the parity, and the board is solvable because it
  // goes with goal 1.
  const LabCase cases[] = {
      Case(3, 3, k3x3, 1), Case(3, 3, k3x3, 10, kAllHeuristics), Case(3, 3, {6, 8, 7, 2, 5, 4, 3, 0, 1}, 5, 0, 1),
      Case(4, 4, kKorf1, 100, kLinear | kCorner), Case(4, 3, {5, 1, 2, 3, 9, 6, 7, 4, 10, 11, 0, 8}, 3, kLastMoves, 1),
      Case(5, 5, k5x5, 20, kAllHeuristics),
  };
  for (const LabCase& c : cases) {
    SCOPED_TRACE(BatchLine(c));
    RecordingPlatform platform;
    std::string steps;
    const TStatsrec w = WindowFigures(c, steps);
    // WindowFigures ran under this same platform, so its messages must go before RunCase is
    // checked for silence.
    platform.messages.clear();
    const CaseRun run = RunCase(c);
    EXPECT_EQ(run.outcome, Outcome::kSolved);
    EXPECT_EQ(run.figures.loops, w.loops);
    EXPECT_EQ(run.figures.maxactive, w.maxactive);
    EXPECT_EQ(run.figures.maxchecked, w.maxchecked);
    EXPECT_EQ(run.figures.maxdepth, w.maxdepth);
    EXPECT_EQ(run.figures.activecount, w.activecount);
    EXPECT_EQ(run.figures.curdist, w.curdist);
    EXPECT_EQ(run.figures.curfval, w.curfval);
    EXPECT_EQ(run.figures.solutionlength, w.solutionlength);
    EXPECT_EQ(run.figures.solutionsteps, steps);
    EXPECT_EQ(run.path.size(), static_cast<std::size_t>(w.solutionlength));
    EXPECT_TRUE(platform.messages.empty());
    const RunRecord r = RecordOf(c, run);
    EXPECT_EQ(r.moves, w.solutionlength);
    EXPECT_EQ(r.loops, w.loops);
    EXPECT_GT(r.peakrss, 0u);
    // Checked while run is still in scope: a finished result must not keep search nodes alive.
    EXPECT_EQ(TSearch::LiveNodes(), 0);
  }
}

TEST(LabCaseRun, EndsInEachWayWithItsWordsAndMessages) {
  // The message list is compared whole, so an empty one demands that the run says nothing.
  struct Way {
    const char* what;
    LabCase c;
    RunOptions options;
    Outcome outcome;
    std::vector<std::string> messages;
  };
  // True before any run starts, so a cancelled search must end with no expansions. The options
  // hold only a pointer to it, so it has to outlive the runs.
  static const std::atomic<bool> cancelled{true};
  RunOptions budget;
  // 2000 falls between the reports at 1024 and 2048, so the check on loops shows that the budget
  // is kept exactly and not just at a report.
  budget.maxexpansions = 2000;
  RunOptions memory;
  memory.memorylimit = 1 << 20;
  RunOptions cancel;
  cancel.cancel = &cancelled;
  // The memory row expects no message because its words come back in run.error. In the last row
  // the flag is set too, yet the answer is kAlreadySolved: a solved board is recognised ahead of
  // the cancel.
  const std::vector<Way> ways = {
      {"parity", Case(3, 3, {2, 1, 3, 4, 5, 6, 7, 8, 0}, 5), {}, Outcome::kParity, {kParityRefusal}},
      {"already solved", Case(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, 5), {}, Outcome::kAlreadySolved, {kSolvedRefusal}},
      {"node budget", Case(4, 4, kKorf1, 20), budget, Outcome::kNodeBudget, {"No solution found"}},
      {"memory budget", Case(4, 4, kKorf1, 5), memory, Outcome::kMemoryBudget, {}},
      {"cancelled first", Case(4, 4, kKorf1, 20), cancel, Outcome::kCancelled, {"No solution found"}},
      {"cancelled on a solved board", Case(2, 2, {1, 2, 3, 0}, 5), cancel, Outcome::kAlreadySolved, {kSolvedRefusal}},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    // A new platform for each way, so messages from one run cannot count for the next.
    RecordingPlatform platform;
    const CaseRun run = RunCase(w.c, w.options);
    EXPECT_EQ(run.outcome, w.outcome);
    EXPECT_EQ(platform.messages, w.messages);
    EXPECT_TRUE(run.path.empty());
    if (w.outcome == Outcome::kNodeBudget) {
      EXPECT_EQ(run.figures.loops, 2000);
    }
    if (w.outcome != Outcome::kMemoryBudget) {
      EXPECT_EQ(run.error, "");
    }
    if (w.outcome == Outcome::kMemoryBudget) {
      // Only this part of the error text is fixed; 1 << 20 bytes must read as 1 MB.
      EXPECT_NE(run.error.find("budget of 1 MB"), std::string::npos) << run.error;
    }
    if (w.outcome == Outcome::kCancelled) {
      EXPECT_EQ(run.figures.loops, 0);
    }
    EXPECT_EQ(TSearch::LiveNodes(), 0);
  }
}

TEST(LabCaseRun, ACancelStopsTheSearchAtItsNextReport) {
  RecordingPlatform platform;
  std::atomic<bool> stop{false};
  RunOptions o;
  o.cancel = &stop;
  int reports = 0;
  o.progress = [&](const TSearch& s) {
    // The status is tested first, so calls made in another state do not raise the count.
    if (s.Status() == TSearchStatus::kRunning && ++reports == 3) stop = true;
  };
  const CaseRun run = RunCase(Case(4, 4, kKorf1, 10), o);
  EXPECT_EQ(run.outcome, Outcome::kCancelled);
  // Set at the third report (3072 expansions); that iteration's node is still expanded.
  EXPECT_EQ(run.figures.loops, 3 * 1024);
  // A further running report after the flag was set would make this 4.
  EXPECT_EQ(reports, 3);
}

TEST(LabCaseRun, TheBlockIsTheWindowsWhenAskedFor) {
  RecordingPlatform platform;
  RunOptions o;
  o.block = true;
  const CaseRun run = RunCase(Case(3, 3, k3x3, 10, kLinear | kCorner), o);
  // Fatal, because the indexing and back() below need a list that is long enough.
  ASSERT_GE(run.statslines.size(), 14u);
  EXPECT_EQ(run.statslines[0], "Statistics:");
  EXPECT_EQ(run.statslines[1], "Board Size:3X3");
  EXPECT_EQ(run.statslines[5], "Heuristics: Linear Conflict,Corner Tiles");
  // rfind with position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(run.statslines.back().rfind("Solution steps: ", 0), 0u);
  EXPECT_TRUE(RunCase(Case(3, 3, {2, 1, 3, 4, 5, 6, 7, 8, 0}, 5), o).statslines.empty());  // refused on parity
  // This case is solved, but without the block option no lines are made.
  EXPECT_TRUE(RunCase(Case(3, 3, k3x3, 10)).statslines.empty());
}

TEST(LabCaseRun, RefusesCasesThatAreNoBoards) {
  RecordingPlatform platform;
  EXPECT_THROW(RunCase(Case(11, 2, std::vector<int>(22, 0), 5)), std::invalid_argument);  // no board's size
  EXPECT_THROW(RunCase(Case(7, 5, std::vector<int>(35, 0), 5)), std::invalid_argument);
  // Tile 1 appears twice and 2 is absent; the next case has three cells for a board of nine.
  EXPECT_THROW(RunCase(Case(3, 3, {1, 1, 3, 4, 5, 6, 7, 8, 0}, 5)), std::invalid_argument);
  EXPECT_THROW(RunCase(Case(3, 3, {1, 2, 3}, 5)), std::invalid_argument);
}

}  // namespace
}  // namespace tilora::lab
