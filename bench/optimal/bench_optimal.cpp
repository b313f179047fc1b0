// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal solver on the standard sets, on one core (databases built on all cores, timed
// apart): Korf's 100 with every length checked against the table, the plain Manhattan IDA*
// beside it on the first instances, sets of random 3X3 and 4X3 positions checked against that
// baseline, "moves to go" on 100-move 4X4 scrambles, the size of every database, and the boards
// beyond the six sizes (--sizes N positions each, 0 for none). With --strong, then the strong
// databases and the search on every core (StrongRuns.h).
//
//   tilora-bench-optimal [--first N] [--baseline N] [--sets N] [--scrambles N] [--partition NAME]
//                        [--cache DIR] [--databases] [--data FILE]
//                        [--strong] [--repeat N] [--five N] [--five-seconds S] [--sizes N]
// By default the databases are built afresh in a private temporary folder, so the build is
// timed; --cache DIR reads and keeps them there instead.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "KorfSet.h"
#include "ManhattanIda.h"
#include "Positions.h"
#include "StrongRuns.h"
#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "optimal/Parallel.h"
#include "optimal/Partition.h"
#include "optimal/Puzzle.h"
#include "solver/SolveCase.h"

namespace {

using namespace tilora::optimal;

// The configuration after the moves; empty when a move leaves the board.
std::vector<std::uint8_t> Replay(const Puzzle& p, std::vector<std::uint8_t> cells, const std::string& path) {
  int blank = tilora::BlankOf(cells);
  for (const char l : path) {
    const int m = tilora::DirectionOf(l);
    const int c = m < 0 ? -1 : p.step[blank][m];
    if (c < 0) return {};
    std::swap(cells[blank], cells[c]);
    blank = c;
  }
  return cells;
}

std::vector<int> Ints(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long Number(const char* text, const char* option) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end || n < 0) {
    std::fprintf(stderr, "%s takes a whole number, not %s\n", option, text);
    std::exit(2);
  }
  return n;
}

// One set of random positions: every one solved, checked against the baseline, timed.
bool RandomSet(int ncols, int nrows, int count, const Options& o) {
  const Puzzle& p = PuzzleFor(ncols, nrows, 0);
  std::mt19937 rng(20240611u + static_cast<unsigned>(ncols * 10 + nrows));
  double total = 0, worst = 0, hintworst = 0;
  long long nodes = 0, basenodes = 0, moves = 0;
  int bad = 0;
  for (int i = 0; i < count; ++i) {
    Problem pr{ncols, nrows, 0, RandomSolvable(p, rng)};
    if (pr.cells == p.goal) continue;
    const Solution s = SolveOptimal(pr, o);  // also the window's moves to go
    const Hint h = GetHint(pr, o);
    hintworst = std::max(hintworst, h.seconds);
    const auto base = tilora::bench::ManhattanIda(ncols, nrows, Ints(p.goal), Ints(pr.cells));
    total += s.seconds;
    worst = std::max(worst, s.seconds);
    nodes += static_cast<long long>(s.nodes);
    basenodes += static_cast<long long>(base.expansions);
    moves += static_cast<long long>(s.path.size());
    if (s.outcome != Outcome::kSolved || s.path.size() != base.path.size() || Replay(p, pr.cells, s.path) != p.goal ||
        !h.optimal || h.move != s.path[0])
      ++bad;
  }
  std::printf("%s: %d random positions, %d not optimal or not replaying; mean %.1f moves; solve (and moves to go) "
              "mean %.3f ms, max %.3f ms; hint max %.3f ms; %lld nodes (Manhattan IDA*: %lld)\n",
              p.name.c_str(), count, bad, static_cast<double>(moves) / count, total / count * 1e3, worst * 1e3,
              hintworst * 1e3, nodes, basenodes);
  return bad == 0;
}

