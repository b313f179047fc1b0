// SPDX-License-Identifier: GPL-3.0-or-later
#include "Case.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "Console.h"
#include "Output.h"
#include "board/LayoutText.h"
#include "board/SliderCore.h"
#include "lab/CaseRun.h"
#include "lab/Export.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/Search.h"
#include "solver/SolveCase.h"

namespace tilora::cli {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return r;
}

// The text without the blanks around it, as the layout reader sees it.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string JsonText(std::string_view s) { return lab::JsonString(s); }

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

std::string Quote(std::string_view text) {
  if (text.size() <= kQuoteLimit) return OneLine(text);
  return OneLine(text.substr(0, kQuoteLimit)) + "...";
}

namespace {

void SetSize(const TBoardSize& s, Case& c) {
  c.sizetext = s.name;
  c.ncols = s.cols;
  c.nrows = s.rows;
}

}  // namespace

void ParseSize(std::string_view text, Case& c) {
  const std::optional<TBoardDims> d = ReadBoardSize(text);
  if (!d)
    throw BadInput("unknown size '" + Quote(text) + "' (columns X rows, each from " + std::to_string(kMinSide) +
                   " to " + std::to_string(kMaxSide) + ", as 4X4 or 7X5)");
  c.sizetext = BoardSizeName(d->cols, d->rows);
  c.ncols = d->cols;
  c.nrows = d->rows;
}

void CheckCovered(const Case& c, bool optimal) {
  const std::string cells = std::to_string(c.ncols * c.nrows);
  if (optimal) {
    if (c.ncols * c.nrows > optimal::kMaxCells)
      throw BadInput("--optimal solves boards of up to " + std::to_string(optimal::kMaxCells) + " cells, and " +
                     c.sizetext + " has " + cells);
    if (!optimal::IsBoardSize(c.ncols, c.nrows))
      throw BadInput("--optimal cannot solve the " + c.sizetext + " board yet");
  } else if (!SearchCovers(c.ncols, c.nrows)) {
    throw BadInput("the weighted search takes boards of up to " + std::to_string(kMaxSearchCells) +
                   " cells for now, and " + c.sizetext + " has " + cells);
  }
}

void CheckDatabases(const Case& c) {
  if (!optimal::IsBoardSize(c.ncols, c.nrows))
    throw BadInput("there are no pattern databases for the " + c.sizetext + " board yet");
}

void SizeFromLayout(Case& c) {
  // Only the count of numbers between the brackets is looked at here.
  if (const TBoardSize* s = BoardSizeOfCells(ReadLayoutText(c.layouttext).count)) SetSize(*s, c);
}

void ParseGoal(std::string_view text, Case& c) {
  const int g = FindGoal(text);
  if (g < 0) throw BadInput("unknown goal '" + Quote(text) + "' (one of standard, zigzag, spiral)");
  c.targettype = g;
}

void ParseWeight(std::string_view text, Case& c) {
  std::int32_t w = 0;
  if (!TryStrToInt(text, w)) throw BadInput("bad weight: '" + Quote(text) + "' is not a valid integer value");
  c.weight = SolveWeight(w);  // as the window does: 0 becomes 1
}

void ParseHeuristics(std::string_view text, Case& c) {
  c.linear = c.lastmoves = c.corner = false;
  const std::string h = Lower(text);
  if (h == "none") return;
  if (h == "all") {
    c.linear = c.lastmoves = c.corner = true;
    return;
  }
  if (h.empty()) throw BadInput("empty heuristics list (give linear,lastmoves,corner, all or none)");
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = h.find(',', start);
    const std::string item = h.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item == "linear") c.linear = true;
    else if (item == "lastmoves") c.lastmoves = true;
    else if (item == "corner") c.corner = true;
    else throw BadInput("unknown heuristic '" + Quote(item) + "' (linear, lastmoves, corner; all or none stand alone)");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void ParseLayout(Case& c) {
  const int n = c.ncols * c.nrows;
  const std::string need = "layout for " + c.sizetext + " must be (a,b,...) with the " + std::to_string(n) +
                           " numbers 0 to " + std::to_string(n - 1) + ", 0 for the blank";
  const TLayoutText r = ReadLayoutText(c.layouttext, TBoardDims{c.ncols, c.nrows});
  if (r.Ok()) {
    c.layout = r.cells;
    return;
  }
  const std::string bad = "bad layout '" + Quote(Trim(c.layouttext)) + "': ";
  switch (r.fault) {
    case TLayoutFault::kNone: break;
    case TLayoutFault::kEmpty:
    case TLayoutFault::kNoOpening:
    case TLayoutFault::kNoClosing: throw BadInput(bad + need);
    case TLayoutFault::kTooLong: throw BadInput(bad + std::to_string(r.length) + " characters, too long; " + need);
    case TLayoutFault::kNoNumbers:
    case TLayoutFault::kMissingNumber:
    case TLayoutFault::kNotANumber: throw BadInput(bad + "'" + Quote(r.item) + "' is not a tile number; " + need);
    case TLayoutFault::kUnknownSize:
    case TLayoutFault::kNoSuchSize:
    case TLayoutFault::kWrongCount: throw BadInput(bad + std::to_string(r.count) + " numbers; " + need);
    case TLayoutFault::kNotATile: throw BadInput(bad + r.item + " is not a tile of " + c.sizetext + "; " + need);
    case TLayoutFault::kTwice: throw BadInput(bad + r.item + " appears twice; " + need);
  }
  throw BadInput(bad + need);
}

