// SPDX-License-Identifier: GPL-3.0-or-later
// One case for tilora-solve: the board size, goal, weight, heuristics and layout, read from the
// command line or from a line of a batch file, and the run of that case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lab/RunRecord.h"
namespace tilora {
struct TTakenNode;
}

namespace tilora::cli {

// The text with each control character (a newline among them) written as an escape such as
// \n or \x00, so that a message quoting the user's input stays on one line.
std::string OneLine(std::string_view text);

// Input as a message quotes it: at most kQuoteLimit characters of it, then "..." when there is
// more, on one line.
inline constexpr std::size_t kQuoteLimit = 80;
std::string Quote(std::string_view text);

// Bad input: the message names what is wrong; the program exits with code 2. The message is
// always one line, whatever input it quotes.
class BadInput : public std::runtime_error {
 public:
  explicit BadInput(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

struct Case {
  std::string sizetext = "4X4";  // as the window names it
  int ncols = 4, nrows = 4;
  int targettype = 0;  // 0 Standard, 1 Zigzag, 2 Spiral
  std::int32_t weight = 5;
  bool linear = false, lastmoves = false, corner = false;
  std::vector<std::uint8_t> layout;
  std::string layouttext;  // as given, until the size is known
};

// A size of 2 to 10 columns by 2 to 10 rows, as "7X5" or "7x5" (the window's six among them).
void ParseSize(std::string_view text, Case& c);
// For a case given without a size: when the layout text is "(...)" with as many numbers as one
// board size has cells, the case takes that size; otherwise it keeps its own (4X4 by default),
// and ParseLayout says what is wrong. Only the count is looked at here.
void SizeFromLayout(Case& c);
void ParseGoal(std::string_view text, Case& c);
void ParseWeight(std::string_view text, Case& c);
// linear, lastmoves, corner joined by commas; "all" for the three, "none" for none.
void ParseHeuristics(std::string_view text, Case& c);
// Reads c.layouttext for the case's size into c.layout, by the window's own layout reader
// (board/LayoutText.h), so both accept the same texts.
void ParseLayout(Case& c);
// BadInput unless the case's size is one its solver takes: the weighted search's (SearchCovers),
// or with `optimal` the optimal solver's.
void CheckCovered(const Case& c, bool optimal);
// BadInput unless the optimal solver has pattern databases for the case's size.
void CheckDatabases(const Case& c);
// A positive number of megabytes.
std::size_t ParseMegabytes(std::string_view text);

// The outcome of one case.
struct Result {
  bool solved = false;
  // "solved", "already-solved", "parity", "exhausted", "node-budget"; with RunSettings::csv
  // also "memory-budget" (lab::OutcomeWord); "budget" for the optimal solver's node budget
  std::string reason;
  std::string path;
  std::vector<std::string> statslines;
  std::string json;  // one object on one line, without a newline
  lab::RunRecord record;  // the weighted search's row: no case number, no optimal length
  std::string error;      // "memory-budget": the budget's message
};

// How a case is run.
struct RunSettings {
  std::size_t memorylimit = 0;  // 0: the search's own default
  bool progress = false;        // a line on stderr at each progress report
  bool processpeak = true;      // peak_rss_bytes: the process's peak (one case) or the case's own
  bool block = true;            // make the statistics block (a batch prints none)
  bool optimal = false;         // solve optimally (Optimal.h) instead of by the weighted search
  std::uint64_t maxnodes = 0;   // optimal: the node budget, 0 for none
  std::size_t databasememory = 0;  // optimal: the databases' budget, 0 for the default one
  int threads = 1;                 // optimal: the threads a search runs on, 0 for one per core
  std::int64_t maxexpansions = 0;  // the weighted search's node budget, 0 for none
  bool csv = false;                // rows for --csv: the memory budget ends a case with a row
  bool optimaltoo = false;         // with csv: the optimal length of each layout too
  // Weighted: the first `trace` expansions are written to stdout, one JSON object a line
  // (TraceLine), as the search makes them.
  std::uint64_t trace = 0;
};

// The line --trace prints for a node the search took and expanded.
std::string TraceLine(const TTakenNode& t);

// The case as the laboratory runs it.
lab::LabCase LabCaseOf(const Case& c);

// Runs a case on a fresh board, as the laboratory does (lab/CaseRun.h). Errors from inside the
// search pass to the caller, the memory budget among them (EOutOfMemory) unless settings.csv.
// A node budget that runs out gives a line on stderr.
Result Run(const Case& c, const RunSettings& settings);

// What a case is called in a message: its size and layout, as quoted input.
std::string CaseName(const Case& c);

// The JSON text of a string.
std::string JsonText(std::string_view s);

// The keys every case's JSON object has, with a comma before each: ,"seconds":S (the case's
// wall time) and ,"peak_rss_bytes":B (the process's peak, or the case's own when
// settings.processpeak is false).
std::string JsonMeasurements(double seconds, const RunSettings& settings);

}  // namespace tilora::cli
