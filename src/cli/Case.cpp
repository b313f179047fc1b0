#include "Case.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/StatsText.h"

namespace tilora::cli {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return r;
}

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

std::string JsonText(std::string_view s) {
  std::string r = "\"";
  for (const char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      r += '\\';
      r += ch;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      r += buf;
    } else {
      r += ch;
    }
  }
  return r + "\"";
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '\n') r += "\\n";
    else if (ch == '\r') r += "\\r";
    else if (ch == '\t') r += "\\t";
    else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      r += buf;
    } else {
      r += ch;
    }
  }
  return r;
}

void ParseSize(std::string_view text, Case& c) {
  static constexpr struct {
    const char* name;
    int cols, rows;
  } sizes[] = {{"2X2", 2, 2}, {"3X3", 3, 3}, {"4X4", 4, 4}, {"5X5", 5, 5}, {"4X2", 4, 2}, {"4X3", 4, 3}};
  std::string up(text);
  for (char& ch : up)
    if (ch == 'x') ch = 'X';
  for (const auto& s : sizes)
    if (up == s.name) {
      c.sizetext = s.name;
      c.ncols = s.cols;
      c.nrows = s.rows;
      return;
    }
  throw BadInput("unknown size '" + std::string(text) + "' (one of 2X2, 3X3, 4X4, 5X5, 4X2, 4X3)");
}

void ParseGoal(std::string_view text, Case& c) {
  const std::string g = Lower(text);
  if (g == "standard") c.targettype = 0;
  else if (g == "zigzag") c.targettype = 1;
  else if (g == "spiral") c.targettype = 2;
  else throw BadInput("unknown goal '" + std::string(text) + "' (one of standard, zigzag, spiral)");
}

void ParseWeight(std::string_view text, Case& c) {
  std::int32_t w = 0;
  if (!TryStrToInt(text, w)) throw BadInput("bad weight: '" + std::string(text) + "' is not a valid integer value");
  c.weight = w == 0 ? 1 : w;  // as the window does: 0 becomes 1
}

void ParseHeuristics(std::string_view text, Case& c) {
  c.linear = c.lastmoves = c.corner = false;
  const std::string h = Lower(text);
  if (h == "none") return;
  if (h.empty()) throw BadInput("empty heuristics list (give linear,lastmoves,corner or none)");
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = h.find(',', start);
    const std::string item = h.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item == "linear") c.linear = true;
    else if (item == "lastmoves") c.lastmoves = true;
    else if (item == "corner") c.corner = true;
    else throw BadInput("unknown heuristic '" + item + "' (linear, lastmoves, corner, or none alone)");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void ParseLayout(Case& c) {
  const std::string t = Trim(c.layouttext);
  const int n = c.ncols * c.nrows;
  const std::string need = "layout for " + c.sizetext + " must be (a,b,...) with the " + std::to_string(n) +
                           " numbers 0 to " + std::to_string(n - 1) + ", 0 for the blank";
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') throw BadInput("bad layout '" + t + "': " + need);
  std::vector<std::uint8_t> cells;
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  const std::string body = t.substr(1, t.size() - 2);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = body.find(',', start);
    const std::string item = Trim(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    bool digits = !item.empty() && item.size() <= 3;
    for (const char ch : item) digits = digits && ch >= '0' && ch <= '9';
    if (!digits) throw BadInput("bad layout '" + t + "': '" + item + "' is not a tile number; " + need);
    const int v = std::stoi(item);
    if (v >= n) throw BadInput("bad layout '" + t + "': " + item + " is not a tile of " + c.sizetext + "; " + need);
    if (seen[static_cast<std::size_t>(v)]) throw BadInput("bad layout '" + t + "': " + item + " appears twice; " + need);
    seen[static_cast<std::size_t>(v)] = true;
    cells.push_back(static_cast<std::uint8_t>(v));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(cells.size()) != n)
    throw BadInput("bad layout '" + t + "': " + std::to_string(cells.size()) + " numbers; " + need);
  c.layout = std::move(cells);
}

