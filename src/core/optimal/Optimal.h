// SPDX-License-Identifier: GPL-3.0-or-later
// Optimal solving for every board size and goal pattern: an optimal solution (whose length is the
// window's moves to go) and a hint (the first move of an optimal solution).
//
// How it works. Every board of up to 25 cells is covered (IsBoardSize): the window's six sizes
// and the others of 2 to 10 columns and rows, such as 6X4, 4X6, 5X4 or 3X7. Boards of up to 9
// cells (2X2, 2X3, 4X2, 3X3...) use an exact table of every configuration's distance, built in
// memory in milliseconds. The others run IDA* over an additive pattern database made for the
// board's goal, the larger of its value and its values for the goal's symmetric views; the six
// sizes have their groups drawn for them, the others cut them from the goal (Partition.h). A
// database is built on first use, on all cores, and cached in the user's cache folder
// (DefaultCacheDir) for later runs; PrepareDatabase builds it ahead. Boards of more than 16
// cells and two-line ones of more than 12 (ExactTakesLong: 5X5, 6X4, 5X4, 3X7, 2X8...) are where
// an exact answer can take hours: there the window gives SolveOptimal a node budget (kQuickNodes)
// and shows the bound it reached unless the search ends within it, and GetHint falls back to a
// bounded search that is not optimal; SolveOptimal runs for as long as its budgets allow.
//
// Strong databases. 4X4, 5X5 and 4X3 also have a much larger, stronger database (StrongTable)
// that is built only when asked for (PrepareDatabase with Options::strong) and then used by
// every call whose memory budget it fits, as long as its file is in the cache folder; without
// it, or when its file does not check out, the calls use the default database as before.
//
// Costs, measured on a 15-core machine (make bench-optimal): the 4X3 database takes 1.5 MiB and
// 0.4 s to build, the 4X4 one 16 MiB and about 4 s, the 5X5 one 19 MiB and about 10 s; loading
// one from its file takes milliseconds. The strong ones: 4X3's 10 MB and a second; 4X4's 8-7
// 275 MiB, 5X5's 6-6-6-6 243 MiB, each about 45 s on 15 cores (10 core-minutes) and 1.3 GB while
// it is built, about a quarter of a second to load. An answer takes microseconds on 2X2, 4X2 and 3X3, at
// most a few milliseconds on 4X3, mostly milliseconds on 4X4 (up to about 2 s on the hardest),
// and about 0.15 s for a 5X5 search within kQuickNodes.
//
// Threads. Every function may be called from any thread, several at once; each call works on
// its own copy of the problem. SolveOptimal's search runs on Options::threads threads (kept
// between calls, at the priority of the thread that first needed them); the others on the
// calling thread. A database is built or loaded once per process and then shared
// read-only; a second thread asking for one that is being built waits for it (and reports the
// build's progress). The callbacks run on the calling thread. A call stops within a few
// milliseconds of `stop` being set (the search polls it every 1024 nodes, a wait for a database
// every 20 ms) and then returns Outcome::kStopped. A database build is not stopped with it: it
// runs on a thread of its own to its end, so a request cancelled because the board changed
// leaves the work done to the next one. Builds still running when the program ends are stopped.
//
// Move letters are the board's own: "L", "U", "R", "D" name the direction the blank travels,
// so a path plays with SliderCore::PlaySolution.
//
// From a window, on a worker thread (the board's own fields copied first, since the board may
// change meanwhile; a result for a board that has changed since is to be dropped):
//
//   std::atomic<bool> stop{false};                 // set by Cancel, or when the window closes
//   optimal::Options o;
//   o.stop = &stop;
//   o.progress = [&](const optimal::Progress& p) { /* post p to the window's thread */ };
//   o.note = [&](const std::string& line) { /* post the line for the memo */ };
//   const optimal::Problem pr{board.ncols, board.nrows, board.targettype, board.cells};
//   const optimal::Solution s = optimal::SolveOptimal(pr, o);  // s.path for PlaySolution,
//                                                              // s.Summary() for the memo,
//                                                              // its length for the moves to go
//   const optimal::Hint h = optimal::GetHint(pr, o);           // board.MoveTile(h.cell)
//
// Errors: a size IsBoardSize refuses, a goal code other than 0 to 2, or cells that are not a
// permutation of 0 to n-1 throw std::invalid_argument; a database that cannot be allocated
// throws std::bad_alloc. A cache folder that cannot be written is not an error: the database is
// kept in memory for the run and one line says so through Options::note.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/Rules.h"

