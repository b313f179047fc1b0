// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver: lengths against a breadth-first search, paths that replay, hints, moves
// to go and its bounds, the checks before any search, budgets, cancellation, progress and
// databases shared between threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "OptimalFixture.h"
#include "Positions.h"
#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "optimal/Partition.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

using test::BreadthFirst;
using test::Cells;
using test::Distance;
using test::MovesToGo;
using test::Replay;

// Nothing is checked here, so tests can also build boards that the solver has to refuse.
Problem On(int cols, int rows, int goal, const TBoardRecs& cells) { return Problem{cols, rows, goal, cells}; }

// An empty name leaves the choice to the solver, which takes the exact table on 3X3 and 6-6-3 on
// 4X4 when memory allows.
Options With(const std::string& partition) {
  Options o;
  o.partition = partition;
  return o;
}

// The same arguments give the same position again, which the thread test uses to rebuild its
// boards. A walk of that many moves from the goal also bounds the optimal length from above.
TBoardRecs Scrambled(const Puzzle& p, int moves, unsigned seed) {
  std::mt19937 rng(seed);
  return RandomWalk(p, moves, rng);
}

// A solution of the expected length that plays to the goal.
void ExpectOptimal(const Problem& pr, const Options& o, int length, const std::string& what) {
  const Solution s = SolveOptimal(pr, o);
  // A failed ASSERT leaves only this helper, not the calling test, so a loop over positions goes
  // on with the next one; hence the text in what.
  ASSERT_EQ(s.outcome, Outcome::kSolved) << what;
  EXPECT_TRUE(s.optimal) << what;
  EXPECT_EQ(static_cast<int>(s.path.size()), length) << what;
  // The right length alone would not show that the moves are legal and lead home, so the path is
  // replayed from the start cells.
  EXPECT_EQ(Replay(PuzzleFor(pr.ncols, pr.nrows, pr.targettype), pr.cells, s.path),
            PuzzleFor(pr.ncols, pr.nrows, pr.targettype).goal)
      << what << " path " << s.path;
}

TEST(OptimalSmallBoards, EveryPositionMatchesBreadthFirst) {
  const struct {
    int cols, rows, goal;
  } boards[] = {{2, 2, 0}, {2, 2, 1}, {2, 2, 2}, {4, 2, 0}, {4, 2, 1}, {4, 2, 2}};
  for (const auto& b : boards) {
    const Puzzle& p = PuzzleFor(b.cols, b.rows, b.goal);
    if (b.goal == 2) {
      EXPECT_EQ(p.targettype, 1) << "a spiral on two rows is built as a zigzag";
    }
    const auto dist = BreadthFirst(p);
    // Half of all arrangements can be reached from a goal: 4!/2 = 12 on four cells and 8!/2 =
    // 20160 on eight.
    EXPECT_EQ(dist.size(), b.cols * b.rows == 4 ? 12u : 20160u);
    int k = 0;
    for (const auto& [key, d] : dist) {
      const Problem pr = On(b.cols, b.rows, b.goal, Cells(key));
      const Distance togo = MovesToGo(pr);
      ASSERT_TRUE(togo.exact);
      ASSERT_EQ(togo.moves, d) << p.name << " " << SliderCore::CellsToText(pr.cells);
      // A board at its goal gives kAlreadySolved and not kSolved, so ExpectOptimal would fail on
      // it. Skipping here also leaves k uncounted for that position.
      if (d == 0) continue;
      // The exact table everywhere; IDA* over each partition on all 2X2 positions and every
      // seventh 4X2 one (the one-tile groups on every 61st).
      ExpectOptimal(pr, {}, d, p.name + " exact");
      for (const Partition& part : PartitionsFor(p))
        if (p.n == 4 || k % (part.name == "manhattan" ? 61 : 7) == 0)
          ExpectOptimal(pr, With(part.name), d, p.name + " " + part.name);
      ++k;
    }
  }
}