std::size_t ParseMegabytes(std::string_view text) {
  std::int32_t mb = 0;
  if (!TryStrToInt(text, mb) || mb <= 0)
    throw BadInput("bad memory budget '" + Quote(text) + "' (a positive number of megabytes)");
  return static_cast<std::size_t>(mb) << 20;
}

namespace {

// Steps the search through its first `count` expansions, writing a line for each; the rest of
// the search is left to run as it would. The lines go out in blocks, and those made before an
// error are written before it passes on.
TSearchDriver TraceDriver(std::uint64_t count) {
  return [count](TSearch& search) {
    std::string lines;
    try {
      for (std::uint64_t n = 0; n < count && search.Step(); ++n) {
        lines += TraceLine(*search.Taken());
        if (lines.size() >= (std::size_t{1} << 16)) WriteOut(std::exchange(lines, std::string()));
      }
    } catch (...) {
      WriteOut(lines);
      throw;
    }
    WriteOut(lines);
  };
}

}  // namespace

std::string TraceLine(const TTakenNode& t) {
  const TNodeView& v = t.node;
  std::string j = "{\"loop\":" + std::to_string(t.loop);
  j += ",\"layout\":" + JsonText(SliderCore::CellsToText(v.cells));
  j += ",\"depth\":" + std::to_string(v.depth);
  j += ",\"move\":" + JsonText(std::string(1, v.move));
  j += ",\"dist\":" + std::to_string(v.dist);
  j += ",\"corner\":" + std::to_string(v.corner);
  j += ",\"lastmoves\":" + std::to_string(v.lastmoves);
  j += ",\"linear\":" + std::to_string(v.linear);
  j += ",\"extra\":" + std::to_string(v.extra);
  j += ",\"fval\":" + std::to_string(v.fval);
  j += ",\"pathcost\":" + std::to_string(v.pathcost);
  j += ",\"open\":" + std::to_string(t.open);
  j += ",\"closed\":" + std::to_string(t.closed);
  return j + "}\n";
}

std::string CaseName(const Case& c) { return c.sizetext + " " + Quote(c.layouttext.empty() ? SliderCore::CellsToText(c.layout) : c.layouttext); }

lab::LabCase LabCaseOf(const Case& c) {
  lab::LabCase l;
  l.ncols = c.ncols;
  l.nrows = c.nrows;
  l.targettype = c.targettype;
  l.weight = c.weight;
  l.heuristics = (c.linear ? lab::kLinear : 0) | (c.lastmoves ? lab::kLastMoves : 0) | (c.corner ? lab::kCorner : 0);
  l.layout = c.layout;
  return l;
}

Result Run(const Case& c, const RunSettings& settings) {
  lab::RunOptions options;
  options.memorylimit = settings.memorylimit;
  options.maxexpansions = settings.maxexpansions;
  options.block = settings.block;
  if (settings.trace) options.drive = TraceDriver(settings.trace);
  if (settings.progress)
    options.progress = [](const TSearch& search) {
      if (search.Status() != TSearchStatus::kRunning) return;
      const TStatsrec& s = search.Figures();
      char line[256];
      std::snprintf(line, sizeof line, "progress: loops %lld, checked %d, active %d, depth %d, distance %d, fval %lld",
                    static_cast<long long>(s.loops), s.maxchecked, s.activecount, s.maxdepth, s.curdist,
                    static_cast<long long>(s.curfval));
      ErrorLine(line);
    };
  const lab::LabCase lc = LabCaseOf(c);
  const lab::CaseRun run = lab::RunCase(lc, options);
  if (run.outcome == lab::Outcome::kMemoryBudget && !settings.csv) throw EOutOfMemory(run.error);

  Result r;
  r.reason = lab::OutcomeWord(run.outcome);
  r.solved = lab::Found(run.outcome);
  r.path = run.path;
  r.statslines = run.statslines;
  r.record = lab::RecordOf(lc, run);
  r.error = run.error;
  if (run.outcome == lab::Outcome::kNodeBudget)
    ErrorLine("tilora-solve: the node budget ran out after " + optimal::GroupDigits(static_cast<std::uint64_t>(run.figures.loops)) +
              " expansions");

  const TStatsrec& s = run.figures;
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
  j += JsonMeasurements(run.seconds, settings);
  j += "}";
  return r;
}

std::string JsonMeasurements(double seconds, const RunSettings& settings) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.6f", seconds);
  return ",\"seconds\":" + std::string(secs) +
         ",\"peak_rss_bytes\":" + std::to_string(settings.processpeak ? PeakRss() : CasePeak());
}

}  // namespace tilora::cli
