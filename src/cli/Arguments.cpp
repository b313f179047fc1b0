// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arguments.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/Platform.h"
#include "platform/TextFields.h"

namespace tilora::cli {

namespace {

// Longer than any sensible case; bounds the memory a file without line ends (such as
// /dev/zero) can take.
constexpr std::size_t kMaxLine = 65536;

// Reads one line without its '\n'; false at the end of the input. A line longer than kMaxLine
// stops the reading with a message.
bool ReadLine(std::istream& in, std::string& line, const std::string& name, int lineno) {
  // `any` tells an empty line from the end of the input: a lone '\n' gives an empty line and true,
  // while input that ends right after a '\n' gives false. A last line without '\n' still comes
  // back with true, and the next call returns false.
  line.clear();
  bool any = false;
  for (;;) {
    const std::istream::int_type ch = in.get();  // a read error sets badbit and ends the line
    if (ch == std::istream::traits_type::eof()) return any;
    any = true;
    if (ch == '\n') return true;
    // Tested before the append, so 65536 characters pass and the next one throws. A '\r' counts
    // too, since ParseBatch strips it only later.
    if (line.size() == kMaxLine)
      throw BadInput(Quote(name) + ":" + std::to_string(lineno) + ": line longer than " + std::to_string(kMaxLine) +
                     " characters");
    line += static_cast<char>(ch);
  }
}

}  // namespace

// Works in two passes: the loop reads values and notes which options came, then the checks below
// compare them, so options may stand in any order. The modes are settled in turn, each returning:
// random layout, building databases, batch, and last a single case, which leaves `o.mode` as
// Options sets it. Bad input throws BadInput.
Options ParseArguments(int argc, const char* const* argv) {
  Options o;
  Case& c = o.single;
  // `single` marks options that describe one case, which --batch refuses; --size, --goal,
  // --weight, --heuristics and --json set it.
  bool havelayout = false, single = false, batch = false, jobs = false;
  bool weighted = false, build = false, nodes = false;  // --weight or --heuristics; --build-databases; --max-nodes
  bool threads = false, memory = false;                 // --threads; --max-memory
  bool expansions = false, trace = false;               // --max-expansions; --trace
  bool random = false, counted = false;                 // --random-layout; --count
  // Filled by `value` alone, so a plain switch such as --json may be repeated without an error.
  std::vector<std::string> given;  // the options with a value seen so far
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Call this once per option: it moves `i` on to the value, and the loop's ++i then steps past
    // it. The next argument is taken whatever it looks like, so "--seed --count" hands "--count"
    // to ParseSeed, which rejects it.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw BadInput("option " + a + " needs a value");
      // A second value would silently replace the first.
      for (const std::string& g : given)
        if (g == a) throw BadInput("option " + a + " given more than once");
      given.push_back(a);
      return argv[++i];
    };
    // Returns at once, so later arguments are not looked at and no combination is checked; a bad
    // argument before it still throws first.
    if (a == "--help" || a == "-h") {
      o.mode = Options::Mode::kHelp;
      return o;
    }
    if (a == "--version") {
      o.mode = Options::Mode::kVersion;
      return o;
    }
    // The commas keep parsing and flag setting in one statement under each `if`, with the flags
    // set only after the value has parsed.
    if (a == "--size") ParseSize(value(), c), single = o.havesize = true;
    else if (a == "--goal") ParseGoal(value(), c), single = o.havegoal = true;
    else if (a == "--weight") ParseWeight(value(), c), single = weighted = true;
    else if (a == "--heuristics") ParseHeuristics(value(), c), single = weighted = true;
    else if (a == "--optimal") o.optimal = true;
    else if (a == "--max-nodes") o.maxnodes = ParseNodes(value()), nodes = true;
    else if (a == "--build-databases") build = true;
    else if (a == "--json") o.json = true, single = true;
    else if (a == "--progress") o.progress = true;
    else if (a == "--max-memory") o.memorylimit = ParseMegabytes(value()), memory = true;
    else if (a == "--threads") o.threads = ParseThreads(value()), threads = true;
    else if (a == "--strong") o.strong = true;
    else if (a == "--batch") o.batch = value(), batch = true;
    else if (a == "--jobs") o.jobs = ParseJobs(value()), jobs = true;
    else if (a == "--trace") o.trace = ParseTrace(value()), trace = true;
    else if (a == "--max-expansions") o.maxexpansions = ParseExpansions(value()), expansions = true;
    else if (a == "--csv") o.csv = true;
    else if (a == "--optimal-too") o.optimaltoo = true;
    else if (a == "--random-layout") random = true;
    else if (a == "--seed") o.seed = ParseSeed(value()), o.haveseed = true;
    else if (a == "--count") o.count = ParseCount(value()), counted = true;
    // A layout never starts with '-': anything else so written is an option we do not know.
    else if (a.size() > 1 && a[0] == '-') throw BadInput("unknown option '" + Quote(a) + "' (see --help)");
    else if (havelayout) throw BadInput("more than one LAYOUT given ('" + Quote(c.layouttext) + "' and '" + Quote(a) + "')");
    else c.layouttext = a, havelayout = true;
  }
  // `single` cannot serve in this test, because --size and --goal set it and are allowed here;
  // `weighted` and `o.json` stand in for the rest.
  if (random) {
    if (havelayout || batch || jobs || weighted || nodes || build || o.optimal || o.json || o.progress || memory ||
        threads || o.strong || expansions || o.csv || o.optimaltoo || trace)
      throw BadInput("--random-layout takes only --size, --goal, --seed and --count");
    o.mode = Options::Mode::kRandomLayout;
    return o;
  }
  if (o.haveseed || counted) throw BadInput("--seed and --count are for --random-layout");
  if (build) {
    if (havelayout || batch || jobs || weighted || nodes || o.optimal || o.json || threads || expansions || o.csv ||
        o.optimaltoo || trace)
      throw BadInput("--build-databases takes only --size, --goal, --max-memory and --progress (or --strong)");
    if (o.strong && memory)
      throw BadInput("--strong builds the strong databases whatever their size: no --max-memory with it");
    // Only a size the user gave is checked.
    if (o.havesize) CheckDatabases(c);
    o.mode = Options::Mode::kBuildDatabases;
    return o;
  }
  if (o.strong) throw BadInput("--strong is for --build-databases");
  if (threads && !o.optimal) throw BadInput("--threads is for --optimal: the weighted search runs on one thread");
  if (o.optimal && weighted) throw BadInput("--weight and --heuristics are for the weighted search, not --optimal");
  // The flags, not the values, are tested from here on, so giving an option its default value is
  // refused as well.
  if (nodes && !o.optimal) throw BadInput("--max-nodes is for --optimal");
  if (trace && o.optimal) throw BadInput("--trace is for the weighted search, not --optimal");
  if (trace && batch) throw BadInput("--trace is for a single case, not --batch");
  if (expansions && o.optimal)
    throw BadInput("--max-expansions is for the weighted search, not --optimal (its budget is --max-nodes)");
  if (o.optimaltoo && !o.csv) throw BadInput("--optimal-too is for --batch FILE --csv");
  // Also catches --optimal-too with --csv but no --batch, which the check above lets through.
  if (o.csv && (o.optimal || !batch))
    throw BadInput("--csv is for the weighted search's --batch (a single case prints its block or --json)");
  // The file is not opened here; `o.batch` only carries its name.
  if (batch) {
    if (single || havelayout) throw BadInput("--batch takes its cases from the file: no LAYOUT, --size, --goal, --weight, --heuristics or --json");
    o.mode = Options::Mode::kBatch;
    return o;
  }
  if (jobs) throw BadInput("--jobs is for --batch: a single case runs on one thread");
  if (!havelayout) throw BadInput("no LAYOUT given (see --help)");
  // A given size is the one the layout must have; without one, the layout's count says it.
  if (!o.havesize) SizeFromLayout(c);
  // The layout text was merely stored in the loop, since --size may follow it on the command line.
  // It is parsed last, once the size is settled.
  CheckCovered(c, o.optimal);
  ParseLayout(c);
  return o;
}