// MovesToGo is checked on each reachable position, while the solver runs on a sample only, since
// each sampled position is solved with three partitions.
TEST(OptimalSmallBoards, ThreeByThreeSampleMatchesBreadthFirst) {
  for (int goal = 0; goal < 3; ++goal) {
    const Puzzle& p = PuzzleFor(3, 3, goal);
    const auto dist = BreadthFirst(p);
    // 9!/2, the half of the arrangements that can be reached.
    ASSERT_EQ(dist.size(), 181440u);
    int k = 0, longest = 0;
    for (const auto& [key, d] : dist) {
      const Problem pr = On(3, 3, goal, Cells(key));
      ASSERT_EQ(MovesToGo(pr).moves, d);
      longest = std::max(longest, d);
      // k goes up for each position, the goal included, because the increment comes first in the
      // condition. Of 181440 positions at most 121 are solved.
      if (k++ % 1500 != 0 || d == 0) continue;
      for (const char* part : {"", "4-4", "manhattan"}) ExpectOptimal(pr, With(part), d, p.name + " " + part);
    }
    EXPECT_EQ(longest, goal == 2 ? 30 : 31) << p.name;  // the farthest positions from each goal
  }
}

TEST(OptimalSmallBoards, PathsPlayOnTheBoardItself) {
  // The board's own PlaySolution takes the letters as the window will play them.
  const struct {
    int cols, rows, goal, moves;
  } cases[] = {{2, 2, 1, 5}, {3, 3, 2, 40}, {4, 2, 0, 40}, {4, 4, 1, 30}, {4, 3, 2, 40}, {5, 5, 0, 14}};
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    const Problem pr = On(c.cols, c.rows, c.goal, Scrambled(p, c.moves, 7u));
    // Boards of more than nine cells take the one-tile groups, which spares building the large
    // default tables for such short walks.
    const Solution s = SolveOptimal(pr, With(p.n > 9 ? "manhattan" : ""));
    ASSERT_EQ(s.outcome, Outcome::kSolved) << p.name;
    // Undoing the walk is itself a solution, so an optimal path cannot be longer than the walk.
    EXPECT_LE(static_cast<int>(s.path.size()), c.moves) << p.name;
    EXPECT_TRUE(test::ReachesGoal(pr, s.path)) << p.name << " " << s.path;
  }
}

TEST(OptimalHeavy, KorfInstancesOneToFive) {
  const struct {
    TBoardRecs cells;
    int optimal;
  } korf[] = {
      {{13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2}, 57},
      {{10, 5, 1, 0, 15, 9, 13, 14, 2, 8, 4, 7, 6, 12, 11, 3}, 55},
      {{1, 15, 10, 13, 0, 11, 4, 7, 12, 6, 5, 3, 14, 8, 9, 2}, 59},
      {{10, 7, 12, 13, 3, 15, 14, 8, 0, 2, 5, 1, 9, 6, 4, 11}, 56},
      {{0, 8, 14, 15, 1, 10, 11, 5, 4, 7, 13, 6, 3, 2, 9, 12}, 56},
  };
  for (const auto& k : korf) {
    const Problem pr = On(4, 4, 0, k.cells);
    const Solution s = SolveOptimal(pr);
    // Default options must choose 6-6-3 here: the comparison of partitions below leaves that one
    // out on 4X4 and relies on this test for it.
    EXPECT_EQ(s.database, "4X4 standard 6-6-3");
    ASSERT_EQ(s.outcome, Outcome::kSolved);
    EXPECT_EQ(static_cast<int>(s.path.size()), k.optimal);
    EXPECT_TRUE(test::ReachesGoal(pr, s.path));
  }
}

