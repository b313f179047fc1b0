// SPDX-License-Identifier: GPL-3.0-or-later
// A small model of tilora-solve's input rules, written apart from the parsers, and the checks
// that hold the parsers to it. Shared by the seeded fuzz in ctest and the libFuzzer target.
//
// Each field has a model that says Valid (with the value it must give), Invalid, or Unknown (the
// model does not decide: hexadecimal numbers and blanks before a number are left to the
// parsers' own tests). A parser's answer is wrong when it accepts what the model calls Invalid,
// rejects input whose every part the model calls Valid, gives a value other than the model's,
// throws anything but BadInput, or writes a message that is empty or spans more than one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Case.h"

namespace tilora::clitest {

enum class Verdict { kValid, kInvalid, kUnknown };

template <typename T>
struct Judged {
  Verdict verdict = Verdict::kUnknown;
  T value{};
};

template <typename T>
Judged<T> Valid(T v) {
  return {Verdict::kValid, v};
}
template <typename T>
Judged<T> Invalid() {
  return {Verdict::kInvalid, T{}};
}
template <typename T>
Judged<T> Unknown() {
  return {Verdict::kUnknown, T{}};
}

inline char LowerChar(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

inline std::string LowerText(const std::string& s) {
  std::string r = s;
  for (char& ch : r) ch = LowerChar(ch);
  return r;
}

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

struct Size {
  int cols = 0, rows = 0;
  std::string name;
};

// "CxR" or "CXR": C columns and R rows, each 2 to 10 written plainly in decimal.
inline Judged<Size> JudgeSize(const std::string& t) {
  for (int c = 2; c <= 10; ++c)
    for (int r = 2; r <= 10; ++r)
      if (LowerText(t) == std::to_string(c) + "x" + std::to_string(r)) return Valid(Size{c, r, std::to_string(c) + "X" + std::to_string(r)});
  return Invalid<Size>();
}

// The window's six sizes, the ones the optimal solver and its databases cover today.
inline bool WindowSize(const Size& s) {
  return (s.cols == s.rows && s.cols <= 5) || (s.cols == 4 && (s.rows == 2 || s.rows == 3));
}

// Whether a solver takes a board of that size: the weighted search every size, the optimal
// solver every board of up to 25 cells.
inline Verdict JudgeCoverage(const Size& s, bool optimal) {
  if (!optimal) return Verdict::kValid;
  if (s.cols * s.rows > 25) return Verdict::kInvalid;
  return Verdict::kValid;
}

inline Judged<int> JudgeGoal(const std::string& t) {
  const std::string g = LowerText(t);
  if (g == "standard") return Valid(0);
  if (g == "zigzag") return Valid(1);
  if (g == "spiral") return Valid(2);
  return Invalid<int>();
}

// Bit 0 linear, bit 1 lastmoves, bit 2 corner.
inline Judged<int> JudgeHeuristics(const std::string& t) {
  const std::string h = LowerText(t);
  if (h == "none") return Valid(0);
  if (h == "all") return Valid(7);
  int bits = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = h.find(',', start);
    const std::string item = h.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item == "linear") bits |= 1;
    else if (item == "lastmoves") bits |= 2;
    else if (item == "corner") bits |= 4;
    else return Invalid<int>();
    if (comma == std::string::npos) return Valid(bits);
    start = comma + 1;
  }
}

// Plain decimal texts of up to nine digits are decided here (no overflow is possible); a text
// with a character no whole number can hold is Invalid; the rest is Unknown.
inline Judged<std::int64_t> JudgeInteger(const std::string& t) {
  if (t.empty()) return Invalid<std::int64_t>();
  for (const char ch : t) {
    const bool possible = IsDigit(ch) || ch == ' ' || ch == '+' || ch == '-' || ch == '$' || ch == 'x' ||
                          ch == 'X' || (LowerChar(ch) >= 'a' && LowerChar(ch) <= 'f');
    if (!possible) return Invalid<std::int64_t>();
  }
  std::size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') i = 1;
  const std::size_t ndigits = t.size() - i;
  bool digits = ndigits >= 1 && ndigits <= 9;
  for (std::size_t k = i; k < t.size(); ++k) digits = digits && IsDigit(t[k]);
  if (!digits) return Unknown<std::int64_t>();
  const std::int64_t v = std::stoll(t.substr(i));
  return Valid(negative ? -v : v);
}

