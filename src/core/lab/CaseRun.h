// SPDX-License-Identifier: GPL-3.0-or-later
// One case run the one way tilora-solve and the laboratory both run it: a fresh board of the
// case's size, goal and layout, then the window's checks in the window's order (parity, the
// weight rule, a board already solved), the search toward the goal, and the solution played on
// the board without pauses for the tiles it moves. Its figures are the search's own, the same in
// a sweep, in a batch and in the window.
//
// Messages (the parity refusal, "Board already solved, no action taken", "No solution found")
// go through ShowMessage on the calling thread, as in the window; a worker thread that must not
// show them installs a ThreadPlatform of its own (platform/Platform.h). The search's pumps go
// to the same platform, where a caller samples the memory (SampleThreadPeak).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/SliderCore.h"
#include "lab/RunRecord.h"
#include "solver/Search.h"

namespace tilora::lab {

struct RunOptions {
  // Bytes the search may hold; 0: DefaultSearchBudget(). A search that needs more ends with
  // Outcome::kMemoryBudget.
  std::size_t memorylimit = 0;
  // Expansions the search may make; 0: no budget (TSearchCase::maxexpansions).
  std::int64_t maxexpansions = 0;
  // Set from any thread to stop the run: the search sees it at its next progress report (every
  // 1024 expansions) and ends with Outcome::kCancelled; a run asked before it starts does not
  // search at all. May be null.
  const std::atomic<bool>* cancel = nullptr;
  // Make the statistics block of the window (StatsLines) for the run.
  bool block = false;
  // Called at each progress report and at the goal, on the calling thread, after the board's
  // figures have been taken (TSearch::Status() tells which).
  TSearchProgress progress;
  // Steps the search before it runs to its end (SliderCore::Search); empty for none.
  TSearchDriver drive;
};

struct CaseRun {
  Outcome outcome = Outcome::kExhausted;
  std::string path;                     // the moves found; "" unless solved
  TStatsrec figures;                    // the board's figures after the run, solutionsteps too
  std::vector<std::string> statslines;  // RunOptions::block, for every outcome but parity
  std::string error;                    // kMemoryBudget: the budget's message
  double seconds = 0;                   // wall time of the case, checks and play included
  std::size_t peakrss = 0;              // ThreadPeak() at its end: reset at its start, sampled at
                                        // the pumps, at the goal and at its end
};

// Runs the case. The case must be of a size the weighted search takes with a layout of its cells
// (std::invalid_argument otherwise). Errors other than the memory budget (std::bad_alloc, or
// whatever a pump or the progress callback throws) pass to the caller.
CaseRun RunCase(const LabCase& c, const RunOptions& options = {});

// The row of a run: case number 0, optimal length unknown.
RunRecord RecordOf(const LabCase& c, const CaseRun& run);

}  // namespace tilora::lab
