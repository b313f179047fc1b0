// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "board/SliderCore.h"

namespace tilora::lab {

namespace {

// Puts the values of a run into words, column texts and typed cells, and reads the words and
// optimal lengths back. ColumnText gives a column's text, with an empty text for no value;
// ColumnCell builds its cell from that same text, and SortRecords orders rows by those cells
// through CompareCells. The tables are indexed by enum value, targettype or bit number, so their
// order has to stay in step with the declarations in the header.
constexpr const char* kOutcomeWords[] = {"solved",      "already-solved", "parity",    "exhausted",
                                         "node-budget", "memory-budget",  "cancelled", "error"};
constexpr const char* kHeuristicWords[] = {"linear", "lastmoves", "corner"};
constexpr const char* kGoalWords[] = {"standard", "zigzag", "spiral"};
constexpr const char* kColumnNames[kColumns] = {
    "case",  "size",      "goal",       "weight",   "heuristics", "layout",  "outcome",       "moves",
    "optimal", "excess_percent", "loops", "maxactive", "maxchecked", "maxdepth", "seconds", "peak_rss_bytes"};

// At most nine digits are taken, so the largest value is 999999999 and the sum cannot overflow 32
// bits. Signs and blanks are refused, leading zeros are not. v is written only on success.
bool ParseWhole(std::string_view t, std::int32_t& v) {
  if (t.empty() || t.size() > 9) return false;
  std::int32_t n = 0;
  for (const char ch : t) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  v = n;
  return true;
}

}  // namespace

const char* OutcomeWord(Outcome o) { return kOutcomeWords[static_cast<int>(o)]; }

std::optional<Outcome> OutcomeOfWord(std::string_view word) {
  for (const Outcome o : kOutcomes)
    if (word == OutcomeWord(o)) return o;
  return std::nullopt;
}

bool Found(Outcome o) { return o == Outcome::kSolved || o == Outcome::kAlreadySolved; }

std::string HeuristicSetWord(HeuristicSet set) {
  // Bits above the three known ones are dropped, so 8 gives "none".
  set &= kAllHeuristics;
  if (set == 0) return "none";
  if (set == kAllHeuristics) return "all";
  std::string w;
  // Bit i goes with kHeuristicWords[i]: 5 has bits 0 and 2 set and gives "linear,corner".
  for (int i = 0; i < 3; ++i)
    if (set & (1u << i)) w += std::string(w.empty() ? "" : ",") + kHeuristicWords[i];
  return w;
}

std::optional<HeuristicSet> HeuristicSetOfWord(std::string_view word) {
  // Trying the eight sets through HeuristicSetWord accepts its spelling alone: "corner,linear"
  // matches none of them, as its words are in another order.
  for (HeuristicSet s = 0; s <= kAllHeuristics; ++s)
    if (word == HeuristicSetWord(s)) return s;
  return std::nullopt;
}

const char* GoalWord(int targettype) { return targettype >= 0 && targettype < 3 ? kGoalWords[targettype] : ""; }

int GoalOfWord(std::string_view word) {
  for (int g = 0; g < 3; ++g)
    if (word == kGoalWords[g]) return g;
  return -1;
}

std::string SizeText(const LabCase& c) {
  return IsPlayableSize(c.ncols, c.nrows) ? BoardSizeName(c.ncols, c.nrows) : "";
}

std::string BatchLine(const LabCase& c) {
  return SizeText(c) + "\t" + GoalWord(c.targettype) + "\t" + std::to_string(c.weight) + "\t" +
         HeuristicSetWord(c.heuristics) + "\t" + SliderCore::CellsToText(c.layout);
}

std::string OptimalText(const OptimalLength& o) {
  switch (o.kind) {
    case OptimalLength::Kind::kUnknown: return "";
    case OptimalLength::Kind::kExact: return std::to_string(o.moves);
    case OptimalLength::Kind::kBound: return ">=" + std::to_string(o.moves);
  }
  return "";
}

std::optional<OptimalLength> OptimalOfText(std::string_view text) {
  // An empty text is a good value, the unknown length, and not a failure. A lone ">=" does fail,
  // as ParseWhole refuses the empty rest.
  if (text.empty()) return OptimalLength{};
  OptimalLength o;
  o.kind = OptimalLength::Kind::kExact;
  if (text.substr(0, 2) == ">=") {
    o.kind = OptimalLength::Kind::kBound;
    text.remove_prefix(2);
  }
  if (!ParseWhole(text, o.moves)) return std::nullopt;
  return o;
}

std::string ExcessText(const RunRecord& r) {
  // An optimal length of 0 leaves here too, as it would be the divisor below.
  if (!Found(r.outcome) || !r.optimal.Known() || r.optimal.moves <= 0 || r.moves < 0) return "";
  // In hundredths of a per cent, rounded half up, in whole numbers so that every machine writes
  // the same digits. A found solution is never shorter than an optimal one, nor than a bound;
  // should a bound be wrong the excess comes out negative and is written so.
  const std::int64_t o = r.optimal.moves;
  // Widened to 64 bits before the product, which passes the 32-bit range once the lengths differ
  // by 214749 moves.
  const std::int64_t q = (static_cast<std::int64_t>(r.moves) - o) * 10000;
  // Half the divisor is added before the division cuts off the rest: 61 moves against 57 give q =
  // 40000, then 80057 / 114 = 702, written as 7.02. A negative q is rounded by its size and gets
  // its sign back.
  const std::int64_t h = q >= 0 ? (2 * q + o) / (2 * o) : -((-2 * q + o) / (2 * o));
  const std::int64_t a = h < 0 ? -h : h;
  char buf[48];
  // The sign is printed apart because the whole part may be 0: 199 moves against a bound of 200
  // give h = -50, and -50 / 100 alone would lose the minus. The text is "<=-0.50".
  std::snprintf(buf, sizeof buf, "%s%s%lld.%02lld", r.optimal.kind == OptimalLength::Kind::kBound ? "<=" : "",
                h < 0 ? "-" : "", static_cast<long long>(a / 100), static_cast<long long>(a % 100));
  return buf;
}

const char* ColumnName(Column c) { return kColumnNames[static_cast<int>(c)]; }

Column ColumnAt(int index) { return static_cast<Column>(std::clamp(index, 0, kColumns - 1)); }

std::string ColumnText(const RunRecord& r, Column c) {
  const bool weighted = r.solver == Solver::kWeighted;
  // A run that ended in an error has no figures; an empty field keeps that apart from a measured
  // 0.
  const bool figures = r.outcome != Outcome::kError;
  switch (c) {
    case Column::kCase: return r.caseno > 0 ? std::to_string(r.caseno) : "";
    case Column::kSize: return SizeText(r.c);
    case Column::kGoal: return GoalWord(r.c.targettype);
    case Column::kWeight: return weighted ? std::to_string(r.c.weight) : "";
    case Column::kHeuristics: return weighted ? HeuristicSetWord(r.c.heuristics) : "optimal";
    case Column::kLayout: return SliderCore::CellsToText(r.c.layout);
    case Column::kOutcome: return OutcomeWord(r.outcome);
    case Column::kMoves: return Found(r.outcome) ? std::to_string(r.moves) : "";
    case Column::kOptimal: return OptimalText(r.optimal);
    case Column::kExcess: return ExcessText(r);
    case Column::kLoops: return figures ? std::to_string(r.loops) : "";
    case Column::kMaxActive: return figures && weighted ? std::to_string(r.maxactive) : "";
    case Column::kMaxChecked: return figures && weighted ? std::to_string(r.maxchecked) : "";
    case Column::kMaxDepth: return figures && weighted ? std::to_string(r.maxdepth) : "";
    case Column::kSeconds: {
      if (!figures || !std::isfinite(r.seconds) || r.seconds < 0) return "";
      char buf[48];
      std::snprintf(buf, sizeof buf, "%.6f", r.seconds);
      return buf;
    }
    case Column::kPeakRss: return figures ? std::to_string(r.peakrss) : "";
  }
  return "";
}

Cell ColumnCell(const RunRecord& r, Column c) {
  Cell cell;
  std::string text = ColumnText(r, c);
  if (text.empty()) return cell;
  switch (c) {
    case Column::kCase:
    case Column::kWeight:
    case Column::kMoves:
    case Column::kLoops:
    case Column::kMaxActive:
    case Column::kMaxChecked:
    case Column::kMaxDepth:
    case Column::kPeakRss:
    case Column::kSeconds:
    case Column::kOptimal:
    case Column::kExcess: {
      // Steps over a leading "<=" or ">=" and no further, so ">=52" counts as 52 and "<=-0.50" as
      // -0.5, minus included.
      const std::size_t at = text.find_first_not_of("<>=");
      cell.kind = Cell::Kind::kNumber;
      cell.number = std::strtod(text.c_str() + (at == std::string::npos ? text.size() : at), nullptr);
      break;
    }
    default:
      cell.kind = Cell::Kind::kText;
      break;
  }
  cell.text = std::move(text);
  return cell;
}

int CompareCells(const Cell& a, const Cell& b) {
  const bool ae = a.kind == Cell::Kind::kEmpty, be = b.kind == Cell::Kind::kEmpty;
  if (ae || be) return ae == be ? 0 : (ae ? 1 : -1);
  if (a.kind == Cell::Kind::kNumber && b.kind == Cell::Kind::kNumber) {
    if (a.number != b.number) return a.number < b.number ? -1 : 1;
    // A bound and an exact length of the same number: by their texts, the exact one first.
  }
  const int t = a.text.compare(b.text);
  return t < 0 ? -1 : (t > 0 ? 1 : 0);
}

void SortRecords(std::vector<RunRecord>& rows, Column c, bool ascending) {
  std::vector<std::pair<Cell, std::size_t>> keys;
  keys.reserve(rows.size());
  // Each cell is built once here instead of in every comparison, with the row's index beside it.
  for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(ColumnCell(rows[i], c), i);
  std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& x, const auto& y) {
    const bool xe = x.first.kind == Cell::Kind::kEmpty, ye = y.first.kind == Cell::Kind::kEmpty;
    // Settled before the direction is applied; turning CompareCells round for a descending sort
    // would bring the empty cells to the front. Two empty cells count as equal.
    if (xe || ye) return !xe && ye;  // empty cells last either way
    const int k = CompareCells(x.first, y.first);
    // Descending asks for k > 0 instead of reversing the result, so rows with equal cells keep
    // their order both ways.
    return ascending ? k < 0 : k > 0;
  });
  std::vector<RunRecord> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in keys, so no row is moved from twice.
  for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
  rows = std::move(sorted);
}

}  // namespace tilora::lab