inline Judged<std::int32_t> JudgeWeight(const std::string& t) {
  const Judged<std::int64_t> j = JudgeInteger(t);
  if (j.verdict != Verdict::kValid) return {j.verdict, 0};
  return Valid(static_cast<std::int32_t>(j.value == 0 ? 1 : j.value));  // 0 becomes 1
}

inline Judged<std::size_t> JudgeMegabytes(const std::string& t) {
  const Judged<std::int64_t> j = JudgeInteger(t);
  if (j.verdict != Verdict::kValid) return {j.verdict, 0};
  if (j.value <= 0) return Invalid<std::size_t>();
  return Valid(static_cast<std::size_t>(j.value) << 20);
}

inline Judged<int> JudgeJobs(const std::string& t) {
  const Judged<std::int64_t> j = JudgeInteger(t);
  if (j.verdict != Verdict::kValid) return {j.verdict, 0};
  if (j.value < 0 || j.value > cli::kMaxJobs) return Invalid<int>();
  return Valid(static_cast<int>(j.value));
}

// --max-nodes and --max-expansions: one to 18 decimal digits, not all zeros.
inline Judged<std::uint64_t> JudgeNodes(const std::string& t) {
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return Invalid<std::uint64_t>();
  const std::uint64_t n = std::stoull(t);
  if (n == 0) return Invalid<std::uint64_t>();
  return Valid(n);
}

// --seed: one to ten decimal digits, at most 4294967295.
inline Judged<std::uint32_t> JudgeSeed(const std::string& t) {
  if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return Invalid<std::uint32_t>();
  const std::uint64_t n = std::stoull(t);
  if (n > 4294967295ull) return Invalid<std::uint32_t>();
  return Valid(static_cast<std::uint32_t>(n));
}

// --count: one to seven decimal digits, 1 to 1000000.
inline Judged<int> JudgeCount(const std::string& t) {
  if (t.empty() || t.size() > 7 || t.find_first_not_of("0123456789") != std::string::npos) return Invalid<int>();
  const long n = std::stol(t);
  if (n < 1 || n > 1000000) return Invalid<int>();
  return Valid(static_cast<int>(n));
}

inline std::string TrimBlanks(const std::string& s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// "(a,b,...)", at most 1000 characters: blanks (line breaks too) around the whole and around each
// number; numbers of one to six digits forming a permutation of 0 to n-1.
inline Judged<std::vector<std::uint8_t>> JudgeLayout(const std::string& text, int n) {
  using L = std::vector<std::uint8_t>;
  const std::string t = TrimBlanks(text);
  if (t.size() < 2 || t.size() > 1000 || t.front() != '(' || t.back() != ')') return Invalid<L>();
  L cells;
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  std::string item;
  const std::string body = t.substr(1, t.size() - 2) + ",";
  for (const char ch : body) {
    if (ch != ',') {
      item += ch;
      continue;
    }
    const std::string v = TrimBlanks(item);
    item.clear();
    if (v.empty() || v.size() > 6) return Invalid<L>();
    for (const char d : v)
      if (!IsDigit(d)) return Invalid<L>();
    const int k = std::stoi(v);
    if (k >= n || seen[static_cast<std::size_t>(k)]) return Invalid<L>();
    seen[static_cast<std::size_t>(k)] = true;
    cells.push_back(static_cast<std::uint8_t>(k));
  }
  if (static_cast<int>(cells.size()) != n) return Invalid<L>();
  return Valid(cells);
}

// The size a layout given without --size is read for: "(...)" with as many comma-separated
// items as a board has cells takes that board; anything else is read for 4X4.
inline std::string SizeOfLayout(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.size() < 2 || t.size() > 1000 || t.front() != '(' || t.back() != ')') return "4X4";
  std::size_t items = 1;
  for (const char ch : t) items += ch == ',';
  switch (items) {
    case 4: return "2X2";
    case 9: return "3X3";
    case 25: return "5X5";
    case 8: return "4X2";
    case 12: return "4X3";
    default: return "4X4";
  }
}

