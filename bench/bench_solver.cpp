// SPDX-License-Identifier: GPL-3.0-or-later
// The search's hot paths: evaluation, key building, the open list, the message pump, and whole
// searches (Korf's instance 1 at weight 20 with the heuristics off as the named case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PackedAStar.h"
#include "board/Rules.h"
#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/Evaluator.h"
#include "solver/MemoryBudget.h"
#include "solver/Node.h"
#include "solver/OpenBuckets.h"
#include "solver/PackedKey.h"
#include "solver/Search.h"

namespace tilora {
namespace {

const std::vector<int> kKorf1 = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};

// A platform whose pump costs what an idle Qt pass costs (about 1.3 microseconds), or nothing.
class BenchPlatform : public Platform {
 public:
  explicit BenchPlatform(double pumpus = 0) : pumpus_(pumpus) { previous_ = SetPlatform(this); }
  ~BenchPlatform() override { SetPlatform(previous_); }
  void ShowMessage(const std::string&) override {}
  void ProcessMessages() override {
    ++pumps;
    if (pumpus_ <= 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(static_cast<long>(pumpus_ * 1000));
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  long pumps = 0;

 private:
  double pumpus_;
  Platform* previous_;
};

void Setup(SliderCore& b, const std::vector<int>& cells, bool heuristics, int weight) {
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  b.target = goal;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    b.cells[i] = static_cast<std::uint8_t>(cells[i]);
    if (cells[i] == 0) b.blankpos = static_cast<std::uint8_t>(i);
  }
  b.SetHeuristics(heuristics, heuristics, heuristics);
  b.weight = weight;
  b.BeginFast();
}

TmoveObj* Root(SliderCore& b, TNodeArena& arena) {
  TmoveObj* r = TmoveObj::Create(arena, nullptr);
  r->ncells = static_cast<std::uint8_t>(b.Cells());
  std::copy(b.cells.begin(), b.cells.end(), r->cells());
  r->blankpos = b.blankpos;
  b.Evaluate(*r, -1, -1);
  return r;
}

void BM_EvaluateSuccessor(benchmark::State& state) {
  BenchPlatform platform;
  SliderCore b(TemplatePanel{}, 4, 4);
  Setup(b, kKorf1, state.range(0) != 0, 20);
  // The search's own evaluation of one successor: the Manhattan sum from the parent's, the
  // heuristics' penalty from the prepared parent, the f-value.
  const TEvaluator e(b);
  std::uint8_t c[16];
  for (int i = 0; i < 16; ++i) c[i] = static_cast<std::uint8_t>(kKorf1[static_cast<std::size_t>(i)]);
  TEvaluator::TPrepared parent;
  e.Prepare(c, parent);
  const int bc = 6, nb = 7;
  const std::int32_t parentdist = e.ManhattanSum(c);
  for (auto _ : state) {
    benchmark::DoNotOptimize(parent);
    const std::int32_t dist = e.MovedDist(parentdist, c[nb], bc, nb);
    const std::int32_t own = dist + (e.extras() ? e.SuccessorExtra(parent, bc, nb, dist) : 0);
    benchmark::DoNotOptimize(e.Fval(own, 100));
  }
}
BENCHMARK(BM_EvaluateSuccessor)->Arg(0)->Arg(1)->ArgName("heuristics");

void BM_Keys(benchmark::State& state) {
  BenchPlatform platform;
  SliderCore b(TemplatePanel{}, 4, 4);
  Setup(b, kKorf1, false, 20);
  TNodeArena arena(16);
  TmoveObj* root = Root(b, arena);
  for (auto _ : state) {
    if (state.range(0) == 0) benchmark::DoNotOptimize(NodeKey(*root));
    else if (state.range(0) == 1) benchmark::DoNotOptimize(FvalKey(*root));
    else benchmark::DoNotOptimize(TKeyCodec<TKey64>::Pack(root->cells(), 16));
  }
}
BENCHMARK(BM_Keys)->Arg(0)->Arg(1)->Arg(2)->ArgName("nodekey_fvalkey_packed");

// Open list of N entries at steady state: one take and one add per round, f-values drifting up.
void BM_OpenList(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  TMemoryBudget budget(std::size_t{1} << 34);
  TOpenBuckets<TKey64> list(budget);
  std::mt19937 rng(1);
  std::vector<std::uint8_t> perm(16);
  for (int i = 0; i < 16; ++i) perm[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::int64_t base = 0;
  auto make = [&] {
    std::shuffle(perm.begin(), perm.end(), rng);
    list.Push(base + static_cast<std::int64_t>(rng() % 200), TKeyCodec<TKey64>::Pack(perm.data(), 16));
  };
  for (int i = 0; i < n; ++i) make();
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.top());
    list.Pop();
    ++base;
    make();
  }
}
BENCHMARK(BM_OpenList)->Arg(1000)->Arg(100000)->Arg(1000000);

struct SearchFigures {
  std::int64_t loops = 0, active = 0, maxchecked = 0;
  double seconds = 0;
  std::size_t searchbytes = 0;  // the search's own peak, as its budget counts it
};

SearchFigures RunSearch(const std::vector<int>& cells, int weight, bool heuristics, int pumpinterval,
                        double pumpus) {
  BenchPlatform platform(pumpus);
  SliderCore b(TemplatePanel{}, 4, 4);
  Setup(b, cells, heuristics, weight);
  b.pumpinterval = pumpinterval;
  SearchFigures f;
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  // As the board's Solve with reports: the search, its figures at the goal, the path played.
  const auto t0 = std::chrono::steady_clock::now();
  const TSearchResult r = b.Search(goal, [](const TSearch&) {});
  b.PlaySolution(r.path);
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  f.searchbytes = r.peakbytes;
  f.loops = b.stats.loops;
  f.active = b.stats.activecount;
  f.maxchecked = b.stats.maxchecked;
  return f;
}

// Expansions per second of the search and of the packed baseline on the same case, in one run,
// with the peak resident memory per stored node (expanded plus open).
void ReportAgainstBaseline(benchmark::State& state, const std::vector<int>& cells, int weight) {
  for (auto _ : state) {
    ResetPeakRss();
    const std::size_t rss0 = CurrentRss();
    const SearchFigures f = RunSearch(cells, weight, false, 10, 0);
    const std::size_t rss = PeakRss();
    const double stored = static_cast<double>(f.loops + f.active);
    state.counters["expansions"] = static_cast<double>(f.loops);
    state.counters["open"] = static_cast<double>(f.active);
    state.counters["exp_per_s"] = static_cast<double>(f.loops) / f.seconds;
    state.counters["peakRSS_MB"] = static_cast<double>(rss) / (1 << 20);
    state.counters["RSS_per_stored"] = static_cast<double>(rss - std::min(rss, rss0)) / stored;
    state.counters["search_B_per_stored"] = static_cast<double>(f.searchbytes) / stored;
    const auto base = bench::PackedWeightedAStar(cells, 10, f.loops);
    state.counters["ratio_to_baseline"] = (static_cast<double>(f.loops) / f.seconds) /
                                          (static_cast<double>(base.expansions) / base.seconds);
  }
}

// The named case: Korf's instance 1, weight 20, heuristics off (about 1.5 million expansions).
void BM_NamedKorf1Weight20(benchmark::State& state) { ReportAgainstBaseline(state, kKorf1, 20); }
BENCHMARK(BM_NamedKorf1Weight20)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 100-move scramble made in the window, at the window's default weight 10 (16.7 million
// expansions); run it alone: --benchmark_filter=Scramble100.
const std::vector<int> kScramble100 = {4, 13, 8, 0, 5, 6, 11, 7, 2, 14, 15, 1, 12, 9, 10, 3};
void BM_Scramble100Weight10(benchmark::State& state) { ReportAgainstBaseline(state, kScramble100, 10); }
BENCHMARK(BM_Scramble100Weight10)->Unit(benchmark::kMillisecond)->Iterations(1);

// The named case driven as the laboratory drives it: Run() straight through (0), runs to the
// next f-value one after another (1), or one Step() at a time with the node taken read after
// each (2). Each search's expansions per second beside those of Run() in the same round.
TSearchCase NamedCase() {
  TSearchCase c;
  for (const int t : kKorf1) c.cells.push_back(static_cast<std::uint8_t>(t));
  c.target = MakeGoal(4, 4, 0).cells;
  c.weight = 20;
  return c;
}

void BM_WatchedSearch(benchmark::State& state) {
  BenchPlatform platform;
  const TSearchCase c = NamedCase();
  const auto rate = [&](int how) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto search = TSearch::Make(c, [](const TSearch&) {});
    std::int64_t calls = 0;
    if (how == 0) search->Run();
    else if (how == 1)
      while (search->RunToNextFval()) ++calls;
    else
      for (bool more = true; more; ++calls) {
        more = search->Step();
        benchmark::DoNotOptimize(search->Taken());
      }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return std::make_pair(static_cast<double>(search->Figures().loops) / s, calls);
  };
  for (auto _ : state) {
    const auto plain = rate(0);
    const auto watched = rate(static_cast<int>(state.range(0)));
    state.counters["exp_per_s"] = watched.first;
    state.counters["run_exp_per_s"] = plain.first;
    state.counters["ratio_to_run"] = watched.first / plain.first;
    state.counters["calls"] = static_cast<double>(watched.second);
  }
}
BENCHMARK(BM_WatchedSearch)->Arg(1)->Arg(2)->ArgName("runtonextfval_step")->Unit(benchmark::kMillisecond)->Iterations(1);

