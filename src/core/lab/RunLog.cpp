// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

#include "board/LayoutText.h"
#include "lab/TextFile.h"
#include "platform/TextFields.h"

namespace tilora::lab {

namespace {

// The columns a line holds, in order: every one but excess_percent.
constexpr Column kLineColumns[] = {Column::kCase,       Column::kSize,      Column::kGoal,       Column::kWeight,
                                   Column::kHeuristics, Column::kLayout,    Column::kOutcome,    Column::kMoves,
                                   Column::kOptimal,    Column::kLoops,     Column::kMaxActive,  Column::kMaxChecked,
                                   Column::kMaxDepth,   Column::kSeconds,   Column::kPeakRss};
// Fifteen columns and the checksum make 16 fields. ParseRunLogLine reads them by position, so a
// change to the list needs the same change in its order of next() calls.
constexpr std::size_t kLineFields = std::size(kLineColumns) + 1;  // and the checksum

// The product wraps at 32 bits by unsigned arithmetic. The cast keeps bytes above 0x7f from being
// sign-extended, which would make the checksum depend on whether char is signed.
std::uint32_t Fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char ch : s) {
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  return h;
}

std::string Hex8(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// Plain decimal digits, no sign, at most `digits` of them, no leading zero but in "0".
bool Digits(std::string_view t, std::size_t digits, std::uint64_t& v) {
  // The length limit also guards the sum below: the callers ask for at most 18 digits, which
  // cannot overflow 64 bits.
  if (t.empty() || t.size() > digits || (t.size() > 1 && t[0] == '0')) return false;
  std::uint64_t n = 0;
  for (const char ch : t) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  v = n;
  return true;
}

// A count of at most 18 digits that fits its type.
template <class Int>
bool Count(std::string_view t, Int& v) {
  std::uint64_t n = 0;
  // The type's limit is tested before the cast, so "2147483648" is refused for a 32-bit count
  // instead of turning negative.
  if (!Digits(t, 18, n) || n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
  v = static_cast<Int>(n);
  return true;
}

// A whole number that may be negative, within 32 bits.
bool Signed32(std::string_view t, std::int32_t& v) {
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) t.remove_prefix(1);
  std::uint64_t n = 0;
  // The negative side reaches one further: "-2147483648" passes and "2147483648" does not. The
  // sign is applied in 64 bits, where both fit.
  if (!Digits(t, 10, n) || n > (negative ? 2147483648ull : 2147483647ull)) return false;
  v = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n));
  return true;
}

// Seconds as ColumnText writes them: digits, a point and six digits.
bool Seconds(std::string_view t, double& v) {
  const std::size_t point = t.find('.');
  std::uint64_t whole = 0, frac = 0;
  // The point and six digits are 7 characters: in "12.345678" the size is 9 and the point is at 2.
  if (point == std::string_view::npos || t.size() - point != 7 || !Digits(t.substr(0, point), 9, whole)) return false;
  const std::string_view f = t.substr(point + 1);
  for (const char ch : f)
    if (ch < '0' || ch > '9') return false;
  frac = std::strtoull(std::string(f).c_str(), nullptr, 10);
  v = std::strtod(std::string(t).c_str(), nullptr);
  return std::isfinite(v) && frac < 1000000;
}

}  // namespace

// The checksum covers the columns and the tabs between them, but not the tab before the checksum
// itself; ParseRunLogLine cuts at the last tab to hash the same bytes.
std::string RunLogLine(const RunRecord& r) {
  std::string line;
  for (std::size_t i = 0; i < std::size(kLineColumns); ++i) line += (i ? "\t" : "") + ColumnText(r, kLineColumns[i]);
  return line + "\t" + Hex8(Fnv1a(line));
}

