// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve's command line and batch files read into cases, without running any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "Case.h"

namespace tilora::cli {

struct Options {
  enum class Mode { kSolve, kBatch, kBuildDatabases, kRandomLayout, kHelp, kVersion };
  Mode mode = Mode::kSolve;
  Case single;  // kSolve: the case, its layout read; kBuildDatabases: the size and goal
  bool json = false, progress = false;
  bool optimal = false;         // kSolve, kBatch: solve optimally
  std::uint64_t maxnodes = 0;   // with optimal: the node budget, 0 for none
  bool havesize = false, havegoal = false;  // --size and --goal were given
  std::string batch;            // kBatch: the file, "-" for standard input
  std::size_t memorylimit = 0;  // 0: the search's own default
  int jobs = 1;                 // kBatch: cases run at once; 0 for one per core
  int threads = -1;             // with optimal: --threads, 0 for one per core; -1 when not given
  bool strong = false;          // kBuildDatabases: the strong databases instead
  std::uint64_t trace = 0;      // kSolve, weighted: the expansions printed before the result, 0 for none
  std::int64_t maxexpansions = 0;  // the weighted search's node budget, 0 for none
  bool csv = false;             // kBatch: CSV rows instead of JSON lines
  bool optimaltoo = false;      // with csv: the optimal length of each layout too
  // kRandomLayout (the size and goal in `single`): the seed, when one was given (else one from
  // the clock), and how many layouts.
  bool haveseed = false;
  std::uint32_t seed = 0;
  int count = 1;
};

// The most layouts --random-layout prints at once.
inline constexpr int kMaxLayoutCount = 1000000;

// The most cases a batch runs at once, and the most threads one optimal search runs on.
inline constexpr int kMaxJobs = 256;
inline constexpr int kMaxThreads = 256;

// Reads the arguments that follow the program's name (argv[0] is skipped). Throws BadInput.
// An option with a value may be given once.
Options ParseArguments(int argc, const char* const* argv);
// The number of --jobs: 0 to kMaxJobs.
int ParseJobs(std::string_view text);
// The number of --threads: 0 to kMaxThreads.
int ParseThreads(std::string_view text);
// The node budget of --max-nodes: a positive whole number of at most 18 digits.
std::uint64_t ParseNodes(std::string_view text);
// The expansions of --trace: a positive whole number of at most 18 digits.
std::uint64_t ParseTrace(std::string_view text);
// The expansion budget of --max-expansions: the same form.
std::int64_t ParseExpansions(std::string_view text);
// The seed of --seed: a whole number from 0 to 4294967295 in decimal digits.
std::uint32_t ParseSeed(std::string_view text);
// The number of --count: a whole number from 1 to kMaxLayoutCount in decimal digits.
int ParseCount(std::string_view text);

// One case from a batch line: size, goal, weight, heuristics and layout separated by tabs.
Case ParseBatchLine(const std::string& line);

struct BatchCase {
  int line = 0;  // counted from 1
  Case c;
};

// Every case of a batch, all read before any runs; blank lines and lines whose first non-blank
// is '#' are skipped. Messages start with "name:LINE: ".
std::vector<BatchCase> ParseBatch(std::istream& in, const std::string& name);

// Opens the file ("-" for standard input) and reads it as ParseBatch does.
std::vector<BatchCase> ReadBatchFile(const std::string& file);

}  // namespace tilora::cli