namespace tilora::optimal {

struct Problem {
  int ncols = 4, nrows = 4;
  int targettype = 0;  // 0 Standard, 1 Zigzag, 2 Spiral (on two rows built as Zigzag, as the board does)
  TBoardRecs cells;    // the configuration, one tile number per cell, 0 for the blank
};

struct Progress {
  bool building = false;  // true: a database is being loaded or built; false: the search runs
  std::string database;   // its name, "4X4 standard 6-6-3"
  double fraction = 0;    // building: 0 to 1
  std::uint64_t nodes = 0;  // searching: nodes expanded so far
  int bound = 0;            // searching: the current bound; no solution is shorter
};

struct Options {
  const std::atomic<bool>* stop = nullptr;  // set it from any thread to stop the call
  // Nodes the search may expand; 0: no limit, except that GetHint on 5X5 then uses kQuickNodes.
  std::uint64_t maxnodes = 0;
  // Bytes the databases may take; the strongest database of the board that fits is used
  // (smaller ones make the search slower, never the answer worse). 0: the default database.
  std::size_t maxmemory = 0;
  // A database by name instead ("exact", or a partition of PartitionsFor such as "5-5-5", or the
  // strong one, "8-7", built if need be); "" chooses as above. std::invalid_argument when the
  // board has none by that name.
  std::string partition;
  // Threads SolveOptimal's search runs on: 0 for every core the process may run on, 1 for the
  // calling thread alone. The answer's length is the same with any number; the path too (the
  // first solution in one thread's order), and the node count only in the last bound's search.
  // MovesToGo and GetHint always search on one thread.
  int threads = 1;
  // PrepareDatabase: the board's strong database instead (8-7 on 4X4, 6-6-6-6 on 5X5, 8-3 on
  // 4X3), loaded from its file or built; maxmemory does not apply to it.
  bool strong = false;
  // Where database files live; unset: DefaultCacheDir(); "": no files, memory only.
  std::optional<std::string> cachedir;
  // Database progress about every 20 ms while one is built; search progress at each new bound
  // and every progressinterval seconds.
  std::function<void(const Progress&)> progress;
  double progressinterval = 0.1;
  // One line for the user, such as a cache folder that cannot be written.
  std::function<void(const std::string& line)> note;
};

// Nodes GetHint spends on 5X5 when Options::maxnodes is 0, and the window's budget for the moves
// to go there (about half a second).
inline constexpr std::uint64_t kQuickNodes = 2'000'000;

enum class Outcome {
  kSolved,         // an answer
  kAlreadySolved,  // the board is at its goal
  kParity,         // the board's parity differs from the goal's: no solution
  kBudget,         // the node budget ran out first
  kStopped,        // the stop flag was set
};
// "solved", "already-solved", "parity", "budget", "stopped".
const char* OutcomeName(Outcome o);

// A count with a comma between each group of three digits: "1,234,567".
std::string GroupDigits(std::uint64_t n);

struct Solution {
  Outcome outcome = Outcome::kStopped;
  std::string path;      // kSolved: the moves; empty otherwise
  bool optimal = false;  // true when no shorter solution exists (kSolved, kAlreadySolved)
  int lowerbound = 0;    // no solution has fewer moves
  std::uint64_t nodes = 0;
  double seconds = 0;          // the search, without getting the database
  double databaseseconds = 0;  // loading or building the database, 0 when it was in memory
  std::string database;        // the heuristic used: "3X3 standard exact", "4X4 standard 6-6-3"
  // One line for the user: "Optimal: 52 moves, 1,234,567 nodes, 0.81 s" (search time).
  std::string Summary() const;
};
Solution SolveOptimal(const Problem& problem, const Options& options = {});

struct Hint {
  Outcome outcome = Outcome::kStopped;
  char move = 0;         // kSolved: 'L', 'U', 'R' or 'D'
  int cell = -1;         // kSolved: the cell whose tile slides into the blank (for MoveTile)
  bool optimal = false;  // true: the first move of an optimal solution; false on 5X5 when it
                         // comes from a bounded search that is not optimal
  std::uint64_t nodes = 0;
  double seconds = 0;
};
Hint GetHint(const Problem& problem, const Options& options = {});

struct DatabaseReport {
  std::string database;  // "4X4 standard 6-6-3" (or "... exact")
  std::size_t bytes = 0;
  // kNone: Options::strong on a board that has no strong database.
  enum class How { kExact, kInMemory, kLoaded, kBuilt, kStopped, kNone } how = How::kStopped;
  std::string file;  // the cache file read or written; "" when none
  double seconds = 0;
  bool unsaved = false;  // kBuilt for a cache file that could not be written (a note says why)
};
// Gets the database a board and goal would use (as chosen by options) ready: loads it from the
// cache folder or builds and saves it.
DatabaseReport PrepareDatabase(int ncols, int nrows, int targettype, const Options& options = {});

// The strong database of a board and goal, and what building it costs.
struct StrongTable {
  bool exists = false;      // the board has one (4X3, 4X4, 5X5)
  std::string database;     // "4X4 standard 8-7"
  std::size_t bytes = 0;    // in memory, and about the same on disk
  std::size_t buildbytes = 0;  // the most memory its build takes, the tables included
  double buildseconds = 0;  // about how long the build takes on the cores this process may use
  bool ready = false;       // in memory, or its file is in the cache folder (options.cachedir)
};
StrongTable StrongTableFor(int ncols, int nrows, int targettype, const Options& options = {});

}  // namespace tilora::optimal