std::optional<RunRecord> ParseRunLogLine(std::string_view line) {
  if (line.size() > kRunLogLineBytes) return std::nullopt;
  const std::size_t last = line.rfind('\t');
  if (last == std::string_view::npos || line.substr(last + 1) != Hex8(Fnv1a(line.substr(0, last)))) return std::nullopt;
  const std::vector<std::string_view> f = SplitFields(line, '\t');
  if (f.size() != kLineFields) return std::nullopt;

  RunRecord r;
  std::size_t i = 0;
  // Each call takes the following field, so the reads below must stay in the order of
  // kLineColumns. The field count checked above keeps the index in range.
  const auto next = [&] { return f[i++]; };
  // An empty case number leaves the record's default; a written 0 is refused.
  if (const std::string_view t = next(); !t.empty() && (!Count(t, r.caseno) || r.caseno == 0)) return std::nullopt;
  const TBoardSize* size = FindBoardSize(next());
  // f[1] is the field just looked up; comparing it demands the table's own spelling, whatever else
  // FindBoardSize may accept.
  if (!size || f[1] != size->name) return std::nullopt;
  r.c.ncols = size->cols;
  r.c.nrows = size->rows;
  r.c.targettype = GoalOfWord(next());
  if (r.c.targettype < 0) return std::nullopt;
  const std::string_view weight = next(), heuristics = next();
  // This word stands for the solver, not for a heuristic set, and such a row must have an empty
  // weight.
  if (heuristics == "optimal") {
    if (!weight.empty()) return std::nullopt;
    r.solver = Solver::kOptimal;
    r.c.weight = 0;
  } else {
    const std::optional<HeuristicSet> set = HeuristicSetOfWord(heuristics);
    if (!set || !Signed32(weight, r.c.weight)) return std::nullopt;
    r.c.heuristics = *set;
  }
  const TLayoutText layout = ReadLayoutText(next(), SizeIndexOf(size));
  if (!layout.Ok()) return std::nullopt;
  r.c.layout = layout.cells;
  const std::optional<Outcome> outcome = OutcomeOfWord(next());
  if (!outcome) return std::nullopt;
  r.outcome = *outcome;
  const std::string_view moves = next();
  // The moves must be there exactly when the outcome counts as found; a number beside any other
  // outcome makes the line damaged.
  if (Found(r.outcome) ? !Count(moves, r.moves) : !moves.empty()) return std::nullopt;
  const std::optional<OptimalLength> optimal = OptimalOfText(next());
  if (!optimal) return std::nullopt;
  r.optimal = *optimal;
  // An error leaves every figure out; the optimal solver has no open or closed sets.
  const bool figures = r.outcome != Outcome::kError;
  const bool sets = figures && r.solver == Solver::kWeighted;
  // A figure that does not belong to the row must be empty, not merely ignored: an optimal
  // solver's row with a maxactive value is refused.
  const auto field = [&](bool present, auto& value) {
    const std::string_view t = next();
    return present ? Count(t, value) : t.empty();
  };
  if (!field(figures, r.loops) || !field(sets, r.maxactive) || !field(sets, r.maxchecked) || !field(sets, r.maxdepth))
    return std::nullopt;
  const std::string_view seconds = next();
  if (figures ? !Seconds(seconds, r.seconds) : !seconds.empty()) return std::nullopt;
  if (!field(figures, r.peakrss)) return std::nullopt;
  return r;
}

std::string RunLogText(const std::vector<RunRecord>& rows) {
  std::string text = std::string(kRunLogHeader) + "\n";
  // Rows past the cap are left out from the end, where the log has its oldest.
  for (std::size_t i = 0; i < rows.size() && i < kRunLogRows; ++i) text += RunLogLine(rows[i]) + "\n";
  return text;
}

// A bound of 0 becomes 1, and one above kRunLogRows is cut to it, since RunLogText would not write
// more.
RunLog::RunLog(std::string path, std::size_t maxrows) : path_(std::move(path)), maxrows_(maxrows ? maxrows : 1) {
  if (maxrows_ > kRunLogRows) maxrows_ = kRunLogRows;
}