TEST(OptimalLargerBoards, EveryPartitionGivesTheSameLength) {
  // Every partition is admissible, so all find the optimal length; the one-tile groups (the
  // Manhattan distance) are the reference. 5X5 is left to the benchmark: its tables take long.
  const struct {
    int cols, rows, goal, moves;
  } cases[] = {{4, 4, 0, 34}, {4, 4, 1, 30}, {4, 4, 2, 30}, {4, 3, 0, 40}, {4, 3, 2, 40}};
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    for (unsigned seed = 1; seed <= 2; ++seed) {
      const Problem pr = On(c.cols, c.rows, c.goal, Scrambled(p, c.moves, seed));
      // The reference is checked for its outcome first, because the length of an empty path from a
      // failed search would mislead every comparison after it.
      const Solution ref = SolveOptimal(pr, With("manhattan"));
      ASSERT_EQ(ref.outcome, Outcome::kSolved);
      for (const Partition& part : PartitionsFor(p))
        if (part.name != "6-6-3" || p.n != 16)  // the default 4X4 one is the heavy test's
          ExpectOptimal(pr, With(part.name), static_cast<int>(ref.path.size()), p.name + " " + part.name);
    }
  }
}

TEST(OptimalHints, FirstMoveOfAnOptimalPath) {
  const struct {
    int cols, rows, goal, moves;
    const char* partition;
  } cases[] = {{3, 3, 0, 30, ""}, {3, 3, 2, 30, "4-4"}, {4, 2, 1, 30, ""}, {4, 4, 0, 26, "5-5-5"}, {4, 3, 2, 30, "6-5"}};
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    Problem pr = On(c.cols, c.rows, c.goal, Scrambled(p, c.moves, 3u));
    const Options o = With(c.partition);
    // The walks have at most 30 moves, so the limit of 60 steps below does not cut a correct run
    // short; it ends a run whose hints lead nowhere.
    int togo = MovesToGo(pr, o).moves;
    // Following the hints goes home one move at a time.
    for (int step = 0; togo > 0 && step < 60; ++step) {
      const Hint h = GetHint(pr, o);
      ASSERT_EQ(h.outcome, Outcome::kSolved) << p.name;
      EXPECT_TRUE(h.optimal);
      const int blank = static_cast<int>(std::find(pr.cells.begin(), pr.cells.end(), 0) - pr.cells.begin());
      // The hint gives its move twice, as a letter and as a cell. Both must mean the same
      // neighbour of the blank, since the next line moves the tile by the cell alone.
      ASSERT_EQ(h.cell, p.step[blank][DirectionOf(h.move)]) << p.name;
      std::swap(pr.cells[blank], pr.cells[h.cell]);
      const Distance d = MovesToGo(pr, o);
      // A single move changes the distance by one either way, so a legal but poor hint would show
      // up here as togo + 1.
      ASSERT_EQ(d.moves, togo - 1) << p.name;
      togo = d.moves;
    }
    // Ties the count to the board: zero moves to go must mean that the goal is reached.
    EXPECT_EQ(pr.cells, p.goal) << p.name;
    EXPECT_EQ(GetHint(pr, o).outcome, Outcome::kAlreadySolved);
  }
}

// With 20000 nodes the search of a random 5X5 position ends unfinished, and the distance reached
// so far is reported as "at least" that many moves.
TEST(OptimalFiveByFive, MovesToGoIsABoundAndTheHintSaysItIsNotOptimal) {
  const Puzzle& p = PuzzleFor(5, 5, 0);
  std::mt19937 rng(11u);
  const TBoardRecs cells = RandomSolvable(p, rng);
  Options o = With("manhattan");
  o.maxnodes = 20000;
  const Distance d = MovesToGo(On(5, 5, 0, cells), o);
  EXPECT_EQ(d.outcome, Outcome::kBudget);
  EXPECT_FALSE(d.exact);
  EXPECT_GT(d.moves, 60);
  EXPECT_EQ(d.Text(), "at least " + std::to_string(d.moves));
  // The hint comes back as kSolved although the search ran out, and only its optimal flag tells
  // the difference. On 4X4 an exhausted budget gives kBudget instead, as NodeBudgetEndsWithABound
  // shows.
  const Hint far = GetHint(On(5, 5, 0, cells), o);
  ASSERT_EQ(far.outcome, Outcome::kSolved);
  EXPECT_FALSE(far.optimal);
  const int blank = static_cast<int>(std::find(cells.begin(), cells.end(), 0) - cells.begin());
  // Even a hint that is not optimal has to be a legal move.
  EXPECT_EQ(far.cell, p.step[blank][DirectionOf(far.move)]);

  // Near the goal the quick search is exact and the hint optimal.
  const Problem near = On(5, 5, 0, Scrambled(p, 6, 5u));
  const Distance dn = MovesToGo(near, o);
  EXPECT_TRUE(dn.exact);
  EXPECT_EQ(dn.Text(), std::to_string(dn.moves));
  const Hint hn = GetHint(near, o);
  EXPECT_TRUE(hn.optimal);
  Problem after = near;
  std::swap(after.cells[static_cast<std::size_t>(std::find(near.cells.begin(), near.cells.end(), 0) - near.cells.begin())],
            after.cells[static_cast<std::size_t>(hn.cell)]);
  EXPECT_EQ(MovesToGo(after, o).moves, dn.moves - 1);
}