int ParseJobs(std::string_view text) {
  std::int32_t n = 0;
  if (!TryStrToInt(text, n) || n < 0 || n > kMaxJobs)
    throw BadInput("bad number of jobs '" + Quote(text) + "' (0 for one per core, or 1 to " + std::to_string(kMaxJobs) + ")");
  return n;
}

int ParseThreads(std::string_view text) {
  std::int32_t n = 0;
  if (!TryStrToInt(text, n) || n < 0 || n > kMaxThreads)
    throw BadInput("bad number of threads '" + Quote(text) + "' (0 for one per core, or 1 to " + std::to_string(kMaxThreads) + ")");
  return n;
}

namespace {

// A positive whole number of at most 18 digits; 0 for anything else.
std::uint64_t PositiveCount(std::string_view text) {
  // Eighteen digits stay below 2^63, so neither this sum nor the cast in ParseExpansions can
  // overflow.
  std::uint64_t n = 0;
  bool digits = !text.empty() && text.size() <= 18;
  for (const char ch : text) {
    // Once false, `digits` stays false and `n` stops growing: "12a4" leaves 12 in `n` but returns
    // 0.
    digits = digits && ch >= '0' && ch <= '9';
    if (digits) n = n * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return digits ? n : 0;
}

}  // namespace

std::uint64_t ParseNodes(std::string_view text) {
  const std::uint64_t n = PositiveCount(text);
  // Covers both malformed text and a written zero, as PositiveCount returns 0 for either.
  if (n == 0) throw BadInput("bad node budget '" + Quote(text) + "' (a positive whole number)");
  return n;
}

std::uint64_t ParseTrace(std::string_view text) {
  const std::uint64_t n = PositiveCount(text);
  if (n == 0) throw BadInput("bad number of expansions to trace '" + Quote(text) + "' (a positive whole number)");
  return n;
}

std::int64_t ParseExpansions(std::string_view text) {
  const std::uint64_t n = PositiveCount(text);
  if (n == 0) throw BadInput("bad expansion budget '" + Quote(text) + "' (a positive whole number)");
  return static_cast<std::int64_t>(n);
}

namespace {

// A whole number of at most `digits` decimal digits, or -1.
std::int64_t Decimal(std::string_view text, std::size_t digits) {
  // The length limit keeps `n` from overflowing. Leading zeros count: with 7 digits, "0000005"
  // gives 5 but "00000005" gives -1.
  if (text.empty() || text.size() > digits) return -1;
  std::int64_t n = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
  }
  return n;
}

}  // namespace

