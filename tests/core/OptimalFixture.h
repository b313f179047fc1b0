// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the optimal solver's tests: a private cache folder for every test process (never
// the user's own), a breadth-first search that gives the true distance of every configuration
// of a small board, the moves to go as the window counts them, and a replay of a path on a real
// board.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "TestBoard.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"

namespace tilora::test {

// XDG_CACHE_HOME points at a fresh folder while the tests of this process run.
class PrivateCache : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string name = ::testing::TempDir() + "tilora-cache-XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root = name;
    setenv("XDG_CACHE_HOME", root.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  static inline std::string root;
};
inline ::testing::Environment* const kPrivateCache = ::testing::AddGlobalTestEnvironment(new PrivateCache);

// A folder of its own for one test, inside the private cache.
inline std::string FreshFolder(const std::string& name) {
  const std::string dir = PrivateCache::root + "/" + name;
  std::filesystem::remove_all(dir);
  return dir;
}

// Options that keep files in dir and collect the notes.
inline optimal::Options InFolder(const std::string& dir, std::vector<std::string>* notes = nullptr) {
  optimal::Options o;
  o.cachedir = dir;
  if (notes) o.note = [notes](const std::string& line) { notes->push_back(line); };
  return o;
}

// The distance to the goal of every configuration that reaches it, keyed by its cells.
inline std::unordered_map<std::string, int> BreadthFirst(const optimal::Puzzle& p) {
  std::unordered_map<std::string, int> dist;
  std::deque<std::string> queue;
  const std::string goal(p.goal.begin(), p.goal.end());
  dist[goal] = 0;
  queue.push_back(goal);
  while (!queue.empty()) {
    std::string s = queue.front();
    queue.pop_front();
    const int d = dist[s];
    const int blank = static_cast<int>(s.find('\0'));
    for (int m = 0; m < 4; ++m) {
      const int c = p.step[blank][m];
      if (c < 0) continue;
      std::string t = s;
      std::swap(t[blank], t[c]);
      if (dist.emplace(t, d + 1).second) queue.push_back(t);
    }
  }
  return dist;
}

inline TBoardRecs Cells(const std::string& key) { return TBoardRecs(key.begin(), key.end()); }

// The moves to go of a board as the window counts them: the length of SolveOptimal's solution,
// or the bound it reached when its node budget ran out first ("at least N"). When the options
// set no budget, 5X5 gets the window's quick one (kQuickNodes).
struct Distance {
  optimal::Outcome outcome = optimal::Outcome::kStopped;
  int moves = 0;       // the moves to the goal, or when !exact a lower bound of them
  bool exact = false;  // false: "at least N"
  // "52", "at least 60"; "" for kParity and kStopped.
  std::string Text() const {
    if (outcome == optimal::Outcome::kParity || outcome == optimal::Outcome::kStopped) return "";
    return exact ? std::to_string(moves) : "at least " + std::to_string(moves);
  }
};
inline Distance MovesToGo(const optimal::Problem& problem, optimal::Options o = {}) {
  if (o.maxnodes == 0 && optimal::ExactTakesLong(problem.ncols, problem.nrows)) o.maxnodes = optimal::kQuickNodes;
  const optimal::Solution s = optimal::SolveOptimal(problem, o);
  Distance d;
  d.outcome = s.outcome;
  d.exact = s.outcome == optimal::Outcome::kSolved || s.outcome == optimal::Outcome::kAlreadySolved;
  d.moves = s.outcome == optimal::Outcome::kSolved ? static_cast<int>(s.path.size())
            : s.outcome == optimal::Outcome::kBudget ? s.lowerbound
                                                     : 0;
  return d;
}

// The cells after the path, by the puzzle's own steps; empty when a letter leaves the board.
inline TBoardRecs Replay(const optimal::Puzzle& p, TBoardRecs cells, const std::string& path) {
  int blank = 0;
  while (cells[blank] != 0) ++blank;
  for (const char l : path) {
    const int m = DirectionOf(l);
    const int c = m < 0 ? -1 : p.step[blank][m];
    if (c < 0) return {};
    std::swap(cells[blank], cells[c]);
    blank = c;
  }
  return cells;
}

// Plays the path on a real board of that size and goal set to the cells: true when every letter
// moves a tile and the board ends on its goal.
inline bool ReachesGoal(const optimal::Problem& pr, const std::string& path) {
  TestBoard b(pr.ncols, pr.nrows);
  b.targettype = pr.targettype;
  b.ResetToTarget();
  b.SetLayout(pr.cells);
  b.BeginFast();
  b.movecount = 0;
  b.PlaySolution(path);
  return b.cells == b.target && b.movecount == static_cast<int>(path.size());
}

}  // namespace tilora::test
