// SPDX-License-Identifier: GPL-3.0-or-later
// The weighted search on boards beyond 25 cells: a 10X10 board 1000 random moves from its goal
// at weight 1000 (the large board's case), and a 7X5 board beside it. Each walk is seeded and
// never undoes its last move. Each search stops after 10 million expansions (solved 0): the
// 10X10 walk has needed more than that. Seconds, expansions, the search's own peak and the
// process's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "Positions.h"
#include "board/Rules.h"
#include "platform/ProcessMemory.h"
#include "solver/Search.h"

namespace tilora {
namespace {

// The goal of the size, walked `moves` steps by the blank, never straight back.
TSearchCase Walked(int cols, int rows, int moves, unsigned seed, int weight, bool heuristics) {
  TSearchCase c;
  c.ncols = cols;
  c.nrows = rows;
  c.target = MakeGoal(cols, rows, 0).cells;
  std::mt19937 rng(seed);
  c.cells = optimal::RandomWalk(cols, rows, 0, moves, rng);
  c.weight = weight;
  c.uselinear = c.uselastmoves = c.usecorner = heuristics;
  c.pumpinterval = 0;
  c.maxexpansions = 10'000'000;
  return c;
}

void Report(benchmark::State& state, const TSearchCase& c) {
  for (auto _ : state) {
    ResetPeakRss();
    const auto t0 = std::chrono::steady_clock::now();
    const TSearchResult r = RunSearch(c);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["solved"] = r.Solved() ? 1 : 0;
    state.counters["seconds"] = seconds;
    state.counters["expansions"] = static_cast<double>(r.figures.loops);
    state.counters["exp_per_s"] = static_cast<double>(r.figures.loops) / seconds;
    state.counters["path"] = static_cast<double>(r.path.size());
    state.counters["search_MB"] = static_cast<double>(r.peakbytes) / (1 << 20);
    state.counters["peakRSS_MB"] = static_cast<double>(PeakRss()) / (1 << 20);
  }
}

// 10X10, 1000 moves out, weight 1000; Arg(1) with the three heuristics on.
void BM_Large10X10Walk1000Weight1000(benchmark::State& state) {
  Report(state, Walked(10, 10, 1000, 2026, 1000, state.range(0) != 0));
}
BENCHMARK(BM_Large10X10Walk1000Weight1000)->Arg(0)->Arg(1)->ArgName("heuristics")->Unit(benchmark::kMillisecond)->Iterations(1);

// 7X5, 100 moves out (seed 4, one the search solves), weight 1000.
void BM_Large7X5Walk100Weight1000(benchmark::State& state) { Report(state, Walked(7, 5, 100, 4, 1000, false)); }
BENCHMARK(BM_Large7X5Walk100Weight1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tilora
