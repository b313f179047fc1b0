// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrongRuns.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "KorfSet.h"
#include "Positions.h"
#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "optimal/Parallel.h"
#include "optimal/Puzzle.h"

namespace tilora::bench {

namespace {

using namespace tilora::optimal;

struct Figures {
  double seconds = 0;  // the searches' own time
  unsigned long long nodes = 0;
  int wrong = 0;
};

// Solves every instance of the set once, one after the other.
Figures RunSet(const std::vector<KorfInstance>& set, const Options& o) {
  const Puzzle& p = PuzzleFor(4, 4, 0);
  Figures f;
  for (const KorfInstance& k : set) {
    const TBoardRecs cells(k.cells.begin(), k.cells.end());
    const Solution s = SolveOptimal(Problem{4, 4, 0, cells}, o);
    f.seconds += s.seconds;
    f.nodes += s.nodes;
    TBoardRecs end = cells;
    int blank = BlankOf(end);
    for (const char l : s.path) {
      const int c = p.step[blank][std::string("LURD").find(l)];
      std::swap(end[blank], end[c]);
      blank = c;
    }
    f.wrong += s.outcome != Outcome::kSolved || static_cast<int>(s.path.size()) != k.optimal || end != p.goal;
  }
  return f;
}

// Solves every instance of the set `rounds` times over, one search a thread on `threads` threads
// at once, each taking the next instance; the wall time per pass over the set. Instances in
// parallel have no split to wait for, so this is the most every core can give one set's searches
// against the memory they all read.
Figures RunSetSideBySide(const std::vector<KorfInstance>& set, const Options& o, int threads, int rounds) {
  std::atomic<std::size_t> next{0};
  std::atomic<unsigned long long> nodes{0};
  std::atomic<int> wrong{0};
  const std::size_t total = set.size() * static_cast<std::size_t>(rounds);
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (std::size_t i; (i = next.fetch_add(1)) < total;) {
        const KorfInstance& k = set[i % set.size()];
        const Solution s = SolveOptimal(Problem{4, 4, 0, TBoardRecs(k.cells.begin(), k.cells.end())}, o);
        nodes += s.nodes;
        wrong += s.outcome != Outcome::kSolved || static_cast<int>(s.path.size()) != k.optimal;
      }
    });
  for (std::thread& t : pool) t.join();
  Figures f;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
  f.nodes = nodes / static_cast<unsigned long long>(rounds);
  f.wrong = wrong;
  return f;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Timed {
  double min = 0, median = 0;
  unsigned long long nodes = 0;  // of the first run
  int wrong = 0;
};

// `sidebyside` threads: RunSetSideBySide's passes, three a run.
Timed Repeat(const std::vector<KorfInstance>& set, const Options& o, int repeat, int sidebyside = 0) {
  std::vector<double> times;
  Timed t;
  for (int r = 0; r < repeat; ++r) {
    const Figures f = sidebyside > 0 ? RunSetSideBySide(set, o, sidebyside, 3) : RunSet(set, o);
    times.push_back(f.seconds);
    if (r == 0) t.nodes = f.nodes;
    t.wrong += f.wrong;
  }
  t.min = *std::min_element(times.begin(), times.end());
  t.median = Median(times);
  return t;
}

Options With(const std::string& cache, const std::string& partition, int threads) {
  Options o;
  o.cachedir = cache;
  o.partition = partition;
  o.threads = threads;
  o.note = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  return o;
}

void Line(const char* what, std::size_t count, const Timed& t) {
  std::printf("%-44s search min %7.3f s, median %7.3f s; %12llu nodes (%9.0f an instance, %5.1f M/s)%s\n", what, t.min,
              t.median, t.nodes, static_cast<double>(t.nodes) / static_cast<double>(count),
              t.median > 0 ? static_cast<double>(t.nodes) / t.median / 1e6 : 0.0, t.wrong ? "  WRONG" : "");
  std::fflush(stdout);
}

const char* HowName(DatabaseReport::How how) {
  switch (how) {
    case DatabaseReport::How::kBuilt: return "built";
    case DatabaseReport::How::kLoaded: return "loaded";
    case DatabaseReport::How::kInMemory: return "in memory";
    default: return "not made";
  }
}

}  // namespace