// What the model says of a whole input, and what it expects the parser to give.
struct Expect {
  Verdict verdict = Verdict::kValid;  // Invalid as soon as one part is
  void Take(Verdict v) {
    if (v == Verdict::kInvalid || verdict == Verdict::kInvalid) verdict = Verdict::kInvalid;
    else if (v == Verdict::kUnknown) verdict = Verdict::kUnknown;
  }
};

// Input a message quotes is cut to cli::kQuoteLimit characters, so no message grows with its
// input; the rest of any message is a few hundred characters at most.
inline constexpr std::size_t kLongestMessage = 4 * (4 * cli::kQuoteLimit + 3) + 400;

// A message the program may print: not empty, one line, no control characters, bounded.
inline std::string CheckMessage(const std::string& m) {
  if (m.empty()) return "empty message";
  if (m.size() > kLongestMessage) return "message of " + std::to_string(m.size()) + " characters";
  for (const char ch : m) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == 0x7f) return "message holds control character " + std::to_string(u) + ": " + cli::OneLine(m);
  }
  return "";
}

// Compares a case the parser gave with what the model makes of the five fields.
inline std::string CheckCase(const cli::Case& c, const std::string& size, const std::string& goal,
                             const std::string& weight, const std::string& heuristics, const std::string& layout) {
  const Judged<Size> s = JudgeSize(size);
  if (s.verdict == Verdict::kInvalid) return "size '" + cli::OneLine(size) + "' accepted";
  if (c.sizetext != s.value.name || c.ncols != s.value.cols || c.nrows != s.value.rows)
    return "size '" + cli::OneLine(size) + "' read as " + c.sizetext;
  const Judged<int> g = JudgeGoal(goal);
  if (g.verdict == Verdict::kInvalid) return "goal '" + cli::OneLine(goal) + "' accepted";
  if (c.targettype != g.value) return "goal '" + cli::OneLine(goal) + "' read as " + std::to_string(c.targettype);
  const Judged<std::int32_t> w = JudgeWeight(weight);
  if (w.verdict == Verdict::kInvalid) return "weight '" + cli::OneLine(weight) + "' accepted";
  if (c.weight == 0) return "weight 0 kept (it becomes 1)";
  if (w.verdict == Verdict::kValid && c.weight != w.value)
    return "weight '" + cli::OneLine(weight) + "' read as " + std::to_string(c.weight);
  const Judged<int> h = JudgeHeuristics(heuristics);
  if (h.verdict == Verdict::kInvalid) return "heuristics '" + cli::OneLine(heuristics) + "' accepted";
  const int bits = (c.linear ? 1 : 0) | (c.lastmoves ? 2 : 0) | (c.corner ? 4 : 0);
  if (bits != h.value) return "heuristics '" + cli::OneLine(heuristics) + "' read as " + std::to_string(bits);
  const Judged<std::vector<std::uint8_t>> l = JudgeLayout(layout, s.value.cols * s.value.rows);
  if (l.verdict == Verdict::kInvalid) return "layout '" + cli::OneLine(layout) + "' accepted for " + c.sizetext;
  if (c.layout != l.value) return "layout '" + cli::OneLine(layout) + "' read wrongly";
  return "";
}

// The verdict of the model on the five fields (for a rejection: was it right to reject?).
inline Verdict JudgeFields(const std::string& size, const std::string& goal, const std::string& weight,
                           const std::string& heuristics, const std::string& layout) {
  Expect e;
  const Judged<Size> s = JudgeSize(size);
  e.Take(s.verdict);
  e.Take(JudgeGoal(goal).verdict);
  e.Take(JudgeWeight(weight).verdict);
  e.Take(JudgeHeuristics(heuristics).verdict);
  if (s.verdict == Verdict::kValid) e.Take(JudgeLayout(layout, s.value.cols * s.value.rows).verdict);
  return e.verdict;
}

struct Outcome {
  bool rejected = false;
  std::string message;  // the BadInput's text when rejected
  std::string fault;    // empty when the parser did right
};

// Runs a parse: a BadInput marks the outcome rejected, with its message checked; any other
// error is a fault. False when the parse threw something other than BadInput.
template <class Parse>
bool RunParse(Outcome& out, Parse&& parse) {
  try {
    parse();
  } catch (const cli::BadInput& e) {
    out.rejected = true;
    out.message = e.what();
    out.fault = CheckMessage(out.message);
  } catch (const std::exception& e) {
    out.fault = std::string("threw something other than BadInput: ") + cli::OneLine(e.what());
    return false;
  }
  return true;
}

