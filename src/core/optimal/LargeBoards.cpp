// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/LargeBoards.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/Search.h"

namespace tilora::optimal {

namespace {

// The goal of a problem whose size, goal code and cells check out.
TGoal CheckedGoal(const Problem& problem) {
  if (!IsPlayableSize(problem.ncols, problem.nrows))
    throw std::invalid_argument("no board of " + BoardSizeName(problem.ncols, problem.nrows));
  if (problem.targettype < 0 || problem.targettype > 2)
    throw std::invalid_argument("no goal pattern " + std::to_string(problem.targettype));
  const std::size_t n = static_cast<std::size_t>(problem.ncols * problem.nrows);
  bool valid = problem.cells.size() == n;
  std::vector<bool> seen(n, false);
  for (std::size_t i = 0; valid && i < n; ++i) {
    const std::size_t t = problem.cells[i];
    valid = t < n && !seen[t];
    if (valid) seen[t] = true;
  }
  if (!valid) throw std::invalid_argument("the cells are not a layout of " + BoardSizeName(problem.ncols, problem.nrows));
  return MakeGoal(problem.ncols, problem.nrows, problem.targettype);
}

int Manhattan(const Problem& problem, const TGoal& goal) {
  const TBoardRecs goalcell = GoalCells(goal.cells);
  const int ncols = problem.ncols;
  int sum = 0;
  for (std::size_t i = 0; i < problem.cells.size(); ++i) {
    const int tile = problem.cells[i];
    if (tile == 0) continue;
    const int cell = static_cast<int>(i), home = goalcell[static_cast<std::size_t>(tile)];
    sum += std::abs(cell % ncols - home % ncols) + std::abs(cell / ncols - home / ncols);
  }
  return sum;
}

// The search's pumps run nobody's events, and nothing it might say is shown.
class QuietPlatform final : public Platform {
 public:
  void ShowMessage(const std::string&) override {}
};

}  // namespace

int ManhattanBound(const Problem& problem) { return Manhattan(problem, CheckedGoal(problem)); }

Hint WeightedHint(const Problem& problem, const Options& options) {
  const TGoal goal = CheckedGoal(problem);
  Hint hint;
  if (problem.cells == goal.cells) {
    hint.outcome = Outcome::kAlreadySolved;
    return hint;
  }
  if (Parity(problem.cells, problem.ncols) != Parity(goal.cells, problem.ncols)) {
    hint.outcome = Outcome::kParity;
    return hint;
  }
  if (options.stop && options.stop->load()) return hint;

  TSearchCase c;
  c.ncols = problem.ncols;
  c.nrows = problem.nrows;
  c.cells = problem.cells;
  c.target = goal.cells;
  c.weight = kWeightedHintWeight;
  c.uselinear = true;
  c.maxexpansions = static_cast<std::int64_t>(options.maxnodes ? options.maxnodes : kWeightedHintNodes);
  // The stop flag is looked at with each report and seen at the next iteration.
  std::int32_t cancel = 0;
  c.cancel = &cancel;
  const std::atomic<bool>* stop = options.stop;
  const TSearch::Progress report = [&cancel, stop](const TSearch&) {
    if (stop && stop->load(std::memory_order_relaxed)) cancel = 1;
  };
  QuietPlatform quiet;
  const ThreadPlatform own(&quiet);
  const auto t0 = std::chrono::steady_clock::now();
  TSearchResult r;
  try {
    r = RunSearch(c, report);
  } catch (const EOutOfMemory&) {
    r.status = TSearchStatus::kNodeBudget;  // out of memory before a path: as out of nodes
  }
  hint.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  hint.nodes = static_cast<std::uint64_t>(r.figures.loops);
  switch (r.status) {
    case TSearchStatus::kSolved: break;
    case TSearchStatus::kCancelled: hint.outcome = Outcome::kStopped; return hint;
    default: hint.outcome = Outcome::kBudget; return hint;
  }
  if (r.path.empty()) {
    hint.outcome = Outcome::kAlreadySolved;
    return hint;
  }
  const int blank = BlankOf(problem.cells);
  hint.outcome = Outcome::kSolved;
  hint.move = r.path.front();
  hint.cell = Neighbour(blank, DirectionOf(hint.move), problem.ncols, problem.nrows);
  return hint;
}

}  // namespace tilora::optimal
