// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve's optimal cases (--optimal, alone or with --batch) and the prebuilding of the
// pattern databases (--build-databases), and Ctrl-C for both.
#pragma once

#include <atomic>
#include <string>

#include "Case.h"

namespace tilora::cli {

// The exit code of a run that Ctrl-C stopped.
inline constexpr int kInterruptedCode = 130;

// From here on SIGINT stops whatever optimal search or database build runs (it sets
// Interrupted() and StopRequested()); a second SIGINT ends the program at once.
void CatchInterrupt();
std::atomic<bool>& Interrupted();

// Solves a case optimally (its weight and heuristics play no part). Reasons: "solved",
// "already-solved", "parity", "budget" (the node budget ran out). Throws EStopped when Ctrl-C
// stopped it; other errors pass to the caller.
Result RunOptimal(const Case& c, const RunSettings& settings);

// The optimal length of the case's board for --optimal-too: exact, but on the boards where that
// can take long (optimal::ExactTakesLong) within optimal::kQuickNodes (a bound when that runs
// out), with the databases' memory budget of settings. Throws EStopped when Ctrl-C stopped it; other errors pass to the caller.
lab::OptimalLength OptimalToo(const Case& c, const RunSettings& settings);

// The exit code of a case's result: 0 solved, 1 parity (or no solution), 2 a budget ran out
// (the optimal solver's, the weighted search's node budget, or with --csv its memory budget).
int ExitCode(const Result& r);

struct BuildRequest {
  bool havesize = false, havegoal = false;  // without them: every size, every goal
  Case board;                               // the size and goal asked for
  std::size_t memorylimit = 0;              // the database budget, 0 for the default database
  bool progress = false;
  bool strong = false;  // the strong databases (boards without one are left out)
};

// Builds, or loads and checks, the database of each board and goal asked for, with a line per
// database on stdout. Returns 0; 2 when a database was built that could not be saved (a line
// on stderr says why; the others are still built and reported); kInterruptedCode when Ctrl-C
// stopped it.
int BuildDatabases(const BuildRequest& request);

}  // namespace tilora::cli
