// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/SavedGame.h"

#include <utility>

#include "board/SliderCore.h"
#include "play/DataFile.h"

namespace tilora {

namespace {

constexpr std::string_view kHeader = "tilora-saved-game 1";
constexpr const char* kGoalWords[] = {"standard", "zigzag", "spiral"};
constexpr const char* kClockWords[] = {"waiting", "running", "finished"};
// The keys of the file, in the order they stand.
constexpr const char* kKeys[] = {"size",    "goal",     "tab",  "start", "position", "moves", "clock",   "helped",
                                 "began",   "distance", "undo", "redo",  "letters",  "times"};
constexpr std::size_t kKeyCount = std::size(kKeys);

// Whether the two cells are next to each other on a board of cols x rows.
bool Adjacent(int a, int b, int cols, int rows) {
  for (int d = 0; d < 4; ++d)
    if (a >= 0 && a < cols * rows && Neighbour(a, d, cols, rows) == b) return true;
  return false;
}

std::string StepsText(const std::vector<CellMove>& steps) {
  std::string text;
  for (const CellMove& m : steps) {
    if (!text.empty()) text += ' ';
    text += std::to_string(m.from) + ">" + std::to_string(m.to);
  }
  return text;
}

std::optional<std::vector<CellMove>> ReadSteps(std::string_view text) {
  std::vector<CellMove> steps;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view step = text.substr(0, space);
    const std::size_t arrow = step.find('>');
    if (arrow == std::string_view::npos || steps.size() >= SavedGame::kMostSteps) return std::nullopt;
    const std::optional<std::int64_t> from = ReadWhole(step.substr(0, arrow), kMostCells - 1);
    const std::optional<std::int64_t> to = ReadWhole(step.substr(arrow + 1), kMostCells - 1);
    if (!from || !to) return std::nullopt;
    steps.push_back({static_cast<int>(*from), static_cast<int>(*to)});
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
    if (text.empty()) return std::nullopt;  // a blank at the end
  }
  return steps;
}

}  // namespace

std::string CheckSavedGame(const SavedGame& g) {
  if (!IsPlayableSize(g.cols, g.rows)) return "its size is none a board has";
  if (g.targettype < 0 || g.targettype > 2) return "its goal is none of the three";
  if (g.tab < 0 || g.tab > SavedGame::kMostTab) return "its tab is none of the window's";
  const int n = g.cols * g.rows;
  if (!IsPermutation(g.start, n)) return "its start is not a layout of its board";
  if (!IsPermutation(g.position, n)) return "its position is not a layout of its board";
  if (Parity(g.start, g.cols) != Parity(g.position, g.cols)) return "its position cannot be reached from its start";
  if (g.movecount < 0 || g.movecount > kMostGameMoves) return "its move counter is out of range";
  if (g.elapsed < 0 || g.elapsed > kMostGameMillis || (g.clock == SavedGame::Clock::kWaiting && g.elapsed != 0))
    return "its clock is out of range";
  if (g.began.kind == GameStart::Kind::kScramble ? g.began.moves < 1 : g.began.moves != 0)
    return "its start is none of the ways a game begins";
  if (g.distance.moves < -1 || g.distance.moves > kMostGameMoves) return "its start's distance is out of range";
  if (g.undo.size() > SavedGame::kMostSteps || g.redo.size() > SavedGame::kMostSteps) return "it keeps too many undo steps";
  // Undone from the position, the last move first: each tile goes back from where it slid to.
  int blank = BlankOf(g.position);
  for (auto m = g.undo.rbegin(); m != g.undo.rend(); ++m) {
    if (m->from != blank || !Adjacent(m->from, m->to, g.cols, g.rows)) return "its undo steps do not fit its position";
    blank = m->to;
  }
  // Redone from the position, the next redo first: each tile slides into the blank again.
  blank = BlankOf(g.position);
  for (auto m = g.redo.rbegin(); m != g.redo.rend(); ++m) {
    if (m->to != blank || !Adjacent(m->from, m->to, g.cols, g.rows)) return "its redo steps do not fit its position";
    blank = m->from;
  }
  const GameMoves& p = g.played;
  if (p.kept) {
    if (p.letters.size() > GameMoves::kMost || p.times.size() != p.letters.size()) return "its moves are damaged";
    for (std::size_t i = 0; i < p.times.size(); ++i)
      if (p.times[i] < 0 || p.times[i] > kMostGameMillis || (i > 0 && p.times[i] < p.times[i - 1]))
        return "its moves' moments are damaged";
    const std::optional<TBoardRecs> end = PlayLetters(g.start, g.cols, g.rows, p.letters);
    if (!end || *end != g.position) return "its moves do not lead from its start to its position";
  } else if (!p.letters.empty() || !p.times.empty()) {
    return "its moves are damaged";
  }
  return {};
}

std::string SavedGameText(const SavedGame& g) {
  const int goal = g.targettype >= 0 && g.targettype <= 2 ? g.targettype : 0;
  const std::string values[kKeyCount] = {
      BoardSizeName(g.cols, g.rows),
      kGoalWords[goal],
      std::to_string(g.tab),
      SliderCore::CellsToText(g.start),
      SliderCore::CellsToText(g.position),
      std::to_string(g.movecount),
      std::string(kClockWords[static_cast<int>(g.clock)]) + " " + std::to_string(g.elapsed),
      g.helped ? "1" : "0",
      GameStartText(g.began),
      DistanceText(g.distance),
      StepsText(g.undo),
      StepsText(g.redo),
      MoveLettersText(g.played),
      MoveTimesText(g.played),
  };
  std::string text(kHeader);
  text += '\n';
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    text += kKeys[k];
    if (!values[k].empty()) text += " " + values[k];
    text += '\n';
  }
  return text + "end\n";
}