std::size_t ParseMegabytes(std::string_view text) {
  std::int32_t mb = 0;
  if (!TryStrToInt(text, mb) || mb <= 0)
    throw BadInput("bad memory budget '" + std::string(text) + "' (a positive number of megabytes)");
  return static_cast<std::size_t>(mb) << 20;
}

Result Run(const Case& c, std::size_t memorylimit, bool progress) {
  SliderCore board(TemplatePanel{}, c.ncols, c.nrows);
  board.targettype = c.targettype;
  board.ResetToTarget();
  board.SetLayout(c.layout);
  board.SetHeuristics(c.linear, c.lastmoves, c.corner);
  board.memorylimit = memorylimit;
  board.BeginFast();  // the solution is played on the board without the slide's pauses
  board.OnStats = [progress](SliderCore& b) {
    if (!progress || !b.searching) return;
    const TStatsrec& s = b.stats;
    std::fprintf(stderr, "progress: loops %lld, checked %d, active %d, depth %d, distance %d, fval %lld\n",
                 static_cast<long long>(s.loops), s.maxchecked, s.activecount, s.maxdepth, s.curdist,
                 static_cast<long long>(s.curfval));
  };

  std::vector<std::string> heuristics;
  if (c.linear) heuristics.emplace_back("Linear Conflict");
  if (c.lastmoves) heuristics.emplace_back("Last Moves");
  if (c.corner) heuristics.emplace_back("Corner Tiles");

  Result r;
  ResetPeakRss();
  const auto t0 = std::chrono::steady_clock::now();
  bool searched = false;
  int startblank = 0;
  if (board.GetParity(board.cells) != board.targetparity) {
    ShowMessage("Parities differ, no soluton possible");
    r.reason = "parity";
  } else {
    board.weight = c.weight;
    board.Tag = 0;
    board.movecount = 0;
    board.replaystep = 0;
    if (board.cells == board.target) {
      ShowMessage("Board already solved, no action taken");
      r.reason = "already-solved";
      r.solved = true;
    } else {
      std::uint8_t blank = 0;
      TBoardRecs goal;
      board.MakeTarget(blank, goal);
      searched = true;
      startblank = board.blankpos;
      r.solved = board.Solve(goal);
      if (!r.solved) ShowMessage("No solution found");
      r.reason = r.solved ? "solved" : "exhausted";
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const TStatsrec& s = board.stats;
  if (r.solved && searched) {
    // The letters of the moves played, recovered from the cells the blank visited.
    int pos = startblank;
    for (std::size_t k = 1; k < board.solutionpath.size(); ++k) {
      const int next = board.solutionpath[k];
      const int step = next - pos;
      r.path += step == 1 ? 'R' : step == -1 ? 'L' : step == board.ncols ? 'D' : 'U';
      pos = next;
    }
  }
  if (r.reason != "parity") r.statslines = StatsLines(board, c.sizetext, heuristics, HeapBytes());

  std::string& j = r.json;
  j = "{\"solved\":" + std::string(r.solved ? "true" : "false");
  j += ",\"reason\":" + JsonText(r.reason);
  j += ",\"path\":" + JsonText(r.path);
  j += ",\"solutionlength\":" + std::to_string(s.solutionlength);
  j += ",\"loops\":" + std::to_string(s.loops);
  j += ",\"maxactive\":" + std::to_string(s.maxactive);
  j += ",\"maxchecked\":" + std::to_string(s.maxchecked);
  j += ",\"maxdepth\":" + std::to_string(s.maxdepth);
  j += ",\"activecount\":" + std::to_string(s.activecount);
  j += ",\"curdist\":" + std::to_string(s.curdist);
  j += ",\"curfval\":" + std::to_string(s.curfval);
  j += ",\"solutionsteps\":" + JsonText(s.solutionsteps);
  j += ",\"starttext\":" + JsonText(s.starttext);
  j += ",\"targettext\":" + JsonText(s.targettext);
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.6f", seconds);
  j += ",\"seconds\":" + std::string(secs);
  j += ",\"peak_rss_bytes\":" + std::to_string(PeakRss());
  j += "}";
  return r;
}

}  // namespace tilora::cli