// Parses the arguments (those after the program's name) and holds the answer to the model.
inline Outcome TryArguments(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"tilora-solve"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Outcome out;
  std::optional<cli::Options> o;
  if (!RunParse(out, [&] { o = cli::ParseArguments(static_cast<int>(argv.size()), argv.data()); })) return out;

  // The model: walk the arguments as the grammar reads them.
  Expect e;
  std::string size = "4X4", goal = "standard", weight = "5", heuristics = "none", batch;
  std::vector<std::string> layouts;
  bool json = false, progress = false, single = false, havebatch = false;
  std::size_t memory = 0;
  bool memoryknown = true;
  int jobs = 1;
  bool havejobs = false, jobsknown = true;
  bool optimal = false, build = false, weighted = false, havenodes = false, nodesknown = true;
  std::uint64_t nodes = 0;
  bool csv = false, optimaltoo = false, haveexpansions = false, expansionsknown = true;
  std::uint64_t expansions = 0;
  bool random = false, haveseed = false, havecount = false, seedknown = true, countknown = true;
  std::uint32_t seed = 0;
  int count = 1;
  bool havetrace = false, traceknown = true;
  std::uint64_t trace = 0;
  std::vector<std::string> given;
  using Mode = cli::Options::Mode;
  std::optional<Mode> early;
  const auto valued = [](const std::string& a) {
    return a == "--size" || a == "--goal" || a == "--weight" || a == "--heuristics" || a == "--max-memory" ||
           a == "--batch" || a == "--jobs" || a == "--max-nodes" || a == "--max-expansions" || a == "--seed" ||
           a == "--count" || a == "--trace";
  };
  for (std::size_t i = 0; i < args.size() && !early && e.verdict != Verdict::kInvalid; ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") early = Mode::kHelp;
    else if (a == "--version") early = Mode::kVersion;
    else if (valued(a)) {
      if (i + 1 >= args.size()) {
        e.Take(Verdict::kInvalid);
        break;
      }
      // An option with a value may come once: a second value would silently win.
      if (std::find(given.begin(), given.end(), a) != given.end()) {
        e.Take(Verdict::kInvalid);
        break;
      }
      given.push_back(a);
      const std::string& v = args[++i];
      if (a == "--jobs") {
        const Judged<int> j = JudgeJobs(v);
        e.Take(j.verdict);
        jobs = j.value, havejobs = true, jobsknown = j.verdict == Verdict::kValid;
      }
      if (a == "--size") size = v, e.Take(JudgeSize(v).verdict), single = true;
      if (a == "--goal") goal = v, e.Take(JudgeGoal(v).verdict), single = true;
      if (a == "--weight") weight = v, e.Take(JudgeWeight(v).verdict), single = weighted = true;
      if (a == "--heuristics") heuristics = v, e.Take(JudgeHeuristics(v).verdict), single = weighted = true;
      if (a == "--max-nodes") {
        const Judged<std::uint64_t> n = JudgeNodes(v);
        e.Take(n.verdict);
        nodes = n.value, havenodes = true, nodesknown = n.verdict == Verdict::kValid;
      }
      if (a == "--trace") {
        // A count of expansions, read as the node budget is.
        const Judged<std::uint64_t> n = JudgeNodes(v);
        e.Take(n.verdict);
        trace = n.value, havetrace = true, traceknown = n.verdict == Verdict::kValid;
      }
      if (a == "--max-expansions") {
        const Judged<std::uint64_t> n = JudgeNodes(v);
        e.Take(n.verdict);
        expansions = n.value, haveexpansions = true, expansionsknown = n.verdict == Verdict::kValid;
      }
      if (a == "--batch") batch = v, havebatch = true;
      if (a == "--seed") {
        const Judged<std::uint32_t> j = JudgeSeed(v);
        e.Take(j.verdict);
        seed = j.value, haveseed = true, seedknown = j.verdict == Verdict::kValid;
      }
      if (a == "--count") {
        const Judged<int> j = JudgeCount(v);
        e.Take(j.verdict);
        count = j.value, havecount = true, countknown = j.verdict == Verdict::kValid;
      }
      if (a == "--max-memory") {
        const Judged<std::size_t> m = JudgeMegabytes(v);
        e.Take(m.verdict);
        memory = m.value;
        memoryknown = m.verdict == Verdict::kValid;
      }
    } else if (a == "--json") json = true, single = true;
    else if (a == "--progress") progress = true;
    else if (a == "--optimal") optimal = true;
    else if (a == "--build-databases") build = true;
    else if (a == "--csv") csv = true;
    else if (a == "--optimal-too") optimaltoo = true;
    else if (a == "--random-layout") random = true;
    else if (a.size() > 2 && a.rfind("--", 0) == 0) e.Take(Verdict::kInvalid);
    else {
      layouts.push_back(a);
      if (layouts.size() > 1) e.Take(Verdict::kInvalid);
    }
  }
  const bool havesize = std::find(given.begin(), given.end(), "--size") != given.end();
  const bool havememory = std::find(given.begin(), given.end(), "--max-memory") != given.end();
  if (!early && e.verdict != Verdict::kInvalid) {
    if (random) {
      // Only the board's size and goal, the seed and the count go with it.
      if (!layouts.empty() || havebatch || havejobs || weighted || havenodes || optimal || json || build || progress ||
          havememory || haveexpansions || csv || optimaltoo || havetrace)
        e.Take(Verdict::kInvalid);
    } else if (haveseed || havecount) {
      e.Take(Verdict::kInvalid);  // for --random-layout only
    } else if (build) {
      // Only the board's size and goal, the memory budget and --progress go with it.
      if (!layouts.empty() || havebatch || havejobs || weighted || havenodes || optimal || json || haveexpansions || csv ||
          optimaltoo || havetrace)
        e.Take(Verdict::kInvalid);
      const Judged<Size> s = JudgeSize(size);
      if (havesize && s.verdict == Verdict::kValid) e.Take(JudgeCoverage(s.value, true));
    } else if ((optimal && weighted) || (havenodes && !optimal) || (havetrace && (optimal || havebatch))) {
      e.Take(Verdict::kInvalid);
    } else if ((haveexpansions && optimal) || (optimaltoo && !csv) || (csv && (optimal || !havebatch))) {
      // --max-expansions is the weighted search's; --csv its batch's, --optimal-too with it.
      e.Take(Verdict::kInvalid);
    } else if (havebatch) {
      if (single || !layouts.empty()) e.Take(Verdict::kInvalid);
    } else if (havejobs) {
      e.Take(Verdict::kInvalid);  // --jobs is for batches
    } else if (layouts.empty()) {
      e.Take(Verdict::kInvalid);
    } else {
      if (!havesize) size = SizeOfLayout(layouts[0]);
      const Judged<Size> s = JudgeSize(size);
      if (s.verdict == Verdict::kValid) {
        e.Take(JudgeCoverage(s.value, optimal));
        e.Take(JudgeLayout(layouts[0], s.value.cols * s.value.rows).verdict);
      }
    }
  }

  const std::string shown = "arguments accepted although the model rejects them";
  if (out.rejected) {
    if (out.fault.empty() && !early && e.verdict == Verdict::kValid)
      out.fault = "valid arguments rejected: " + out.message;
    return out;
  }
  if (e.verdict == Verdict::kInvalid && !early) return out.fault = shown, out;
  if (early) {
    if (o->mode != *early) out.fault = "--help or --version not obeyed";
    return out;
  }
  if (o->progress != progress) return out.fault = "--progress read wrongly", out;
  if (memoryknown && o->memorylimit != memory) return out.fault = "--max-memory read wrongly", out;
  if (o->memorylimit == 0 && memory != 0) return out.fault = "--max-memory lost", out;
  if (random) {
    if (o->mode != Mode::kRandomLayout) return out.fault = "--random-layout not obeyed", out;
    const Judged<Size> s = JudgeSize(size);
    if (o->single.ncols != s.value.cols || o->single.nrows != s.value.rows || o->single.sizetext != s.value.name)
      return out.fault = "--size read wrongly for --random-layout", out;
    if (o->single.targettype != JudgeGoal(goal).value) return out.fault = "--goal read wrongly for --random-layout", out;
    if (o->haveseed != haveseed || (seedknown && o->seed != seed)) return out.fault = "--seed read wrongly", out;
    if (countknown && o->count != count) return out.fault = "--count read wrongly", out;
    return out;
  }
  if (build) {
    if (o->mode != Mode::kBuildDatabases) return out.fault = "--build-databases not obeyed", out;
    if (o->havesize != (std::find(given.begin(), given.end(), "--size") != given.end())) out.fault = "--size lost";
    return out;
  }
  if (o->optimal != optimal) return out.fault = "--optimal read wrongly", out;
  if (nodesknown && o->maxnodes != nodes) return out.fault = "--max-nodes read wrongly", out;
  if (expansionsknown && o->maxexpansions != static_cast<std::int64_t>(expansions))
    return out.fault = "--max-expansions read wrongly", out;
  if (o->csv != csv || o->optimaltoo != optimaltoo) return out.fault = "--csv or --optimal-too read wrongly", out;
  if (havebatch) {
    if (o->mode != Mode::kBatch || o->batch != batch) out.fault = "--batch read wrongly";
    else if (jobsknown && o->jobs != jobs) out.fault = "--jobs read wrongly";
    return out;
  }
  if (o->mode != Mode::kSolve) return out.fault = "a single case not read as one", out;
  if (o->json != json) return out.fault = "--json read wrongly", out;
  if (traceknown && o->trace != trace) return out.fault = "--trace read wrongly", out;
  out.fault = CheckCase(o->single, size, goal, weight, heuristics, layouts[0]);
  return out;
}

