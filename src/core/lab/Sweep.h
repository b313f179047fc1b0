// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep: one board run at a grid of weights by heuristic sets, on worker threads, every run
// with its own memory budget and node budget, and each run's row exactly what tilora-solve gives
// for the same case (lab/CaseRun.h; only seconds and peak_rss_bytes are measured anew).
//
// The grid's order is the heuristic sets' order, and within each set the weights' order: run i
// is set i / weights, weight i % weights. Its rows come in that order however the runs finish;
// its case numbers are 1, 2, ... as the lines of SweepBatchText, so that
//   tilora-solve --batch FILE --csv [--optimal-too] --max-expansions N ...
// on that text prints the same rows (the command line to give is the text's last line).
//
// Threads: RunSweep runs on the caller's thread and starts the workers; the Sweep class runs it
// on a thread of its own for a window. Each worker has a platform of its own while it runs
// (platform/Platform.h): the runs' messages are dropped, their pumps sample the memory and never
// touch the window's events. The longest runs are started first (the lowest weights, which
// search longest), so the cores stay busy to the end. Callbacks run on the workers, one at a time.
//
// Cancel: the cancel flag stops the runs under way within a few milliseconds (at their next
// progress report; a growth of a search's table finishes first), each with the outcome
// "cancelled" and its figures so far; runs that had not started are not run and have no row.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab/RunRecord.h"
#include "optimal/Optimal.h"
#include "solver/Search.h"

namespace tilora::lab {

// --- the grid

// The most weights a sweep takes.
inline constexpr std::size_t kMaxSweepWeights = 64;

struct WeightList {
  std::vector<std::int32_t> weights;  // in the order given
  std::string error;                  // "" when the list is good; the weights are then usable
  bool Ok() const { return error.empty(); }
};
// Reads a list such as "1,2,3,5,10,20,50,100": whole numbers as the weight box takes them (a
// sign, "$" or "0x" hexadecimal, blanks around each), 0 taken as 1, separated by commas. An
// empty list or item, a text that is no number, a weight given twice (0 and 1 are the same) or
// more than kMaxSweepWeights weights give an error that names the item.
WeightList ParseWeightList(std::string_view text);

// The quick choice "none / each alone / all": none, linear, lastmoves, corner, all.
std::vector<HeuristicSet> QuickHeuristicSets();
// All eight sets, none first and all last.
std::vector<HeuristicSet> AllHeuristicSets();

struct SweepPlan {
  int ncols = 4, nrows = 4;
  int targettype = 0;
  TBoardRecs layout;
  std::vector<std::int32_t> weights;
  std::vector<HeuristicSet> sets;

  std::size_t Runs() const { return weights.size() * sets.size(); }
  // The case of run i (0 <= i < Runs()).
  LabCase CaseAt(std::size_t i) const;
};
// "" when the plan can run; else what is wrong (a size that is none of the board sizes, a layout
// that is not one of its configurations, no weights or no sets, a weight twice, a set twice or
// one beyond the eight).
std::string CheckPlan(const SweepPlan& plan);

struct SweepOptions {
  // Workers: 0 for one per core this process may run on (UsableCores); never more than runs.
  int jobs = 0;
  // Each run's memory budget in whole megabytes; 0 for the default budget shared out, as
  // tilora-solve --jobs does: DefaultSearchBudget() / workers.
  std::int32_t memorymb = 0;
  // Each run's node budget (expansions); 0 for none.
  std::int64_t maxexpansions = 0;
  // Also find the board's optimal length (lab/OptimalLength.h), once, on a worker beside the
  // runs: every row then has it, and its excess.
  bool optimal = false;
  // The optimal solver's options (cache folder, database budget); its stop is the sweep's.
  optimal::Options optimaloptions;
};

// The cores this process may run on (its CPU affinity), at least 1.
int UsableCores();
// The workers a sweep of `runs` runs takes with these options.
int SweepWorkers(const SweepOptions& options, std::size_t runs);

struct SweepCallbacks {
  // Runs done of the total, after each run (and 0 of the total at the start).
  std::function<void(std::size_t done, std::size_t total)> progress;
  // A run's row as it finishes (its optimal length, when asked for and known by then).
  std::function<void(std::size_t index, const RunRecord& row)> row;
  // The board's optimal length once it is known (SweepOptions::optimal).
  std::function<void(const OptimalLength& optimal)> optimal;
  // Each run's progress reports (every 1024 expansions, and at its goal), on its worker, for a
  // live chart. Not serialised with the others: it runs inside the search.
  std::function<void(std::size_t index, const TSearch& search)> report;
};

struct SweepResult {
  std::vector<std::optional<RunRecord>> rows;  // by grid index; empty for a run that did not run
  OptimalLength optimal;
  bool cancelled = false;
  std::size_t done = 0;  // runs that ran (cancelled ones among them)
  // The rows that ran, in the grid's order.
  std::vector<RunRecord> Rows() const;
};

// Runs the sweep to its end, or until `cancel` is set. std::invalid_argument, before anything
// runs, for a plan that CheckPlan refuses.
SweepResult RunSweep(const SweepPlan& plan, const SweepOptions& options, const SweepCallbacks& callbacks = {},
                     const std::atomic<bool>* cancel = nullptr);

// A sweep on a thread of its own, for a window: started by the constructor, stopped and waited
// for by the destructor. The callbacks run on the workers (a window posts them on).
class Sweep {
 public:
  // std::invalid_argument for a plan that CheckPlan refuses.
  Sweep(SweepPlan plan, SweepOptions options, SweepCallbacks callbacks);
  ~Sweep();
  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;

  void Cancel();
  bool Finished() const;
  // Waits for the end and returns the result (the same each time).
  const SweepResult& Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The sweep as a tilora-solve --batch file: one line per run in the grid's order, then a
// comment line with the command line that repeats it (its node budget, and its memory budget
// per case: --max-memory of one job, or the --jobs that shares the default out the same way).
std::string SweepBatchText(const SweepPlan& plan, const SweepOptions& options);

}  // namespace tilora::lab
