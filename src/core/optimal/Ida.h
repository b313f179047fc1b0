// SPDX-License-Identifier: GPL-3.0-or-later
// Iterative-deepening A* over a pattern database: depth-first searches bounded by f = g + w h,
// each next bound the smallest f that passed the last one. With w = 1 the first path found is
// optimal; a larger w finds longer paths with fewer nodes.
//
// On several threads each bound's search is split into work units: the nodes a few moves deep,
// in the order one thread would reach them, which the threads take one after another. A search
// that is still small runs on the calling thread alone. The path found is the one a single
// thread finds (the first in its order among the last bound's solutions), and so is every
// figure but the last bound's node count, which also holds the work the other threads did on
// units after the one with the solution.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "optimal/PatternDatabase.h"

namespace tilora::optimal {

struct IdaLimits {
  const std::atomic<bool>* stop = nullptr;  // polled every 1024 nodes
  std::uint64_t maxnodes = 0;               // 0: no limit (with threads, within 1024 a thread)
  int weight = 1;                           // w in f = g + w h
  int threads = 1;                          // 0: one per core this process may run on
  // Called every `interval` seconds of search and at each new bound, from the searching thread.
  std::function<void(std::uint64_t nodes, int bound)> progress;
  double interval = 0.1;
};

struct IdaResult {
  enum class End { kFound, kBudget, kStopped };
  End end = End::kStopped;
  std::string path;         // kFound: the move letters
  std::uint64_t nodes = 0;  // nodes expanded, over all bounds and threads
  // The last bound tried. With w = 1 no solution is shorter than it, whatever the end.
  int bound = 0;
};

// cells must be a configuration of the database's board whose parity matches the goal's.
IdaResult RunIda(const PatternDatabase& db, const TBoardRecs& cells, const IdaLimits& limits);

}  // namespace tilora::optimal
