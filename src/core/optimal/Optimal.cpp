// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/Optimal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "optimal/DatabaseFile.h"
#include "optimal/Databases.h"
#include "optimal/Ida.h"
#include "optimal/Parallel.h"
#include "optimal/Partition.h"
#include "optimal/Placement.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

bool Stopped(const Options& o) { return o.stop && o.stop->load(std::memory_order_relaxed); }

// Seconds of one core's work a strong database's build takes (measured with make bench-optimal
// on a 15-core machine: the build's time times the cores it ran on), for StrongTable's estimate.
constexpr double kStrongCoreSeconds4x3 = 5, kStrongCoreSeconds4x4 = 600, kStrongCoreSeconds5x5 = 3000;

// The heuristic a call uses, ready to search with, and how it was got.
struct Heuristic {
  std::shared_ptr<const ExactTable> exact;
  std::shared_ptr<const PatternDatabase> db;
  DatabaseReport report;
};

std::string CacheDirOf(const Options& o) { return o.cachedir ? *o.cachedir : DefaultCacheDir(); }

// Which database the options ask for: the exact table, or a partition, and before it the strong
// partition when its file is there to load.
struct Choice {
  bool exact = false;
  Partition part;
  std::optional<Partition> strong;  // tried first, never built: when it cannot be loaded, part
};

Choice Pick(const Puzzle& p, const Options& o) {
  Choice c;
  const bool fits = p.n <= ExactTable::kMaxCells;
  if (o.strong) {
    std::optional<Partition> strong = StrongPartitionFor(p);
    if (!strong) throw std::invalid_argument("no strong database for " + p.name);
    c.part = std::move(*strong);
  } else if (o.partition == "exact") {
    if (!fits) throw std::invalid_argument("no exact table for " + p.name + " (boards of up to 9 cells have one)");
    c.exact = true;
  } else if (!o.partition.empty()) {
    c.part = PartitionNamed(p, o.partition);
  } else if (fits) {
    c.exact = true;
  } else {
    const std::vector<Partition> parts = PartitionsFor(p);
    c.part = parts.back();
    for (const Partition& x : parts)
      if (o.maxmemory == 0 || PartitionBytes(p, x) <= o.maxmemory) {
        c.part = x;
        break;
      }
    std::optional<Partition> strong = StrongPartitionFor(p);
    if (strong && (o.maxmemory == 0 || PartitionBytes(p, *strong) <= o.maxmemory) &&
        DatabaseAvailable(p, *strong, CacheDirOf(o)))
      c.strong = std::move(strong);
  }
  return c;
}

Heuristic Get(const Puzzle& p, const Choice& choice, const Options& o) {
  Heuristic h;
  if (choice.exact) {
    const auto t0 = Clock::now();
    h.exact = GetExactTable(p);
    h.report.database = p.name + " exact";
    h.report.bytes = h.exact->Bytes();
    h.report.how = DatabaseReport::How::kExact;
    h.report.seconds = Since(t0);
    return h;
  }
  DatabaseUse use;
  use.cachedir = CacheDirOf(o);
  use.nofolder = !o.cachedir && use.cachedir.empty();
  use.stop = o.stop;
  use.note = o.note;
  Obtained got;
  double before = 0;  // spent on a strong database that could not be loaded
  const Partition* const strong = choice.strong ? &*choice.strong : nullptr;
  for (const Partition* part : {strong, &choice.part}) {
    if (!part) continue;
    h.report.database = p.name + " " + part->name;
    use.build = part != strong;
    if (o.progress)
      use.building = [&](double fraction) {
        Progress pr;
        pr.building = true;
        pr.database = h.report.database;
        pr.fraction = fraction;
        o.progress(pr);
      };
    const auto t0 = Clock::now();
    got = GetPatternDatabase(p, *part, use);
    if (got.how != Obtained::How::kMissing) break;
    before += Since(t0);
  }
  h.db = got.db;
  if (!h.db) return h;
  h.report.bytes = h.db->Bytes();
  h.report.file = got.file;
  h.report.unsaved = got.unsaved;
  h.report.seconds = got.seconds + before;
  h.report.how = got.how == Obtained::How::kShared   ? DatabaseReport::How::kInMemory
                 : got.how == Obtained::How::kLoaded ? DatabaseReport::How::kLoaded
                                                     : DatabaseReport::How::kBuilt;
  return h;
}

