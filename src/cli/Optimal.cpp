// SPDX-License-Identifier: GPL-3.0-or-later
#include "Optimal.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Console.h"
#include "Output.h"
#include "board/SliderCore.h"
#include "lab/OptimalLength.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"
#include "platform/Platform.h"
#include "solver/SolveCase.h"

namespace tilora::cli {

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
  // Lock-free atomics only: nothing else may run in a signal handler.
  g_interrupted.store(true, std::memory_order_relaxed);
  StopRequested().store(true, std::memory_order_relaxed);
}

std::string Percent(double fraction) { return std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%"; }

// The optimal solver's options for a run from the command line: the user's cache folder,
// Ctrl-C, the budgets, notes and progress as lines of the case.
optimal::Options OptionsFor(const RunSettings& settings) {
  optimal::Options o;
  o.stop = &StopRequested();
  o.maxnodes = settings.maxnodes;
  o.maxmemory = settings.databasememory;
  o.threads = settings.threads;
  o.note = [](const std::string& line) { ErrorLine(line); };
  o.progressinterval = 0.5;
  if (settings.progress) {
    struct Shown {
      std::chrono::steady_clock::time_point at;
      std::string line;
    };
    auto shown = std::make_shared<Shown>();
    o.progress = [shown](const optimal::Progress& p) {
      if (p.building) {
        // At most two lines a second and the last one, never the same line twice.
        const auto now = std::chrono::steady_clock::now();
        if (p.fraction < 1 && now - shown->at < std::chrono::milliseconds(500)) return;
        const std::string line = "progress: building the " + p.database + " pattern database, " + Percent(p.fraction);
        if (line == shown->line) return;
        shown->at = now;
        shown->line = line;
        ErrorLine(line);
      } else {
        ErrorLine("progress: nodes " + std::to_string(p.nodes) + ", bound " + std::to_string(p.bound));
      }
    };
  }
  return o;
}

}  // namespace

std::atomic<bool>& Interrupted() { return g_interrupted; }

void CatchInterrupt() {
  struct sigaction sa{};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  // A second Ctrl-C is the system's own (the program ends); reads carry on where they were.
  sa.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

Result RunOptimal(const Case& c, const RunSettings& settings) {
  ResetCasePeak();
  const auto t0 = std::chrono::steady_clock::now();
  const optimal::Problem problem{c.ncols, c.nrows, c.targettype, c.layout};
  const optimal::Solution s = optimal::SolveOptimal(problem, OptionsFor(settings));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (s.outcome == optimal::Outcome::kStopped) throw EStopped();

  Result r;
  r.reason = optimal::OutcomeName(s.outcome);
  r.solved = s.outcome == optimal::Outcome::kSolved || s.outcome == optimal::Outcome::kAlreadySolved;
  r.path = s.path;
  // The window's messages for the two cases it refuses or has nothing to do for.
  if (s.outcome == optimal::Outcome::kParity) ShowMessage(kParityRefusal);
  if (s.outcome == optimal::Outcome::kAlreadySolved) ShowMessage(kSolvedRefusal);
  if (s.outcome == optimal::Outcome::kBudget)
    ErrorLine("tilora-solve: the node budget ran out after " + optimal::GroupDigits(s.nodes) +
              " nodes; no solution has fewer than " + std::to_string(s.lowerbound) + " moves");
  if (r.solved) r.statslines = {s.Summary()};
  SampleRss();

  const optimal::Puzzle& p = optimal::PuzzleFor(c.ncols, c.nrows, c.targettype);
  std::string& j = r.json;
  j = "{\"solved\":" + std::string(r.solved ? "true" : "false");
  j += ",\"reason\":" + JsonText(r.reason);
  j += ",\"path\":" + JsonText(r.path);
  j += ",\"solutionlength\":" + std::to_string(r.path.size());
  j += ",\"optimal\":" + std::string(s.optimal ? "true" : "false");
  j += ",\"nodes\":" + std::to_string(s.nodes);
  j += JsonMeasurements(seconds, settings);
  j += ",\"starttext\":" + JsonText(SliderCore::CellsToText(c.layout));
  j += ",\"targettext\":" + JsonText(SliderCore::CellsToText(p.goal));
  j += "}";
  return r;
}

lab::OptimalLength OptimalToo(const Case& c, const RunSettings& settings) {
  optimal::Options o = OptionsFor(settings);
  o.maxnodes = 0;  // exact, but within the quick budget where optimal::ExactTakesLong
  const lab::OptimalLength length = lab::FindOptimalLength(LabCaseOf(c), o);
  if (StopRequested().load()) throw EStopped();
  return length;
}

int ExitCode(const Result& r) {
  if (r.solved) return 0;
  return r.reason == "budget" || r.reason == "node-budget" || r.reason == "memory-budget" ? 2 : 1;
}

int BuildDatabases(const BuildRequest& request) {
  RunSettings settings;
  settings.databasememory = request.memorylimit;
  settings.progress = request.progress;
  optimal::Options o = OptionsFor(settings);
  o.strong = request.strong;
  bool unsaved = false;  // a database was built that could not be saved: the run has failed
  if (request.strong && request.havesize &&
      !optimal::StrongTableFor(request.board.ncols, request.board.nrows, request.havegoal ? request.board.targettype : 0).exists)
    throw BadInput("no strong database for " + request.board.sizetext + ": 4X3, 4X4 and 5X5 have one");
  // The size given, or the window's six.
  std::vector<TBoardDims> sizes;
  if (request.havesize) sizes.push_back({request.board.ncols, request.board.nrows});
  else
    for (const TBoardSize& size : kBoardSizes) sizes.push_back({size.cols, size.rows});
  for (const TBoardDims& size : sizes) {
    for (int goal = 0; goal < 3; ++goal) {
      if (request.havegoal ? goal != request.board.targettype : size.rows < 3 && goal == 2) continue;
      const optimal::DatabaseReport r = optimal::PrepareDatabase(size.cols, size.rows, goal, o);
      if (r.how == optimal::DatabaseReport::How::kStopped) return kInterruptedCode;
      if (r.how == optimal::DatabaseReport::How::kNone) continue;  // no strong database for this board
      unsaved = unsaved || r.unsaved;
      char secs[32];
      std::snprintf(secs, sizeof secs, "%.2f", r.seconds);
      std::string line = r.database + ": " + optimal::GroupDigits(r.bytes) + " bytes, ";
      switch (r.how) {
        case optimal::DatabaseReport::How::kExact: line += "made in memory in " + std::string(secs) + " s (it takes no file)"; break;
        case optimal::DatabaseReport::How::kLoaded: line += "loaded from " + r.file + " in " + secs + " s"; break;
        case optimal::DatabaseReport::How::kBuilt:
          line += "built in " + std::string(secs) + " s, " + (r.file.empty() ? "kept in memory only" : "saved as " + r.file);
          break;
        case optimal::DatabaseReport::How::kInMemory: line += "ready"; break;
        case optimal::DatabaseReport::How::kStopped:
        case optimal::DatabaseReport::How::kNone: break;
      }
      WriteOut(line + "\n");
    }
  }
  return unsaved ? 2 : 0;
}

}  // namespace tilora::cli