// One click of the laboratory's Step: an expansion, the node taken and the best twenty open
// nodes, on the named case after 200,000 expansions (about 170,000 open nodes).
void BM_StepClick(benchmark::State& state) {
  BenchPlatform platform;
  const auto search = TSearch::Make(NamedCase());
  for (int i = 0; i < 200000; ++i) search->Step();
  for (auto _ : state) {
    search->Step();
    benchmark::DoNotOptimize(search->Taken());
    benchmark::DoNotOptimize(search->BestOpen(20));
  }
  state.counters["clicks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepClick)->Unit(benchmark::kMicrosecond);

// Pump cost per iteration: every iteration (interval 0) or throttled to 10 ms, with a free pump
// and with one that costs as much as an idle Qt pass.
void BM_PumpCost(benchmark::State& state) {
  const int interval = static_cast<int>(state.range(0));
  const double pumpus = static_cast<double>(state.range(1)) / 10.0;
  for (auto _ : state) {
    const SearchFigures f = RunSearch(kKorf1, 25, false, interval, pumpus);
    state.counters["ns_per_iteration"] = f.seconds * 1e9 / static_cast<double>(f.loops + 1);
    state.counters["expansions"] = static_cast<double>(f.loops);
  }
}
BENCHMARK(BM_PumpCost)->Args({0, 0})->Args({10, 0})->Args({0, 13})->Args({10, 13})->ArgNames({"interval_ms", "pump_us_x10"})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// How time per expansion grows with the size of the search: Korf's instance 1 at falling weights,
// beside the packed baseline (plain A*) stopped after as many expansions, which shows what the
// machine's memory alone costs at that size of search.
void BM_Growth(benchmark::State& state) {
  for (auto _ : state) {
    const SearchFigures f = RunSearch(kKorf1, static_cast<int>(state.range(0)), false, 10, 0);
    state.counters["expansions"] = static_cast<double>(f.loops);
    state.counters["us_per_expansion"] = f.seconds * 1e6 / static_cast<double>(f.loops);
    const auto base = bench::PackedWeightedAStar(kKorf1, 10, f.loops);
    state.counters["baseline_expansions"] = static_cast<double>(base.expansions);
    state.counters["baseline_us_per_expansion"] = base.seconds * 1e6 / static_cast<double>(base.expansions);
  }
}
BENCHMARK(BM_Growth)->Arg(100)->Arg(50)->Arg(35)->Arg(25)->Arg(20)->Arg(15)->ArgName("weight")->Unit(benchmark::kMillisecond)->Iterations(1);

// Thousands of tiny searches: 3X3 boards 12 random moves from the goal, each solved on its own
// board, so what a search costs before and after it runs shows.
void BM_TinySearches(benchmark::State& state) {
  BenchPlatform platform;
  std::mt19937 rng(2026);
  std::vector<std::vector<int>> boards;
  for (int i = 0; i < 5000; ++i) {
    std::vector<int> c = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    int b = 8, last = -1;
    for (int made = 0; made < 12;) {
      const int nb = Neighbour(b, static_cast<int>(rng() % 4), 3, 3);
      if (nb < 0 || nb == last) continue;
      std::swap(c[static_cast<std::size_t>(b)], c[static_cast<std::size_t>(nb)]);
      last = b;
      b = nb;
      ++made;
    }
    boards.push_back(c);
  }
  std::int64_t searches = 0;
  for (auto _ : state) {
    for (const auto& c : boards) {
      SliderCore board(TemplatePanel{}, 3, 3);
      Setup(board, c, false, 5);
      std::uint8_t blank = 0;
      TBoardRecs goal;
      board.MakeTarget(blank, goal);
      if (board.cells != goal) board.Solve(goal);
      ++searches;
    }
  }
  state.counters["searches_per_s"] = benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TinySearches)->Unit(benchmark::kMillisecond);

// A deep greedy search: a 50-move scramble at weight 30000 beside the same board at weight 100.
const std::vector<int> kScramble50 = {2, 5, 3, 4, 9, 0, 1, 15, 6, 11, 7, 8, 13, 12, 10, 14};
void BM_Greedy(benchmark::State& state) {
  for (auto _ : state) {
    const SearchFigures f = RunSearch(kScramble50, static_cast<int>(state.range(0)), false, 10, 0);
    state.counters["expansions"] = static_cast<double>(f.loops);
    state.counters["exp_per_s"] = static_cast<double>(f.loops) / f.seconds;
  }
}
BENCHMARK(BM_Greedy)->Arg(100)->Arg(30000)->ArgName("weight")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tilora