TEST(OptimalChecks, ParityFirstThenABoardAtItsGoal) {
  const Puzzle& p = PuzzleFor(3, 3, 1);
  TBoardRecs odd = p.goal;
  // Exchanging two tiles while the blank stays put gives an arrangement of the other half, which
  // no series of moves brings to the goal.
  std::swap(odd[0], odd[1]);
  const Problem wrong = On(3, 3, 1, odd), home = On(3, 3, 1, p.goal);
  EXPECT_EQ(SolveOptimal(wrong).outcome, Outcome::kParity);
  EXPECT_FALSE(SolveOptimal(wrong).optimal);
  EXPECT_EQ(MovesToGo(wrong).outcome, Outcome::kParity);
  // With no distance to show the text is empty, so it cannot be taken for the "0" of a solved
  // board.
  EXPECT_EQ(MovesToGo(wrong).Text(), "");
  EXPECT_EQ(GetHint(wrong).outcome, Outcome::kParity);
  const Solution s = SolveOptimal(home);
  EXPECT_EQ(s.outcome, Outcome::kAlreadySolved);
  EXPECT_TRUE(s.optimal);
  EXPECT_EQ(s.path, "");
  EXPECT_EQ(MovesToGo(home).Text(), "0");
  // No move is left to suggest, so the letter is the zero character.
  EXPECT_EQ(GetHint(home).move, 0);
  EXPECT_STREQ(OutcomeName(Outcome::kAlreadySolved), "already-solved");
  EXPECT_STREQ(OutcomeName(Outcome::kBudget), "budget");
}

TEST(OptimalChecks, BadInputIsRefused) {
  const TBoardRecs nine = PuzzleFor(3, 3, 0).goal;
  // The rows go through sizes, goal numbers, a missing cell, a repeated tile, a tile out of range
  // and partitions that do not fit the board. The last two boards stand at their goal, so a wrong
  // partition must be refused before the solved test could answer kAlreadySolved.
  const struct {
    Problem problem;
    const char* partition;
  } bad[] = {
      {On(6, 6, 0, nine), ""},
      {On(3, 4, 0, nine), ""},
      {On(3, 3, 3, nine), ""},
      {On(3, 3, -1, nine), ""},
      {On(3, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8}), ""},
      {On(3, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 8}), ""},
      {On(3, 3, 0, {1, 2, 3, 4, 5, 6, 7, 9, 0}), ""},
      {On(3, 3, 0, nine), "9-9"},
      {On(4, 4, 0, PuzzleFor(4, 4, 0).goal), "exact"},
  };
  for (const auto& b : bad) {
    EXPECT_THROW(SolveOptimal(b.problem, With(b.partition)), std::invalid_argument) << b.partition;
    EXPECT_THROW(MovesToGo(b.problem, With(b.partition)), std::invalid_argument);
    EXPECT_THROW(GetHint(b.problem, With(b.partition)), std::invalid_argument);
  }
  // No cells are passed here, so the partition name has to be checked without a position.
  EXPECT_THROW(PrepareDatabase(4, 4, 0, With("7-7-1")), std::invalid_argument);
}

// The first of the five instances solved above, with optimal length 57, which serves as the upper
// limit for the bound below.
const TBoardRecs kKorf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};