// Parses a batch given as text under the file name `name` and holds the answer to the model.
inline Outcome TryBatch(const std::string& text, const std::string& name) {
  Outcome out;
  std::vector<cli::BatchCase> cases;
  if (!RunParse(out, [&] {
        std::istringstream in(text);
        cases = cli::ParseBatch(in, name);
      }))
    return out;
  if (out.rejected) {
    if (!out.fault.empty()) return out;
  }

  // The model: split into lines, skip blank and comment lines, judge the rest in order.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    start = nl == std::string::npos ? text.size() : nl + 1;
  }
  std::size_t next = 0;  // the next case the parser gave
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int lineno = static_cast<int>(k) + 1;
    std::string line = lines[k];
    const std::string prefix = name + ":" + std::to_string(lineno) + ": ";
    Verdict v = Verdict::kValid;
    std::vector<std::string> f;
    if (line.size() > 65536) {
      v = Verdict::kInvalid;
    } else {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      std::size_t s = 0;
      for (;;) {
        const std::size_t tab = line.find('\t', s);
        f.push_back(line.substr(s, tab == std::string::npos ? std::string::npos : tab - s));
        if (tab == std::string::npos) break;
        s = tab + 1;
      }
      v = f.size() == 5 ? JudgeFields(f[0], f[1], f[2], f[3], f[4]) : Verdict::kInvalid;
    }
    if (out.rejected && out.message.rfind(prefix, 0) == 0) {
      if (v == Verdict::kValid) out.fault = "valid line " + std::to_string(lineno) + " rejected: " + out.message;
      return out;  // the parser stopped here
    }
    if (v == Verdict::kInvalid) {
      out.fault = out.rejected ? "rejected at the wrong line (line " + std::to_string(lineno) + " is the first bad one): " +
                                     out.message
                               : "bad line " + std::to_string(lineno) + " accepted";
      return out;
    }
    if (out.rejected) continue;  // a line the parser passed on its way to the one it rejected
    if (next >= cases.size() || cases[next].line != lineno)
      return out.fault = "line " + std::to_string(lineno) + " gave no case", out;
    out.fault = CheckCase(cases[next].c, f[0], f[1], f[2], f[3], f[4]);
    if (!out.fault.empty()) {
      out.fault = "line " + std::to_string(lineno) + ": " + out.fault;
      return out;
    }
    ++next;
  }
  if (out.rejected) out.fault = "rejected with a message naming no line of the input: " + out.message;
  else if (next != cases.size()) out.fault = "more cases than case lines";
  return out;
}

}  // namespace tilora::clitest