// Boards beyond the window's six, their databases cut from the goal: the default database's
// build, then uniformly random positions counted as the window counts them (exact up to 16
// cells, within kQuickNodes on larger boards, a bound when that runs out), on one thread.
void OtherSizes(int count, const Options& o) {
  const std::pair<int, int> sizes[] = {{6, 4}, {4, 6}, {5, 4}, {4, 5}, {3, 7}, {7, 3}, {3, 8},
                                       {2, 10}, {3, 6}, {3, 5}, {2, 8}, {3, 4}, {2, 6}, {2, 5}};
  for (const auto& [cols, rows] : sizes) {
    const DatabaseReport db = PrepareDatabase(cols, rows, 0, o);
    const Puzzle& p = PuzzleFor(cols, rows, 0);
    std::mt19937 rng(20261226u + static_cast<unsigned>(cols * 10 + rows));
    Options quick = o;
    if (ExactTakesLong(cols, rows)) quick.maxnodes = kQuickNodes;
    std::vector<double> times;
    int exact = 0;
    double answer = 0;
    for (int i = 0; i < count; ++i) {
      const Solution s = SolveOptimal(Problem{cols, rows, 0, RandomSolvable(p, rng)}, quick);
      times.push_back(s.seconds);
      exact += s.outcome == Outcome::kSolved || s.outcome == Outcome::kAlreadySolved;
      answer += s.outcome == Outcome::kSolved ? static_cast<double>(s.path.size()) : s.lowerbound;
    }
    std::printf("%-24s database %s, %.1f MiB, %s in %.2f s; %d random positions: %d exact, mean answer %.1f, "
                "median %.3f s, max %.3f s\n",
                p.name.c_str(), db.database.c_str(), static_cast<double>(db.bytes) / (1 << 20),
                db.how == DatabaseReport::How::kBuilt ? "built" : "loaded", db.seconds, count, exact,
                count ? answer / count : 0, Median(times), times.empty() ? 0 : *std::max_element(times.begin(), times.end()));
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 100, baseline = 10, sets = 1000, scrambles = 101, others = 20;
  bool databases = false, strong = false;
  tilora::bench::StrongRunSettings runs;
  std::string partition, cache, data = TILORA_KORF_DATA;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: tilora-bench-optimal [--first N] [--baseline N] [--sets N] [--scrambles N] "
                  "[--partition NAME] [--cache DIR] [--databases] [--data FILE] [--strong] [--repeat N] [--five N] "
                  "[--five-seconds S] [--sizes N]\n");
      return 0;
    }
    if (a == "--databases") {
      databases = true;
      continue;
    }
    if (a == "--strong") {
      strong = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "option %s needs a value\n", a.c_str());
      return 2;
    }
    const char* v = argv[++i];
    if (a == "--first") first = static_cast<int>(std::min(100L, Number(v, "--first")));
    else if (a == "--baseline") baseline = static_cast<int>(Number(v, "--baseline"));
    else if (a == "--sets") sets = static_cast<int>(Number(v, "--sets"));
    else if (a == "--scrambles") scrambles = static_cast<int>(Number(v, "--scrambles"));
    else if (a == "--sizes") others = static_cast<int>(Number(v, "--sizes"));
    else if (a == "--partition") partition = v;
    else if (a == "--cache") cache = v;
    else if (a == "--data") data = v;
    else if (a == "--repeat") runs.repeat = std::max(1, static_cast<int>(Number(v, "--repeat")));
    else if (a == "--five") runs.fiveboards = static_cast<int>(Number(v, "--five"));
    else if (a == "--five-seconds") runs.fiveseconds = static_cast<double>(Number(v, "--five-seconds"));
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::string temp;
  if (cache.empty()) {
    char name[] = "/tmp/tilora-bench-optimal-XXXXXX";
    if (!mkdtemp(name)) {
      std::perror("mkdtemp");
      return 2;
    }
    cache = temp = name;
  }
  Options o;
  o.cachedir = cache;
  o.note = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  bool ok = true;

  Options four = o;
  four.partition = partition;
  const DatabaseReport db = PrepareDatabase(4, 4, 0, four);
  std::printf("database %s: %zu bytes (%.1f MiB) in memory, %s in %.2f s on %d threads\n", db.database.c_str(),
              db.bytes, static_cast<double>(db.bytes) / (1 << 20),
              db.how == DatabaseReport::How::kBuilt ? "built" : "loaded", db.seconds,
              WorkerCount());

  // Korf's 100, one after the other on this thread.
  const std::vector<tilora::bench::KorfInstance> set = tilora::bench::ReadKorfSet(data, first);
  const Puzzle& p16 = PuzzleFor(4, 4, 0);
  double searchtotal = 0, worst = 0;
  long long nodestotal = 0;
  int wrong = 0;
  std::vector<double> ours;
  std::vector<long long> oursnodes;
  std::printf("%4s %4s %4s %12s %9s\n", "id", "opt", "len", "expansions", "seconds");
  for (const auto& k : set) {
    const tilora::TBoardRecs cells(k.cells.begin(), k.cells.end());
    const Solution s = SolveOptimal(Problem{4, 4, 0, cells}, four);
    const bool good = s.outcome == Outcome::kSolved && static_cast<int>(s.path.size()) == k.optimal &&
                      Replay(p16, cells, s.path) == p16.goal;
    wrong += !good;
    searchtotal += s.seconds;
    worst = std::max(worst, s.seconds);
    nodestotal += static_cast<long long>(s.nodes);
    ours.push_back(s.seconds);
    oursnodes.push_back(static_cast<long long>(s.nodes));
    std::printf("%4d %4d %4zu %12llu %9.3f%s\n", k.id, k.optimal, s.path.size(), static_cast<unsigned long long>(s.nodes),
                s.seconds, good ? "" : "  WRONG");
    std::fflush(stdout);
  }
  if (!set.empty())
    std::printf("Korf's %zu: %zu solved at the table's length, %d wrong; search %.2f s in total (max %.3f s), "
                "%lld expansions (mean %.0f)\n",
                set.size(), set.size() - static_cast<std::size_t>(wrong), wrong, searchtotal, worst, nodestotal,
                static_cast<double>(nodestotal) / static_cast<double>(set.size()));
  ok = ok && wrong == 0;

  // The plain Manhattan IDA* on the first instances, in this run.
  const int nb = std::min<int>(baseline, static_cast<int>(set.size()));
  if (nb > 0) {
    double bt = 0, ot = 0;
    long long bn = 0, on = 0;
    for (int i = 0; i < nb; ++i) {
      const auto b = tilora::bench::ManhattanIda(4, 4, Ints(p16.goal), set[i].cells);
      bt += b.seconds;
      bn += static_cast<long long>(b.expansions);
      ot += ours[static_cast<std::size_t>(i)];
      on += oursnodes[static_cast<std::size_t>(i)];
      std::printf("baseline %3d: %4zu moves, %12llu expansions, %8.2f s%s\n", set[i].id, b.path.size(),
                  static_cast<unsigned long long>(b.expansions), b.seconds,
                  static_cast<int>(b.path.size()) == set[i].optimal ? "" : "  WRONG");
      std::fflush(stdout);
    }
    std::printf("first %d: Manhattan IDA* %.2f s, %lld expansions; ours %.3f s, %lld expansions; "
                "%.0fx faster, %.0fx fewer expansions\n",
                nb, bt, bn, ot, on, ot > 0 ? bt / ot : 0, on > 0 ? static_cast<double>(bn) / on : 0);
  }

  if (sets > 0) {
    ok = RandomSet(3, 3, sets, o) && ok;
    ok = RandomSet(4, 2, sets, o) && ok;
    ok = RandomSet(4, 3, sets, o) && ok;
  }

  if (scrambles > 0) {
    std::mt19937 rng(4242u);
    std::vector<double> times;
    double moves = 0;
    for (int i = 0; i < scrambles; ++i) {
      const Problem pr{4, 4, 0, RandomWalk(p16, 100, rng)};
      const Solution d = SolveOptimal(pr, four);  // the window's moves to go
      times.push_back(d.seconds);
      moves += static_cast<double>(d.path.size());
    }
    std::printf("4X4 moves to go after 100 random moves: %d boards, mean %.1f moves, median %.3f s, max %.3f s\n",
                scrambles, moves / scrambles, Median(times), *std::max_element(times.begin(), times.end()));
    // 5X5: a bound unless the quick search ends, and a hint that may come from a bounded search.
    const Puzzle& p25 = PuzzleFor(5, 5, 0);
    const DatabaseReport d25 = PrepareDatabase(5, 5, 0, o);
    std::printf("database %s: %zu bytes, %s in %.2f s\n", d25.database.c_str(), d25.bytes,
                d25.how == DatabaseReport::How::kBuilt ? "built" : "loaded", d25.seconds);
    std::vector<double> mtg, hint;
    int exact = 0, optimal = 0;
    double bound = 0;
    // The window's moves to go on 5X5: a search within its quick budget, else the bound reached.
    Options quick = o;
    quick.maxnodes = kQuickNodes;
    for (int i = 0; i < scrambles; ++i) {
      const Problem pr{5, 5, 0, RandomWalk(p25, 100, rng)};
      const Solution d = SolveOptimal(pr, quick);
      const Hint h = GetHint(pr, o);
      mtg.push_back(d.seconds);
      hint.push_back(h.seconds);
      const bool found = d.outcome == Outcome::kSolved;
      exact += found;
      optimal += h.optimal;
      bound += found ? static_cast<double>(d.path.size()) : d.lowerbound;
    }
    std::printf("5X5 after 100 random moves: %d boards; moves to go median %.3f s, max %.3f s, %d exact, mean "
                "answer %.1f; hint median %.3f s, max %.3f s, %d optimal\n",
                scrambles, Median(mtg), *std::max_element(mtg.begin(), mtg.end()), exact, bound / scrambles,
                Median(hint), *std::max_element(hint.begin(), hint.end()), optimal);
  }

  if (databases) {
    for (const tilora::TBoardSize& s : tilora::kBoardSizes)
      for (int goal = 0; goal < (s.rows < 3 ? 2 : 3); ++goal) {
        const DatabaseReport r = PrepareDatabase(s.cols, s.rows, goal, o);
        std::printf("database %-24s %11zu bytes (%6.1f MiB), %s in %.2f s", r.database.c_str(), r.bytes,
                    static_cast<double>(r.bytes) / (1 << 20),
                    r.how == DatabaseReport::How::kBuilt    ? "built"
                    : r.how == DatabaseReport::How::kExact  ? "made"
                    : r.how == DatabaseReport::How::kLoaded ? "loaded"
                                                            : "in memory",
                    r.seconds);
        // Read back from its file as the next run would: checksums, goal entries and seal checked.
        if (!r.file.empty()) {
          ForgetDatabases();
          const DatabaseReport again = PrepareDatabase(s.cols, s.rows, goal, o);
          std::printf(", %s again in %.3f s", again.how == DatabaseReport::How::kLoaded ? "loaded" : "built", again.seconds);
        }
        std::printf("\n");
        std::fflush(stdout);
      }
  }

  if (others > 0) OtherSizes(others, o);

  if (strong) {
    runs.cache = cache;
    runs.data = data;
    ok = tilora::bench::RunStrongAndThreads(runs) && ok;
  }

  if (!temp.empty()) std::filesystem::remove_all(temp);
  return ok ? 0 : 1;
}