std::optional<SavedGame> ReadSavedGameText(std::string_view text, std::string* fault) {
  const auto bad = [fault](const std::string& why) -> std::optional<SavedGame> {
    if (fault) *fault = why;
    return std::nullopt;
  };
  if (!IsDataText(text)) return bad("is not a text file");
  std::vector<std::string_view> lines;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return bad("ends in the middle of a line");
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  if (lines.empty() || lines.front() != kHeader) return bad("is not a saved game of this version");
  if (lines.size() != kKeyCount + 2 || lines.back() != "end") return bad("is not whole");
  std::string_view v[kKeyCount];
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    const std::string_view line = lines[k + 1];
    const std::string_view key = kKeys[k];
    if (line.substr(0, key.size()) != key) return bad("has no line " + std::string(key) + " where it belongs");
    const std::string_view rest = line.substr(key.size());
    // "key" alone for an empty value, else "key value".
    if (!rest.empty() && (rest.size() < 2 || rest[0] != ' ')) return bad("has a damaged line " + std::string(key));
    v[k] = rest.empty() ? rest : rest.substr(1);
  }
  SavedGame g;
  const std::optional<TBoardDims> size = ReadBoardSize(v[0]);
  if (!size || v[0] != BoardSizeName(size->cols, size->rows)) return bad("has a damaged line size");
  g.cols = size->cols;
  g.rows = size->rows;
  g.targettype = -1;
  for (int i = 0; i < 3; ++i)
    if (v[1] == kGoalWords[i]) g.targettype = i;
  if (g.targettype < 0) return bad("has a damaged line goal");
  const std::optional<std::int64_t> tab = ReadWhole(v[2], SavedGame::kMostTab);
  if (!tab) return bad("has a damaged line tab");
  g.tab = static_cast<int>(*tab);
  std::optional<TBoardRecs> start = ReadLayoutField(v[3], g.cols, g.rows);
  std::optional<TBoardRecs> position = ReadLayoutField(v[4], g.cols, g.rows);
  if (!start) return bad("has a damaged line start");
  if (!position) return bad("has a damaged line position");
  g.start = std::move(*start);
  g.position = std::move(*position);
  const std::optional<std::int64_t> moves = ReadWhole(v[5], kMostGameMoves);
  if (!moves) return bad("has a damaged line moves");
  g.movecount = static_cast<std::int32_t>(*moves);
  const std::size_t space = v[6].find(' ');
  int clock = -1;
  for (int i = 0; i < 3; ++i)
    if (v[6].substr(0, space) == kClockWords[i]) clock = i;
  const std::optional<std::int64_t> elapsed =
      space == std::string_view::npos ? std::nullopt : ReadWhole(v[6].substr(space + 1), kMostGameMillis);
  if (clock < 0 || !elapsed) return bad("has a damaged line clock");
  g.clock = static_cast<SavedGame::Clock>(clock);
  g.elapsed = *elapsed;
  if (v[7] != "0" && v[7] != "1") return bad("has a damaged line helped");
  g.helped = v[7] == "1";
  const std::optional<GameStart> began = ReadGameStart(v[8]);
  if (!began) return bad("has a damaged line began");
  g.began = *began;
  const std::optional<StartDistance> distance = ReadDistance(v[9]);
  if (!distance) return bad("has a damaged line distance");
  g.distance = *distance;
  std::optional<std::vector<CellMove>> undo = ReadSteps(v[10]);
  std::optional<std::vector<CellMove>> redo = ReadSteps(v[11]);
  if (!undo) return bad("has a damaged line undo");
  if (!redo) return bad("has a damaged line redo");
  g.undo = std::move(*undo);
  g.redo = std::move(*redo);
  std::optional<GameMoves> played = ReadGameMoves(v[12], v[13]);
  if (!played) return bad("has damaged lines letters and times");
  g.played = std::move(*played);
  const std::string why = CheckSavedGame(g);
  if (!why.empty()) return bad("holds a game that cannot be: " + why);
  return g;
}

std::string SavedGameLoad::Message(const std::string& path) const {
  switch (state) {
    case State::kNone:
    case State::kRestored: return {};
    case State::kSetAside:
      return "The saved game " + path + " " + fault + "; it has been set aside as " + setaside +
             ", and a new game begins.";
    case State::kUnusable:
      return "The saved game " + path + " " + fault + " and could not be set aside (" + error +
             "); a new game begins, and the file is replaced when Tilora closes.";
  }
  return {};
}

SavedGameLoad LoadSavedGame(const std::string& path) {
  SavedGameLoad l;
  const DataRead d = ReadDataFile(path, SavedGame::kMostBytes);
  if (d.state == DataRead::State::kMissing) return l;
  if (d.state == DataRead::State::kFault) {
    l.fault = d.fault;
  } else if (std::optional<SavedGame> g = ReadSavedGameText(d.bytes, &l.fault)) {
    l.state = SavedGameLoad::State::kRestored;
    l.game = std::move(*g);
    return l;
  }
  const SetAside s = SetAsideDataFile(path);
  l.state = s.done ? SavedGameLoad::State::kSetAside : SavedGameLoad::State::kUnusable;
  l.setaside = s.name;
  l.error = s.error;
  return l;
}

std::string SaveGameFile(const std::string& path, const SavedGame& g) {
  const std::string why = CheckSavedGame(g);
  if (!why.empty()) return "the game cannot be saved: " + why;
  return WriteDataFile(path, SavedGameText(g));
}

bool RemoveSavedGame(const std::string& path, std::string* error) { return RemoveDataFile(path, error); }

}  // namespace tilora