std::string RunLog::Load() {
  rows_.clear();
  writable_ = true;
  std::string text, why;
  const ReadState state = ReadTextFile(path_, kRunLogFileBytes, text, why);
  // No file is the normal start of an empty log, which stays writable.
  if (state == ReadState::kMissing) return "";
  if (state == ReadState::kUnreadable) {
    // From here Save refuses, so the file that could not be read is not overwritten.
    writable_ = false;
    return "The run log " + path_ + " cannot be read (" + why + "); it is left as it is, and this session's runs are not kept.";
  }

  std::string fault;
  std::size_t damaged = 0;
  if (state == ReadState::kNotRegular) {
    fault = "is not a regular file";
  } else {
    const std::vector<std::string_view> lines = SplitFields(text, '\n');
    if (lines.size() < 2 || lines[0] != kRunLogHeader) {
      fault = "is not a run log of this version";
    } else {
      // A whole file ends with a line end: the piece after the last one is empty.
      const std::size_t whole = lines.size() - 1;
      // A header and two rows, each with its line end, split into four pieces, so whole is 3 and
      // the empty piece there ends the loop. If that piece holds text, the last line was cut
      // short, and it counts as damaged without being parsed. Good rows past maxrows_ are dropped
      // without counting as damage.
      for (std::size_t k = 1; k < lines.size(); ++k) {
        if (k == whole && lines[k].empty()) break;
        const std::optional<RunRecord> r = k < whole ? ParseRunLogLine(lines[k]) : std::nullopt;
        if (!r) ++damaged;
        else if (rows_.size() < maxrows_) rows_.push_back(*r);
      }
      // The size fault takes the place of the count of damaged lines, so the note gives one
      // reason.
      if (state == ReadState::kTooLarge) fault = "is larger than a run log can be";
      else if (damaged) fault = "has " + std::to_string(damaged) + (damaged == 1 ? " damaged line" : " damaged lines");
    }
  }
  if (fault.empty()) return "";

  std::string setaside;
  // The file must be out of the way before Save below writes to the same path. On failure the good
  // rows stay in memory, but writable_ keeps them from being written.
  if (!SetAside(path_, setaside, why)) {
    writable_ = false;
    return "The run log " + path_ + " " + fault + " and could not be set aside (" + why +
           "); it is left as it is, and this session's runs are not kept.";
  }
  std::string note = "The run log " + path_ + " " + fault + "; it has been set aside as " + setaside;
  // Nothing needs saving here: a missing file already loads as an empty log.
  if (rows_.empty()) return note + ", and the log starts empty.";
  note += ", and its " + std::to_string(rows_.size()) + (rows_.size() == 1 ? " good row is" : " good rows are") + " kept";
  std::string error;
  // A failed write only changes the note; writable_ stays true, so a later Save can try again.
  if (!Save(error)) return note + " for this session (" + error + ").";
  return note + ".";
}

bool RunLog::Save(std::string& why) {
  if (!writable_) {
    why = "the file " + path_ + " could not be set aside";
    return false;
  }
  return WriteTextFile(path_, RunLogText(rows_), why, true);
}

void RunLog::Add(RunRecord r) {
  rows_.insert(rows_.begin(), std::move(r));
  if (rows_.size() > maxrows_) rows_.resize(maxrows_);
}

void RunLog::AddAll(const std::vector<RunRecord>& rows) {
  // Rows that could not fit are not copied at all. With a bound of 10000 and 9990 rows held,
  // adding 64 gives 10054, and the resize drops the 54 at the end. The argument must not be this
  // log's own Rows(), since a vector cannot insert a range of itself.
  const std::size_t n = std::min(rows.size(), maxrows_);
  rows_.insert(rows_.begin(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n));
  if (rows_.size() > maxrows_) rows_.resize(maxrows_);
}

// Weight and heuristics are not compared, so one optimal solve fills the rows of a whole sweep of
// that board. Rows that already know their length keep it.
std::size_t RunLog::FillOptimal(const LabCase& board, const OptimalLength& optimal) {
  if (!optimal.Known()) return 0;
  std::size_t changed = 0;
  for (RunRecord& r : rows_)
    if (!r.optimal.Known() && r.c.ncols == board.ncols && r.c.nrows == board.nrows &&
        r.c.targettype == board.targettype && r.c.layout == board.layout) {
      r.optimal = optimal;
      ++changed;
    }
  return changed;
}

// Empties the rows in memory only; the file keeps its rows until Save.
void RunLog::Clear() { rows_.clear(); }

}  // namespace tilora::lab