TEST(OptimalBudgets, NodeBudgetEndsWithABound) {
  Options o = With("manhattan");
  o.maxnodes = 5000;
  const Solution s = SolveOptimal(On(4, 4, 0, kKorf1), o);
  EXPECT_EQ(s.outcome, Outcome::kBudget);
  // The budget is met exactly and not overshot, even though the search stops in the middle of its
  // work.
  EXPECT_EQ(s.nodes, 5000u);
  EXPECT_EQ(s.path, "");
  EXPECT_FALSE(s.optimal);
  EXPECT_GE(s.lowerbound, 41);  // the Manhattan distance of the instance
  EXPECT_LE(s.lowerbound, 57);
  const Distance d = MovesToGo(On(4, 4, 0, kKorf1), o);
  EXPECT_FALSE(d.exact);
  // Both calls search the same position under the same budget, so they must stop with the same
  // bound.
  EXPECT_EQ(d.moves, s.lowerbound);
  EXPECT_EQ(GetHint(On(4, 4, 0, kKorf1), o).outcome, Outcome::kBudget);
}

TEST(OptimalBudgets, MemoryBudgetChoosesASmallerDatabase) {
  Options o;
  // Two mebibytes rule out 6-6-3 but leave room for 5-5-5.
  o.maxmemory = 2u << 20;
  const Problem pr = On(4, 4, 0, Scrambled(PuzzleFor(4, 4, 0), 20, 9u));
  const Solution small = SolveOptimal(pr, o);
  EXPECT_EQ(small.database, "4X4 standard 5-5-5");
  // Even a single byte is not an error: the choice falls through to the one-tile groups.
  o.maxmemory = 1;
  const Solution tiny = SolveOptimal(pr, o);
  EXPECT_EQ(tiny.database, "4X4 standard manhattan");
  // A smaller database may cost more nodes but must not change the length found.
  EXPECT_EQ(small.path.size(), tiny.path.size());
  EXPECT_EQ(SolveOptimal(On(3, 3, 0, Scrambled(PuzzleFor(3, 3, 0), 20, 9u))).database, "3X3 standard exact");
}

