// SPDX-License-Identifier: GPL-3.0-or-later
// One row of the laboratory: a case (board size, goal, layout, weight, heuristics), how its run
// ended and its figures. The run log keeps rows, a sweep makes them, the exports write them, and
// tilora-solve --csv prints them; every one of them uses the columns and the words below.
//
// Columns, in this order (the CSV header's names):
//   case size goal weight heuristics layout outcome moves optimal excess_percent loops maxactive
//   maxchecked maxdepth seconds peak_rss_bytes
// Text of each (what a CSV field holds before quoting; "" is an empty field):
//   case            the case's number: a batch file's line, or a sweep's line in its batch text;
//                   "" for a run that has none (0)
//   size, goal      "4X4", "standard" / "zigzag" / "spiral"
//   weight          the weight searched with; "" for the optimal solver
//   heuristics      "none", "all", or the switched-on ones of linear, lastmoves, corner joined by
//                   "," in that order; "optimal" for the optimal solver
//   layout          the start, as "(1,2,...,0)"
//   outcome         OutcomeWord
//   moves           the length of the solution found (0 for a board already solved); "" when
//                   none was found
//   optimal         OptimalText: "57", ">=52" for a lower bound, "" when unknown
//   excess_percent  ExcessText: how much longer than optimal the solution is, in per cent with
//                   two decimals, "<=" before it when the optimal length is only a bound
//   loops           nodes expanded (for the optimal solver: its nodes)
//   maxactive, maxchecked, maxdepth   the search's figures; "" for the optimal solver
//   seconds         the run's wall time, six decimals
//   peak_rss_bytes  the largest resident size of the process seen while the run ran
// A run that stopped on an error (outcome "error") has only its case columns and its outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"

namespace tilora::lab {

// How a run ended. The first four are tilora-solve's JSON reasons.
enum class Outcome {
  kSolved,
  kAlreadySolved,
  kParity,        // refused: the parities differ
  kExhausted,     // the open list ran empty
  kNodeBudget,    // the expansions (or the optimal solver's nodes) ran out
  kMemoryBudget,  // the search needed more memory than its budget
  kCancelled,
  kError,         // stopped by an error other than its budgets (the system's memory, say)
};
inline constexpr Outcome kOutcomes[] = {Outcome::kSolved,     Outcome::kAlreadySolved, Outcome::kParity,
                                        Outcome::kExhausted,  Outcome::kNodeBudget,    Outcome::kMemoryBudget,
                                        Outcome::kCancelled,  Outcome::kError};
// "solved", "already-solved", "parity", "exhausted", "node-budget", "memory-budget",
// "cancelled", "error".
const char* OutcomeWord(Outcome o);
// The outcome of one of those words, exactly as written; nullopt for any other text.
std::optional<Outcome> OutcomeOfWord(std::string_view word);
// Solved, or already solved.
bool Found(Outcome o);

// A set of the extra heuristics: any of the eight combinations.
using HeuristicSet = unsigned;
inline constexpr HeuristicSet kLinear = 1, kLastMoves = 2, kCorner = 4, kAllHeuristics = 7;
// The word tilora-solve's --heuristics takes for it: "none", "linear", "linear,corner", "all".
std::string HeuristicSetWord(HeuristicSet set);
// The set of a word HeuristicSetWord writes, exactly as it writes it; nullopt otherwise.
std::optional<HeuristicSet> HeuristicSetOfWord(std::string_view word);

// "standard", "zigzag", "spiral" by targettype (0 to 2).
const char* GoalWord(int targettype);
// The targettype of one of those words, exactly as written, or -1.
int GoalOfWord(std::string_view word);

// One case as a batch line gives it.
struct LabCase {
  int ncols = 4, nrows = 4;
  int targettype = 0;
  std::int32_t weight = 5;
  HeuristicSet heuristics = 0;
  TBoardRecs layout;  // a permutation of 0 to ncols * nrows - 1, 0 for the blank
  friend bool operator==(const LabCase&, const LabCase&) = default;
};
// "4X4"; "" for a size that is none of the board sizes.
std::string SizeText(const LabCase& c);
// The batch line of the case, tilora-solve's form: size, goal, weight, heuristics and layout
// separated by tabs, without a line end.
std::string BatchLine(const LabCase& c);

// The optimal length of a board: unknown, exact, or a lower bound (a search within a node
// budget, on 5X5, that ran out before it ended).
struct OptimalLength {
  enum class Kind { kUnknown, kExact, kBound };
  Kind kind = Kind::kUnknown;
  std::int32_t moves = 0;
  bool Known() const { return kind != Kind::kUnknown; }
  friend bool operator==(const OptimalLength&, const OptimalLength&) = default;
};
// "57", ">=52", "".
std::string OptimalText(const OptimalLength& o);
// The length of one of those texts; nullopt for anything else.
std::optional<OptimalLength> OptimalOfText(std::string_view text);

// Which solver a run used.
enum class Solver { kWeighted, kOptimal };

struct RunRecord {
  std::int32_t caseno = 0;  // 0: none
  Solver solver = Solver::kWeighted;
  LabCase c;                // the weight and heuristics mean nothing for the optimal solver
  Outcome outcome = Outcome::kSolved;
  std::int32_t moves = 0;   // read only when Found(outcome)
  OptimalLength optimal;
  std::int64_t loops = 0;
  std::int32_t maxactive = 0, maxchecked = 0, maxdepth = 0;
  double seconds = 0;
  std::uint64_t peakrss = 0;
  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

// The excess over the optimal length in per cent, two decimals, rounded half up: "7.02"; with
// "<=" before it when the optimal length is a bound (the true excess is at most that). "" when
// the run found no solution or the optimal length is unknown or 0.
std::string ExcessText(const RunRecord& r);

// --- columns

enum class Column {
  kCase, kSize, kGoal, kWeight, kHeuristics, kLayout, kOutcome, kMoves, kOptimal, kExcess,
  kLoops, kMaxActive, kMaxChecked, kMaxDepth, kSeconds, kPeakRss,
};
inline constexpr int kColumns = 16;
// The CSV header's name of a column: "case", ..., "peak_rss_bytes".
const char* ColumnName(Column c);
Column ColumnAt(int index);  // 0 to kColumns - 1

// A column's value as text, as the CSV field holds it before quoting ("" when empty).
std::string ColumnText(const RunRecord& r, Column c);

// A column's value typed, for sorting and for exports that keep numbers as numbers: empty, a
// number (an optimal bound and an excess from one count as their numbers) or a text.
struct Cell {
  enum class Kind { kEmpty, kNumber, kText };
  Kind kind = Kind::kEmpty;
  double number = 0;
  std::string text;
};
Cell ColumnCell(const RunRecord& r, Column c);
// Ordering for a table: numbers by value, texts by their bytes, and empty cells after all others
// in either direction. Negative when a comes first.
int CompareCells(const Cell& a, const Cell& b);
// Sorts rows by a column, keeping the order of rows whose cells are equal; empty cells last.
void SortRecords(std::vector<RunRecord>& rows, Column c, bool ascending);

}  // namespace tilora::lab
