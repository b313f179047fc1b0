// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/GameHistory.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

#include "board/SliderCore.h"
#include "play/DataFile.h"
#include "platform/TextFields.h"

namespace tilora {

namespace {

constexpr std::string_view kHeader = "tilora-history 1";
constexpr std::size_t kFields = 11;
// 9999-12-31 23:59:59 UTC.
constexpr std::int64_t kLatest = 253402300799LL;
constexpr const char* kGoalWords[] = {"standard", "zigzag", "spiral"};

// numerator / denominator to three decimals, rounded half up, written with a point whatever the
// locale ("0.875"); both at least 0, the denominator more.
std::string Thousandths(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t t = (numerator * 1000 * 2 + denominator) / (denominator * 2);
  const std::int64_t frac = t % 1000;
  return std::to_string(t / 1000) + "." + (frac < 100 ? "0" : "") + (frac < 10 ? "0" : "") + std::to_string(frac);
}

}  // namespace

std::optional<double> HistoryRow::Efficiency() const {
  if (!distance.Known() || moves <= 0) return std::nullopt;
  return static_cast<double>(distance.moves) / moves;
}

std::optional<double> HistoryRow::TilesPerSecond() const {
  if (millis <= 0) return std::nullopt;
  return moves * 1000.0 / static_cast<double>(millis);
}

std::string CheckHistoryRow(const HistoryRow& r) {
  if (r.when < 0 || r.when > kLatest) return "its date is out of range";
  if (!IsPlayableSize(r.cols, r.rows)) return "its size is none a board has";
  if (r.targettype < 0 || r.targettype > 2) return "its goal is none of the three";
  if (r.start.kind == GameStart::Kind::kScramble ? r.start.moves < 1 : r.start.moves != 0)
    return "its start is none of the ways a game begins";
  if (!IsPermutation(r.layout, r.cols * r.rows)) return "its start layout is not one of its board";
  const TGoal goal = MakeGoal(r.cols, r.rows, r.targettype);
  if (Parity(r.layout, r.cols) != Parity(goal.cells, r.cols)) return "its start cannot reach its goal";
  if (r.millis < 0 || r.millis > kMostGameMillis) return "its time is out of range";
  if (r.moves < 0 || r.moves > kMostGameMoves) return "its number of moves is out of range";
  if (r.distance.moves < -1 || r.distance.moves > kMostGameMoves) return "its start's distance is out of range";
  if (!r.helped && r.distance.Known() && r.distance.moves > r.moves)
    return "it has fewer moves than its start is from the goal";
  const GameMoves& m = r.played;
  if (m.kept) {
    if (m.letters.empty() || m.letters.size() > GameMoves::kMost || m.times.size() != m.letters.size())
      return "its moves are damaged";
    for (std::size_t i = 0; i < m.times.size(); ++i)
      if (m.times[i] < 0 || m.times[i] > kMostGameMillis || (i > 0 && m.times[i] < m.times[i - 1]))
        return "its moves' moments are damaged";
    const std::optional<TBoardRecs> end = PlayLetters(r.layout, r.cols, r.rows, m.letters);
    if (!end || *end != goal.cells) return "its moves do not lead from its start to its goal";
    if (static_cast<std::size_t>(r.moves) > m.letters.size()) return "it counts more moves than it made";
  } else if (!m.letters.empty() || !m.times.empty()) {
    return "its moves are damaged";
  }
  return {};
}

std::string HistoryLine(const HistoryRow& r) {
  const int goal = r.targettype >= 0 && r.targettype <= 2 ? r.targettype : 0;
  std::string line = std::to_string(r.when);
  for (const std::string& f :
       {BoardSizeName(r.cols, r.rows), std::string(kGoalWords[goal]), GameStartText(r.start), SliderCore::CellsToText(r.layout),
        std::to_string(r.millis), std::to_string(r.moves), DistanceText(r.distance), std::string(r.helped ? "1" : "0"),
        MoveLettersText(r.played), MoveTimesText(r.played)}) {
    line += '\t';
    line += f;
  }
  return line;
}

std::optional<HistoryRow> ReadHistoryLine(std::string_view line) {
  const std::vector<std::string_view> f = SplitFields(line, '\t');
  if (f.size() != kFields) return std::nullopt;
  HistoryRow r;
  const std::optional<std::int64_t> when = ReadWhole(f[0], kLatest);
  const std::optional<TBoardDims> size = ReadBoardSize(f[1]);
  // The file writes sizes with an upper-case X.
  if (!when || !size || f[1] != BoardSizeName(size->cols, size->rows)) return std::nullopt;
  r.when = *when;
  r.cols = size->cols;
  r.rows = size->rows;
  r.targettype = -1;
  for (int g = 0; g < 3; ++g)
    if (f[2] == kGoalWords[g]) r.targettype = g;
  const std::optional<GameStart> start = ReadGameStart(f[3]);
  const std::optional<TBoardRecs> layout = ReadLayoutField(f[4], r.cols, r.rows);
  const std::optional<std::int64_t> millis = ReadWhole(f[5], kMostGameMillis);
  const std::optional<std::int64_t> moves = ReadWhole(f[6], kMostGameMoves);
  const std::optional<StartDistance> distance = ReadDistance(f[7]);
  std::optional<GameMoves> played = ReadGameMoves(f[9], f[10]);
  if (r.targettype < 0 || !start || !layout || !millis || !moves || !distance || (f[8] != "0" && f[8] != "1") || !played)
    return std::nullopt;
  r.start = *start;
  r.layout = *layout;
  r.millis = *millis;
  r.moves = static_cast<std::int32_t>(*moves);
  r.distance = *distance;
  r.helped = f[8] == "1";
  r.played = std::move(*played);
  if (!CheckHistoryRow(r).empty()) return std::nullopt;
  return r;
}

bool HistoryFilter::Shows(const HistoryRow& r) const {
  if (cols > 0 && (r.cols != cols || r.rows != rows)) return false;
  return targettype < 0 || r.targettype == targettype;
}

std::optional<double> TrimmedMean(const std::vector<double>& values, std::size_t count) {
  if (count < 3 || values.size() < count) return std::nullopt;
  std::vector<double> last(values.end() - static_cast<std::ptrdiff_t>(count), values.end());
  std::sort(last.begin(), last.end());
  double sum = 0;
  for (std::size_t i = 1; i + 1 < count; ++i) sum += last[i];
  return sum / static_cast<double>(count - 2);
}

HistorySummary Summarize(const std::vector<HistoryRow>& rows, const HistoryFilter& filter) {
  HistorySummary s;
  std::vector<double> times;
  for (const HistoryRow& r : rows) {
    if (!filter.Shows(r)) continue;
    ++s.games;
    if (r.helped) continue;
    ++s.counted;
    const auto t = static_cast<double>(r.millis);
    times.push_back(t);
    if (!s.best || t < *s.best) s.best = t;
    if (!s.fewest || r.moves < *s.fewest) s.fewest = r.moves;
  }
  s.mean5 = TrimmedMean(times, 5);
  s.mean12 = TrimmedMean(times, 12);
  return s;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (const char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string UtcDateText(std::int64_t when) {
  const auto t = static_cast<std::time_t>(std::clamp<std::int64_t>(when, 0, kLatest));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string HistoryCsv(const std::vector<HistoryRow>& rows) {
  std::string csv =
      "date,size,goal,start,layout,seconds,moves,distance,distance_exact,efficiency,tiles_per_second,helped,letters\r\n";
  for (const HistoryRow& r : rows) {
    const bool known = r.distance.Known();
    const std::string fields[] = {
        UtcDateText(r.when),
        BoardSizeName(r.cols, r.rows),
        r.targettype >= 0 && r.targettype <= 2 ? kGoalNames[r.targettype] : "",
        GameStartText(r.start),
        SliderCore::CellsToText(r.layout),
        Thousandths(std::max<std::int64_t>(r.millis, 0), 1000),
        std::to_string(r.moves),
        known ? std::to_string(r.distance.moves) : "",
        known ? (r.distance.exact ? "yes" : "no") : "",
        known && r.moves > 0 ? Thousandths(r.distance.moves, r.moves) : "",
        r.millis > 0 && r.moves >= 0 ? Thousandths(static_cast<std::int64_t>(r.moves) * 1000, r.millis) : "",
        r.helped ? "yes" : "no",
        r.played.kept ? r.played.letters : "",
    };
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) csv += ',';
      first = false;
      csv += CsvField(f);
    }
    csv += "\r\n";
  }
  return csv;
}

std::vector<ReplayStep> ReplaySteps(const HistoryRow& r) {
  std::vector<ReplayStep> steps;
  const GameMoves& m = r.played;
  if (!m.kept || m.times.size() != m.letters.size()) return steps;
  const int n = r.cols * r.rows;
  int blank = 0;
  while (blank < n && blank < static_cast<int>(r.layout.size()) && r.layout[static_cast<std::size_t>(blank)] != 0)
    ++blank;
  if (blank >= n || blank >= static_cast<int>(r.layout.size())) return steps;
  for (std::size_t i = 0; i < m.letters.size(); ++i) {
    const char letter = m.letters[i];
    const bool own = letter >= 'A' && letter <= 'Z';
    const char upper = own ? letter : static_cast<char>(letter - 'a' + 'A');
    const int next = Neighbour(blank, DirectionOf(upper), r.cols, r.rows);
    if (next < 0) return {};
    steps.push_back({next, upper, m.times[i], own});
    blank = next;
  }
  return steps;
}

std::string HistoryLoad::Message(const std::string& path) const {
  const std::string rows = kept == 1 ? "its one good row is" : "its " + std::to_string(kept) + " good rows are";
  switch (state) {
    case State::kNew:
    case State::kRead: return {};
    case State::kSetAside:
      return "The game history " + path + " " + fault + "; it has been set aside as " + setaside + ", and " +
             (kept > 0 ? rows + " kept." : "a new history begins.");
    case State::kReadOnly:
      return "The game history " + path + " " + fault + " and could not be set aside (" + error + "); " +
             (kept > 0 ? rows + " shown, and" : "") + " no game is added to it until it is mended or removed.";
  }
  return {};
}

GameHistory::GameHistory(std::string path) : path_(std::move(path)) {}

HistoryLoad GameHistory::Load() {
  HistoryLoad l;
  rows_.clear();
  writable_ = true;
  const DataRead d = ReadDataFile(path_, kMostBytes);
  if (d.state == DataRead::State::kMissing) return l;
  if (d.state == DataRead::State::kFault) {
    l.fault = d.fault;
  } else {
    std::vector<std::string_view> lines = SplitFields(d.bytes, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the last line's end
    bool header = !lines.empty() && lines.front() == kHeader;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::optional<HistoryRow> row = ReadHistoryLine(lines[i]);
      if (row) rows_.push_back(std::move(*row));
      else ++l.dropped;
    }
    // A first line that is a row after all is kept (only the header is missing then).
    if (!header && !lines.empty()) {
      if (std::optional<HistoryRow> row = ReadHistoryLine(lines.front())) rows_.insert(rows_.begin(), std::move(*row));
    }
    if (rows_.size() > kMostRows) {
      l.fault = "holds more than " + std::to_string(kMostRows) + " games";
      rows_.erase(rows_.begin(), rows_.end() - static_cast<std::ptrdiff_t>(kMostRows));
    }
    if (l.dropped > 0) l.fault = "has " + (l.dropped == 1 ? std::string("a damaged line") : std::to_string(l.dropped) + " damaged lines");
    if (!header) l.fault = lines.empty() ? "is empty" : "is not a game history of this version";
  }
  l.kept = static_cast<int>(rows_.size());
  if (l.fault.empty()) {
    l.state = HistoryLoad::State::kRead;
    return l;
  }
  const SetAside s = SetAsideDataFile(path_);
  if (!s.done) {
    l.state = HistoryLoad::State::kReadOnly;
    l.error = s.error;
    writable_ = false;
    return l;
  }
  l.state = HistoryLoad::State::kSetAside;
  l.setaside = s.name;
  // The good rows go into a new file at once, so that the next start finds them.
  if (!rows_.empty()) Save();
  return l;
}

bool GameHistory::Add(const HistoryRow& row, std::string* error) {
  const std::string fault = CheckHistoryRow(row);
  if (!fault.empty()) {
    if (error) *error = "the game cannot go into the history: " + fault;
    return false;
  }
  rows_.push_back(row);
  if (!writable_) {
    if (rows_.size() > kMostRows) rows_.erase(rows_.begin());
    if (error) *error = "the game history " + path_ + " is damaged and was left as it was; this game is not saved";
    return false;
  }
  return Save(error);
}

bool GameHistory::Save(std::string* error) {
  if (!writable_) {
    if (error) *error = "the game history " + path_ + " is damaged and was left as it was";
    return false;
  }
  const std::string why = WriteDataFile(path_, HistoryText(rows_));
  if (why.empty()) return true;
  if (error) *error = why;
  return false;
}

std::string HistoryText(std::vector<HistoryRow>& rows) {
  if (rows.size() > GameHistory::kMostRows)
    rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(GameHistory::kMostRows));
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  std::size_t total = kHeader.size() + 1;
  for (const HistoryRow& r : rows) {
    lines.push_back(HistoryLine(r));
    total += lines.back().size() + 1;
  }
  // Too large: the oldest rows give up their moves first, then the oldest rows go.
  for (std::size_t i = 0; i < rows.size() && total > GameHistory::kMostBytes; ++i) {
    if (!rows[i].played.kept) continue;
    rows[i].played = GameMoves{};
    rows[i].played.kept = false;
    std::string line = HistoryLine(rows[i]);
    total -= lines[i].size() - line.size();
    lines[i] = std::move(line);
  }
  std::size_t drop = 0;
  while (drop < rows.size() && total > GameHistory::kMostBytes) total -= lines[drop++].size() + 1;
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
  std::string text(kHeader);
  text += '\n';
  for (std::size_t i = drop; i < lines.size(); ++i) {
    text += lines[i];
    text += '\n';
  }
  return text;
}

}  // namespace tilora