std::uint32_t ParseSeed(std::string_view text) {
  // Failure is -1 here because 0 is a valid seed. Ten digits can exceed 32 bits, so the range is
  // tested before the cast: 4294967296 is refused.
  const std::int64_t n = Decimal(text, 10);
  if (n < 0 || n > 4294967295LL) throw BadInput("bad seed '" + Quote(text) + "' (a whole number from 0 to 4294967295)");
  return static_cast<std::uint32_t>(n);
}

int ParseCount(std::string_view text) {
  const std::int64_t n = Decimal(text, 7);
  if (n < 1 || n > kMaxLayoutCount)
    throw BadInput("bad count '" + Quote(text) + "' (a whole number from 1 to " + std::to_string(kMaxLayoutCount) + ")");
  return static_cast<int>(n);
}

Case ParseBatchLine(const std::string& line) {
  const std::vector<std::string_view> f = SplitFields(line, '\t');
  if (f.size() != 5) throw BadInput(std::to_string(f.size()) + " fields, need 5: size, goal, weight, heuristics, layout");
  Case c;
  ParseSize(f[0], c);
  ParseGoal(f[1], c);
  ParseWeight(f[2], c);
  ParseHeuristics(f[3], c);
  // Copied into the case, because ParseBatch reuses `line` for the next one. ParseLayout follows
  // once size and goal are set.
  c.layouttext = std::string(f[4]);
  ParseLayout(c);
  return c;
}

std::vector<BatchCase> ParseBatch(std::istream& in, const std::string& name) {
  std::vector<BatchCase> cases;
  std::string line;
  int lineno = 0;
  // `lineno` rises only after a successful read, so ReadLine gets the number of the line it is
  // about to read. It stays outside the `try`, as its message already names file and line.
  while (ReadLine(in, line, name, lineno + 1)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      cases.push_back({lineno, ParseBatchLine(line)});
    } catch (const BadInput& e) {
      throw BadInput(Quote(name) + ":" + std::to_string(lineno) + ": " + e.what());
    }
  }
  // ReadLine returns false for a read error as for the end, so only this test tells them apart.
  // Input without cases gives an empty vector, not an error.
  if (in.bad()) throw BadInput("cannot read batch file '" + Quote(name) + "'");  // a directory, for one
  return cases;
}

std::vector<BatchCase> ReadBatchFile(const std::string& file) {
  if (file == "-") {
    std::vector<BatchCase> cases = ParseBatch(std::cin, file);
    // std::cin reads through stdio, which keeps its read errors to itself.
    if (std::ferror(stdin)) throw BadInput("cannot read batch file '-' (standard input)");
    return cases;
  }
  std::ifstream in(file);
  // Catches a file that cannot be opened; errors while reading are left to ParseBatch.
  if (!in) throw BadInput("cannot read batch file '" + Quote(file) + "'");
  return ParseBatch(in, file);
}

}  // namespace tilora::cli