bool RunStrongAndThreads(const StrongRunSettings& s) {
  const int cores = WorkerCount();
  std::printf("-- strong databases and every core (%d threads) --\n", cores);
  bool ok = true;
  for (const auto& [cols, rows] : {std::pair{4, 4}, std::pair{5, 5}}) {
    Options o = With(s.cache, "", 1);
    o.strong = true;
    const DatabaseReport r = PrepareDatabase(cols, rows, 0, o);
    const StrongTable t = StrongTableFor(cols, rows, 0, o);
    std::printf("database %s: %zu bytes (%.1f MiB), %s in %.2f s on %d threads (its build holds about %.2f GB)", r.database.c_str(),
                r.bytes, static_cast<double>(r.bytes) / (1 << 20), HowName(r.how), r.seconds, cores,
                static_cast<double>(t.buildbytes) / 1e9);
    ForgetDatabases();  // read back from its file as the next run would
    const DatabaseReport again = PrepareDatabase(cols, rows, 0, o);
    std::printf(", %s again in %.3f s\n", HowName(again.how), again.seconds);
    std::fflush(stdout);
  }
  // The default databases, read or built, before any search is timed.
  PrepareDatabase(4, 4, 0, With(s.cache, "6-6-3", 1));

  const std::vector<KorfInstance> all = ReadKorfSet(s.data, 100);
  if (all.size() == 100) {
    const std::vector<KorfInstance> ten(all.begin(), all.begin() + 10), k82(all.begin() + 81, all.begin() + 82);
    Timed t;
    Line("Korf 1-10, 6-6-3, one core:", 10, t = Repeat(ten, With(s.cache, "6-6-3", 1), s.repeat));
    ok = ok && !t.wrong;
    Line("Korf 1-10, 8-7, one core:", 10, t = Repeat(ten, With(s.cache, "8-7", 1), s.repeat));
    ok = ok && !t.wrong;
    Line("Korf's 100, 8-7, one core:", 100, t = Repeat(all, With(s.cache, "8-7", 1), s.repeat));
    ok = ok && !t.wrong;
    Line("Korf's 100, 8-7, every core:", 100, t = Repeat(all, With(s.cache, "8-7", 0), s.repeat));
    ok = ok && !t.wrong;
    Line("Korf's 100, 6-6-3, every core:", 100, t = Repeat(all, With(s.cache, "6-6-3", 0), s.repeat));
    ok = ok && !t.wrong;
    Line("Korf's 100, 8-7, one instance a core:", 100, t = Repeat(all, With(s.cache, "8-7", 1), s.repeat, cores));
    ok = ok && !t.wrong;
    for (const char* part : {"6-6-3", "8-7"}) {
      const Timed one = Repeat(k82, With(s.cache, part, 1), s.repeat), every = Repeat(k82, With(s.cache, part, 0), s.repeat);
      ok = ok && !one.wrong && !every.wrong;
      Line((std::string("Korf 82, ") + part + ", one core:").c_str(), 1, one);
      Line((std::string("Korf 82, ") + part + ", every core:").c_str(), 1, every);
      std::printf("Korf 82, %s: every core %.1fx one core's speed (medians; %.1fx the minimums)\n", part,
                  every.median > 0 ? one.median / every.median : 0, every.min > 0 ? one.min / every.min : 0);
    }
  }

  // 5X5 boards 400 random moves from the goal (none undoing the one before), each given its time.
  const Puzzle& p = PuzzleFor(5, 5, 0);
  std::mt19937 rng(20250101u);
  int solved = 0;
  for (int i = 0; i < s.fiveboards; ++i) {
    const TBoardRecs cells = RandomWalk(p, 400, rng);
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread watch([&] {
      std::unique_lock<std::mutex> hold(lock);
      if (!ended.wait_for(hold, std::chrono::duration<double>(s.fiveseconds), [&] { return done; })) stop = true;
    });
    Options o = With(s.cache, "6-6-6-6", 0);
    o.stop = &stop;
    // The nodes at the start of each bound's search, to tell how much larger each is than the
    // one before it.
    std::vector<std::pair<int, std::uint64_t>> bounds;
    o.progress = [&](const Progress& g) {
      if (!g.building && (bounds.empty() || bounds.back().first != g.bound)) bounds.emplace_back(g.bound, g.nodes);
    };
    const Solution r = SolveOptimal(Problem{5, 5, 0, cells}, o);
    {
      const std::lock_guard<std::mutex> hold(lock);
      done = true;
    }
    ended.notify_all();
    watch.join();
    solved += r.outcome == Outcome::kSolved;
    std::printf("5X5 after 400 random moves, board %d, 6-6-6-6 on every core: %s", i + 1,
                r.outcome == Outcome::kSolved ? "solved" : "not solved within the time");
    if (r.outcome == Outcome::kSolved) std::printf(", %zu moves", r.path.size());
    else std::printf(", no solution shorter than %d moves", r.lowerbound);
    std::printf(", %llu nodes, %.2f s (%.1f M nodes/s)\n", static_cast<unsigned long long>(r.nodes), r.seconds,
                r.seconds > 0 ? static_cast<double>(r.nodes) / r.seconds / 1e6 : 0);
    // The last two bounds searched whole: their sizes and how much larger the second was.
    if (r.outcome != Outcome::kSolved && bounds.size() >= 3) {
      const std::size_t k = bounds.size() - 1;  // bounds[k] is the bound the time ran out in
      const auto whole = [&](std::size_t i) { return static_cast<double>(bounds[i + 1].second - bounds[i].second); };
      const double last = whole(k - 1), before = whole(k - 2);
      std::printf("  bound %d took %.3g nodes, bound %d %.3g (%.1fx); at that growth bound %d takes about %.3g\n",
                  bounds[k - 2].first, before, bounds[k - 1].first, last, before > 0 ? last / before : 0.0, bounds[k].first,
                  before > 0 ? last * last / before : 0.0);
    }
    std::fflush(stdout);
  }
  if (s.fiveboards > 0) std::printf("5X5 after 400 random moves: %d of %d solved within %.0f s each\n", solved, s.fiveboards, s.fiveseconds);
  return ok;
}

}  // namespace tilora::bench