TEST(OptimalStop, AStopMidSearchEndsTheCall) {
  // Both values are shared between this thread and the one running the solver, so they are atomic.
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> seen{0};
  Options o = With("manhattan");  // Korf's first instance then takes some 300 million nodes
  o.stop = &stop;
  o.progressinterval = 0.001;
  o.progress = [&](const Progress& p) {
    // Reports made while a database is built are passed over, so the wait below ends only once the
    // search itself has run.
    if (!p.building) seen = p.nodes;
  };
  auto run = std::async(std::launch::async, [&] { return SolveOptimal(On(4, 4, 0, kKorf1), o); });
  while (seen.load() < 20000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  // The minute is a limit for failure, not an expected time. If it passes, leaving the test still
  // waits for the solver, because a future from std::async blocks in its destructor.
  ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const Solution s = run.get();
  EXPECT_EQ(s.outcome, Outcome::kStopped);
  EXPECT_GE(s.nodes, 20000u);
  EXPECT_EQ(s.path, "");
  // A stop set before the call: nothing is searched.
  EXPECT_EQ(MovesToGo(On(4, 4, 0, kKorf1), o).outcome, Outcome::kStopped);
}

TEST(OptimalStop, AStopDuringABuildReturnsAtOnceAndTheBuildGoesOn) {
  // A folder of its own leaves no finished file to load, so the request has to start a build.
  const std::string dir = test::FreshFolder("stopped-build");
  std::atomic<bool> stop{false};
  Options o = test::InFolder(dir);
  o.partition = "5-5-5";
  o.stop = &stop;
  double seen = 0;
  o.progress = [&](const Progress& p) {
    // A fraction strictly between 0 and 1 makes sure that the stop falls inside the build and not
    // before or after it.
    if (p.building && p.fraction > 0 && p.fraction < 1) {
      seen = p.fraction;
      stop = true;
    }
  };
  const Problem pr = On(4, 4, 0, Scrambled(PuzzleFor(4, 4, 0), 30, 4u));
  EXPECT_EQ(SolveOptimal(pr, o).outcome, Outcome::kStopped);
  ASSERT_GT(seen, 0);
  // The next request waits for the same build, which has gone on meanwhile: its first report
  // is not below the last one the stopped request saw.
  stop = false;
  // A negative value means that no report has come. The build may be over before the second
  // request joins it, and then the comparison with seen is skipped.
  double first = -1;
  o.progress = [&](const Progress& p) {
    if (p.building && first < 0) first = p.fraction;
  };
  // The options still point at stop, which had to be cleared first. The answer is kBuilt although
  // the build was started by the stopped call.
  const DatabaseReport r = PrepareDatabase(4, 4, 0, o);
  EXPECT_EQ(r.how, DatabaseReport::How::kBuilt);
  EXPECT_EQ(r.file, dir + "/4x4-standard-5-5-5.tpdb");
  if (first >= 0) {
    EXPECT_GE(first, seen);
  }
  EXPECT_EQ(SolveOptimal(pr, o).outcome, Outcome::kSolved);
}

TEST(OptimalProgress, BuildFractionsRiseToOneAndBoundsNeverFall) {
  Options o = test::InFolder(test::FreshFolder("progress"));
  o.partition = "5-5-5";
  // No pause is asked for between reports, so even a quick build or search has some to look at.
  o.progressinterval = 0.0;
  std::vector<double> fractions;
  std::vector<int> bounds;
  o.progress = [&](const Progress& p) {
    EXPECT_EQ(p.database, "4X4 standard 5-5-5");
    // Fractions and bounds are kept apart because each kind of report has to rise on its own.
    if (p.building) fractions.push_back(p.fraction);
    else bounds.push_back(p.bound);
  };
  const Solution s = SolveOptimal(On(4, 4, 0, Scrambled(PuzzleFor(4, 4, 0), 40, 8u)), o);
  ASSERT_EQ(s.outcome, Outcome::kSolved);
  ASSERT_FALSE(fractions.empty());
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_GE(fractions.front(), 0.0);
  EXPECT_LE(fractions.back(), 1.0);
  ASSERT_FALSE(bounds.empty());
  EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
  // The search raises its bound until a solution fits, so the last bound reported is the length of
  // that solution.
  EXPECT_EQ(bounds.back(), static_cast<int>(s.path.size()));
}

TEST(OptimalThreads, ConcurrentCallsShareOneBuild) {
  const std::string dir = test::FreshFolder("shared");
  const Puzzle& p = PuzzleFor(4, 4, 2);
  std::vector<std::future<std::pair<DatabaseReport, Distance>>> runs;
  for (unsigned t = 0; t < 4; ++t)
    runs.push_back(std::async(std::launch::async, [&, t] {
      // Each thread has its own options and position but names the same folder and partition,
      // which makes the four requests meet on one database.
      Options o = test::InFolder(dir);
      o.partition = "5-5-5";
      const DatabaseReport r = PrepareDatabase(4, 4, 2, o);
      return std::make_pair(r, MovesToGo(On(4, 4, 2, Scrambled(p, 24, 20u + t)), o));
    }));
  int built = 0;
  for (unsigned t = 0; t < 4; ++t) {
    // get also rethrows an exception from the thread, so a failed call is not lost.
    const auto [r, d] = runs[t].get();
    built += r.how == DatabaseReport::How::kBuilt;
    // A caller that did not build must receive the tables already in memory, not read them back
    // from the file.
    EXPECT_TRUE(r.how == DatabaseReport::How::kBuilt || r.how == DatabaseReport::How::kInMemory);
    EXPECT_TRUE(d.exact);
    EXPECT_EQ(d.moves, static_cast<int>(SolveOptimal(On(4, 4, 2, Scrambled(p, 24, 20u + t)), With("manhattan")).path.size()));
  }
  // Two builds of the same tables would still give correct distances, so only this count shows
  // that the work was shared.
  EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace tilora::optimal
