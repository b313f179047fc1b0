// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/CaseRun.h"

#include <chrono>
#include <stdexcept>

#include "board/Rules.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/SolveCase.h"
#include "solver/StatsText.h"

namespace tilora::lab {

namespace {

Outcome OutcomeOf(TSearchStatus s) {
  switch (s) {
    case TSearchStatus::kSolved: return Outcome::kSolved;
    case TSearchStatus::kCancelled: return Outcome::kCancelled;
    case TSearchStatus::kNodeBudget: return Outcome::kNodeBudget;
    case TSearchStatus::kExhausted:
    case TSearchStatus::kRunning: break;  // a search that stopped on its consistency check
  }
  return Outcome::kExhausted;
}

}  // namespace

CaseRun RunCase(const LabCase& c, const RunOptions& options) {
  if (!SearchCovers(c.ncols, c.nrows))
    throw std::invalid_argument("the weighted search does not take a board of " + BoardSizeName(c.ncols, c.nrows));
  SliderCore board(TemplatePanel{}, c.ncols, c.nrows);
  board.targettype = c.targettype;
  board.ResetToTarget();
  if (!board.SetLayout(c.layout)) throw std::invalid_argument("the layout is not one of the board's configurations");
  board.SetHeuristics((c.heuristics & kLinear) != 0, (c.heuristics & kLastMoves) != 0, (c.heuristics & kCorner) != 0);
  board.memorylimit = options.memorylimit;
  board.maxexpansions = options.maxexpansions;
  board.BeginFast();  // the solution is played on the board without the slide's pauses

  const std::atomic<bool>* cancel = options.cancel;
  const TSearchProgress& progress = options.progress;
  const TSearchProgress report = [&board, cancel, &progress](const TSearch& search) {
    // The goal's report comes while the search still holds its memory.
    const bool running = search.Status() == TSearchStatus::kRunning;
    if (!running) SampleThreadPeak();
    if (progress) progress(search);
    if (running && cancel && cancel->load(std::memory_order_relaxed)) board.Tag = 1;  // seen at the next iteration
  };

  CaseRun run;
  ResetThreadPeak();
  const auto t0 = std::chrono::steady_clock::now();
  // The window's checks: parity, an already solved board, then the search.
  if (RefuseOnParity(board)) {
    run.outcome = Outcome::kParity;
  } else {
    PrepareSolve(board, c.weight);
    if (cancel && cancel->load()) board.Tag = 1;  // the search then ends before its first iteration
    if (RefuseSolved(board)) {
      run.outcome = Outcome::kAlreadySolved;
    } else {
      try {
        const TSearchResult found = SearchToGoal(board, report, options.drive);
        run.outcome = OutcomeOf(found.status);
        if (found.Solved()) {
          // The search's own letters; played on the board they give the tiles moved.
          run.path = found.path;
          board.PlaySolution(found.path);
        }
      } catch (const EOutOfMemory& e) {
        run.outcome = Outcome::kMemoryBudget;
        run.error = e.what();
      }
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  run.figures = board.stats;
  // The block's memory figure reads malloc's statistics, which is for one thread at a time.
  if (options.block && run.outcome != Outcome::kParity)
    run.statslines = StatsLines(board, BoardSizeName(c.ncols, c.nrows), HeuristicNames(board), HeapBytes());
  SampleThreadPeak();
  run.peakrss = ThreadPeak();
  return run;
}

RunRecord RecordOf(const LabCase& c, const CaseRun& run) {
  RunRecord r;
  r.c = c;
  r.outcome = run.outcome;
  r.moves = run.figures.solutionlength;
  r.loops = run.figures.loops;
  r.maxactive = run.figures.maxactive;
  r.maxchecked = run.figures.maxchecked;
  r.maxdepth = run.figures.maxdepth;
  r.seconds = run.seconds;
  r.peakrss = run.peakrss;
  return r;
}

}  // namespace tilora::lab