IdaLimits Limits(const Options& o, const std::string& name, std::uint64_t maxnodes, int weight, int threads = 1) {
  IdaLimits l;
  l.stop = o.stop;
  l.threads = threads;
  l.maxnodes = maxnodes;
  l.weight = weight;
  l.interval = o.progressinterval;
  if (o.progress)
    l.progress = [&o, name](std::uint64_t nodes, int bound) {
      Progress pr;
      pr.database = name;
      pr.nodes = nodes;
      pr.bound = bound;
      o.progress(pr);
    };
  return l;
}

// What every call does before it searches: the checks of the input and of the database asked
// for, then in the window's order parity and a board at its goal, then the database itself.
struct Start {
  const Puzzle* p = nullptr;
  std::optional<Outcome> end;  // set when the call ends here: nothing to search, or stopped
  Heuristic h;
};

Start Begin(const Problem& problem, const Options& o) {
  Start s;
  s.p = &PuzzleFor(problem.ncols, problem.nrows, problem.targettype);
  CheckCells(*s.p, problem.cells);
  const Choice choice = Pick(*s.p, o);
  if (ParityOf(*s.p, problem.cells) != s.p->parity) s.end = Outcome::kParity;
  else if (problem.cells == s.p->goal) s.end = Outcome::kAlreadySolved;
  else if (Stopped(o)) s.end = Outcome::kStopped;
  if (s.end) return s;
  s.h = Get(*s.p, choice, o);
  if (!s.h.exact && !s.h.db) s.end = Outcome::kStopped;
  return s;
}

Outcome FromIda(IdaResult::End end) {
  switch (end) {
    case IdaResult::End::kFound: return Outcome::kSolved;
    case IdaResult::End::kBudget: return Outcome::kBudget;
    case IdaResult::End::kStopped: break;
  }
  return Outcome::kStopped;
}

}  // namespace

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::kSolved: return "solved";
    case Outcome::kAlreadySolved: return "already-solved";
    case Outcome::kParity: return "parity";
    case Outcome::kBudget: return "budget";
    case Outcome::kStopped: break;
  }
  return "stopped";
}

