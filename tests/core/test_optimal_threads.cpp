// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal search on several threads: the length and the path one thread finds, on Korf's
// instances and on boards of every symmetry; a stop and a node budget mid-search; the nodes
// counted over every thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "OptimalFixture.h"
#include "Positions.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

const TBoardRecs kKorf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};

Options On(int threads, const std::string& partition = "") {
  Options o;
  o.threads = threads;
  o.partition = partition;
  return o;
}

// Korf's first five instances on the board's own database (built once, a few seconds).
TEST(OptimalThreadsHeavy, KorfInstancesTakeTheLengthAndThePathOfOneThread) {
  const TBoardRecs korf[] = {
      kKorf1,
      {10, 5, 1, 0, 15, 9, 13, 14, 2, 8, 4, 7, 6, 12, 11, 3},
      {1, 15, 10, 13, 0, 11, 4, 7, 12, 6, 5, 3, 14, 8, 9, 2},
      {10, 7, 12, 13, 3, 15, 14, 8, 0, 2, 5, 1, 9, 6, 4, 11},
      {0, 8, 14, 15, 1, 10, 11, 5, 4, 7, 13, 6, 3, 2, 9, 12},
  };
  for (const TBoardRecs& cells : korf) {
    const Problem pr{4, 4, 0, cells};
    const Solution one = SolveOptimal(pr, On(1));
    ASSERT_EQ(one.outcome, Outcome::kSolved);
    for (const int threads : {2, 4, 0}) {
      const Solution s = SolveOptimal(pr, On(threads));
      ASSERT_EQ(s.outcome, Outcome::kSolved) << threads;
      EXPECT_TRUE(s.optimal);
      EXPECT_EQ(s.path, one.path) << threads << " threads";
      // Every bound but the last is searched whole either way; the last also holds the other
      // threads' work after the unit with the solution.
      EXPECT_GE(s.nodes, one.nodes) << threads << " threads";
      EXPECT_TRUE(test::ReachesGoal(pr, s.path));
    }
  }
}

// One view (4X3), two (4X4 Zigzag, sparse and strong tables), eight (5X5 Spiral): the path of one
// thread, with searches long enough to be split.
TEST(OptimalThreads, EverySymmetryTakesThePathOfOneThread) {
  const struct {
    int cols, rows, goal, moves;
    const char* partition;
  } cases[] = {
      {4, 3, 0, 60, "manhattan"}, {4, 4, 1, 36, "5-5-5"}, {4, 4, 1, 36, "manhattan"}, {5, 5, 2, 30, "manhattan"}, {5, 5, 0, 34, "manhattan"},
  };
  for (const auto& c : cases) {
    const Puzzle& p = PuzzleFor(c.cols, c.rows, c.goal);
    std::mt19937 rng(5u);
    for (int i = 0; i < 3; ++i) {
      const Problem pr{c.cols, c.rows, c.goal, RandomWalk(p, c.moves, rng)};
      Options o = test::InFolder(test::FreshFolder("threads"));
      o.partition = c.partition;
      const Solution one = SolveOptimal(pr, o);
      o.threads = 3;
      const Solution three = SolveOptimal(pr, o);
      ASSERT_EQ(one.outcome, Outcome::kSolved) << p.name;
      ASSERT_EQ(three.outcome, Outcome::kSolved) << p.name;
      EXPECT_EQ(three.path, one.path) << p.name << " " << c.partition;
      EXPECT_GE(three.nodes, one.nodes) << p.name;
    }
  }
}

TEST(OptimalThreads, AStopMidSearchEndsEveryThread) {
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> seen{0};
  Options o = On(4, "manhattan");  // Korf's first instance then takes some 300 million nodes
  o.stop = &stop;
  o.progressinterval = 0.001;
  o.progress = [&](const Progress& p) {
    if (!p.building) seen = p.nodes;
  };
  auto run = std::async(std::launch::async, [&] { return SolveOptimal(Problem{4, 4, 0, kKorf1}, o); });
  // Far enough that the bounds' searches are split.
  while (seen.load() < 3'000'000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const Solution s = run.get();
  EXPECT_EQ(s.outcome, Outcome::kStopped);
  EXPECT_GE(s.nodes, 3'000'000u);
  EXPECT_EQ(s.path, "");
}

TEST(OptimalThreads, ANodeBudgetEndsWithABoundOverEveryThread) {
  const struct {
    std::uint64_t budget;
    std::uint64_t over;  // how far past it the count may go
  } rows[] = {
      {1000, 0},         // within the first bounds, which the calling thread searches alone
      {5'000'000, 4 * 1024},  // in a bound split over the threads
  };
  for (const auto& row : rows) {
    Options o = On(4, "manhattan");
    o.maxnodes = row.budget;
    const Solution s = SolveOptimal(Problem{4, 4, 0, kKorf1}, o);
    EXPECT_EQ(s.outcome, Outcome::kBudget) << row.budget;
    EXPECT_GE(s.nodes, row.budget);
    EXPECT_LE(s.nodes, row.budget + row.over);
    EXPECT_EQ(s.path, "");
    EXPECT_FALSE(s.optimal);
    EXPECT_GE(s.lowerbound, 41);  // the Manhattan distance of the instance
    EXPECT_LE(s.lowerbound, 57);
  }
}

TEST(OptimalThreads, HintsSearchOnOneThread) {
  // Their node counts are one thread's, whatever the options say.
  Options one = On(1, "manhattan"), many = On(4, "manhattan");
  const Problem pr{4, 4, 0, PuzzleFor(4, 4, 0).goal};
  std::mt19937 rng(8u);
  const Problem far{4, 4, 0, RandomWalk(PuzzleFor(4, 4, 0), 34, rng)};
  EXPECT_EQ(GetHint(far, one).nodes, GetHint(far, many).nodes);
  EXPECT_EQ(SolveOptimal(pr, many).outcome, Outcome::kAlreadySolved);
  EXPECT_THROW(SolveOptimal(far, On(-1)), std::invalid_argument);
}

}  // namespace
}  // namespace tilora::optimal