std::string GroupDigits(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Solution::Summary() const {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", seconds);
  const std::size_t moves = path.size();
  return "Optimal: " + std::to_string(moves) + (moves == 1 ? " move, " : " moves, ") + GroupDigits(nodes) +
         (nodes == 1 ? " node, " : " nodes, ") + secs + " s";
}

Solution SolveOptimal(const Problem& problem, const Options& o) {
  Solution s;
  const Start st = Begin(problem, o);
  const Heuristic& h = st.h;
  s.database = h.report.database;
  s.databaseseconds = h.report.how == DatabaseReport::How::kInMemory ? 0 : h.report.seconds;
  if (st.end) {
    s.outcome = *st.end;
    s.optimal = s.outcome == Outcome::kAlreadySolved;
    return s;
  }
  const auto t0 = Clock::now();
  if (h.exact) {
    s.path = h.exact->Path(problem.cells);
    s.outcome = Outcome::kSolved;
  } else {
    const IdaResult r = RunIda(*h.db, problem.cells, Limits(o, h.report.database, o.maxnodes, 1, o.threads));
    s.outcome = FromIda(r.end);
    s.nodes = r.nodes;
    s.lowerbound = r.bound;
    if (r.end == IdaResult::End::kFound) s.path = r.path;
  }
  if (s.outcome == Outcome::kSolved) {
    s.optimal = true;
    s.lowerbound = static_cast<int>(s.path.size());
  }
  s.seconds = Since(t0);
  return s;
}

Hint GetHint(const Problem& problem, const Options& o) {
  Hint hint;
  const Start st = Begin(problem, o);
  const Puzzle& p = *st.p;
  const Heuristic& h = st.h;
  if (st.end) {
    hint.outcome = *st.end;
    return hint;
  }
  const auto t0 = Clock::now();
  const int blank = BlankOf(problem.cells);
  std::string path;
  if (h.exact) {
    path = h.exact->Path(problem.cells);
    hint.outcome = Outcome::kSolved;
    hint.optimal = true;
  } else if (!ExactTakesLong(p.ncols, p.nrows)) {
    const IdaResult r = RunIda(*h.db, problem.cells, Limits(o, h.report.database, o.maxnodes, 1));
    hint.outcome = FromIda(r.end);
    hint.nodes = r.nodes;
    hint.optimal = r.end == IdaResult::End::kFound;
    path = r.path;
  } else {
    // A quarter of the budget for an optimal path (found when the goal is near), the rest for
    // searches that weigh the distance more and more, which find longer paths sooner.
    const std::uint64_t budget = o.maxnodes ? o.maxnodes : kQuickNodes;
    const int weights[] = {1, 2, 3, 5, 8};
    const std::uint64_t shares[] = {budget / 4, budget / 4, budget / 4, budget / 8, budget - budget / 4 * 3 - budget / 8};
    for (int i = 0; i < 5 && path.empty(); ++i) {
      const IdaResult r =
          RunIda(*h.db, problem.cells, Limits(o, h.report.database, std::max<std::uint64_t>(shares[i], 1), weights[i]));
      hint.nodes += r.nodes;
      if (r.end == IdaResult::End::kStopped) return hint;
      if (r.end == IdaResult::End::kFound) {
        path = r.path;
        hint.optimal = weights[i] == 1;
      }
    }
    hint.outcome = Outcome::kSolved;
    if (path.empty()) {
      // Every bounded search ran out: the move after which the board looks nearest its goal.
      int best = -1;
      TBoardRecs next = problem.cells;
      for (int m = 0; m < 4; ++m) {
        const int c = p.step[blank][m];
        if (c < 0) continue;
        std::swap(next[blank], next[c]);
        const int value = h.db->Evaluate(next);
        std::swap(next[blank], next[c]);
        if (best < 0 || value < best) {
          best = value;
          path = std::string(1, kMoveLetters[m]);
        }
      }
    }
  }
  if (!path.empty()) {
    hint.move = path[0];
    const int m = DirectionOf(path[0]);
    hint.cell = m < 0 ? -1 : p.step[blank][m];
  }
  hint.seconds = Since(t0);
  return hint;
}

DatabaseReport PrepareDatabase(int ncols, int nrows, int targettype, const Options& o) {
  const Puzzle& p = PuzzleFor(ncols, nrows, targettype);
  if (o.strong && !StrongPartitionFor(p)) {
    DatabaseReport none;
    none.how = DatabaseReport::How::kNone;
    return none;
  }
  return Get(p, Pick(p, o), o).report;
}

StrongTable StrongTableFor(int ncols, int nrows, int targettype, const Options& o) {
  if (!IsBoardSize(ncols, nrows)) return StrongTable{};  // no databases at all for this size
  const Puzzle& p = PuzzleFor(ncols, nrows, targettype);
  StrongTable t;
  const std::optional<Partition> part = StrongPartitionFor(p);
  if (!part) return t;
  t.exists = true;
  t.database = p.name + " " + part->name;
  t.bytes = PartitionBytes(p, *part);
  // The build holds the tables and, for one group at a time, a word of 2 bits a free cell for
  // each of the group's placements; its time was measured (make bench-optimal) in seconds of
  // one core's work.
  std::size_t words = 0;
  for (const auto& g : part->groups) {
    const int k = static_cast<int>(g.size());
    const int bits = 2 * (p.n - k);
    const std::size_t word = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
    words = std::max(words, static_cast<std::size_t>(PlacementCount(p.n, k)) * word);
  }
  t.buildbytes = t.bytes + words;
  const double coreseconds = p.n == 16 ? kStrongCoreSeconds4x4 : p.n == 25 ? kStrongCoreSeconds5x5 : kStrongCoreSeconds4x3;
  t.buildseconds = coreseconds / WorkerCount();
  t.ready = DatabaseAvailable(p, *part, CacheDirOf(o));
  return t;
}

}  // namespace tilora::optimal
