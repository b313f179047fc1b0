// SPDX-License-Identifier: GPL-3.0-or-later
// The mean optimal length of a uniformly random solvable position, for every size and goal:
// the figures behind the table in play/TypicalLengths.cpp (a record counts only for a game
// whose start was at least half of it from the goal).
//
//   tilora-mean-lengths [--jobs N] [--samples4x4 N] [--samples5x5 N] [--seed N] [--no-4x3]
//
// Boards of up to 12 cells: exact, by a breadth-first search from the goal over every position
// (4X3 holds 239,500,800 of them; one byte for each of the 12! orders, on N threads). 4X4: the
// mean of the optimal solver's exact lengths over random positions. 5X5: the mean of the lower
// bound the window's quick count gives (what a record's start is compared with), over random
// positions. By default 1,000 positions on 4X4 and 300 on 5X5 from seed 1: the table's figures.
// Databases are built in memory, never written.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Positions.h"
#include "optimal/Optimal.h"
#include "optimal/Puzzle.h"
#include "play/TypicalLengths.h"

namespace {

using namespace tilora::optimal;

long Number(const char* text, const char* option) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end || n < 0) {
    std::fprintf(stderr, "%s takes a whole number, not %s\n", option, text);
    std::exit(2);
  }
  return n;
}

std::uint64_t Factorial(int n) {
  std::uint64_t f = 1;
  for (int i = 2; i <= n; ++i) f *= static_cast<std::uint64_t>(i);
  return f;
}

// The order of the cells' values as a number: digit i is how many later cells hold less.
std::uint64_t Rank(const std::uint8_t* c, int n) {
  std::uint64_t r = 0;
  for (int i = 0; i < n; ++i) {
    int less = 0;
    for (int j = i + 1; j < n; ++j) less += c[j] < c[i];
    r = r * static_cast<std::uint64_t>(n - i) + static_cast<std::uint64_t>(less);
  }
  return r;
}

void Unrank(std::uint64_t r, int n, std::uint8_t* c) {
  int digit[kMaxCells];
  for (int i = n - 1; i >= 0; --i) {
    const auto radix = static_cast<std::uint64_t>(n - i);
    digit[i] = static_cast<int>(r % radix);
    r /= radix;
  }
  bool used[kMaxCells] = {};
  for (int i = 0; i < n; ++i) {
    // The digit[i]-th smallest value not used yet.
    int k = digit[i];
    int v = 0;
    for (;; ++v) {
      if (used[v]) continue;
      if (k == 0) break;
      --k;
    }
    used[v] = true;
    c[i] = static_cast<std::uint8_t>(v);
  }
}

// Positions by their distance from the goal, from a breadth-first search layer by layer.
std::vector<std::uint64_t> Layers(const Puzzle& p, int jobs) {
  const int n = p.n;
  const std::uint64_t all = Factorial(n);
  constexpr std::uint8_t kUnseen = 255;
  std::unique_ptr<std::atomic<std::uint8_t>[]> dist(new std::atomic<std::uint8_t>[all]);
  for (std::uint64_t i = 0; i < all; ++i) dist[i].store(kUnseen, std::memory_order_relaxed);
  dist[Rank(p.goal.data(), n)].store(0, std::memory_order_relaxed);
  std::vector<std::uint64_t> layers{1};
  constexpr std::uint64_t kBlock = 1 << 16;
  for (int d = 0;; ++d) {
    std::atomic<std::uint64_t> next{0}, found{0};
    auto work = [&] {
      std::uint64_t mine = 0;
      std::uint8_t cells[kMaxCells];
      for (std::uint64_t from; (from = next.fetch_add(kBlock)) < all;) {
        const std::uint64_t to = std::min(all, from + kBlock);
        for (std::uint64_t i = from; i < to; ++i) {
          if (dist[i].load(std::memory_order_relaxed) != d) continue;
          Unrank(i, n, cells);
          const int blank = static_cast<int>(std::find(cells, cells + n, 0) - cells);
          for (int m = 0; m < 4; ++m) {
            const int c = p.step[static_cast<std::size_t>(blank)][static_cast<std::size_t>(m)];
            if (c < 0) continue;
            std::swap(cells[blank], cells[c]);
            std::uint8_t unseen = kUnseen;
            if (dist[Rank(cells, n)].compare_exchange_strong(unseen, static_cast<std::uint8_t>(d + 1),
                                                             std::memory_order_relaxed))
              ++mine;
            std::swap(cells[blank], cells[c]);
          }
        }
      }
      found += mine;
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    if (found == 0) break;
    layers.push_back(found);
  }
  return layers;
}

struct Figure {
  double mean = 0;
  double deviation = 0;  // of one position; the mean's own error is deviation / sqrt(count)
  std::uint64_t count = 0;
};

Figure OfLayers(const std::vector<std::uint64_t>& layers) {
  Figure f;
  double sum = 0, squares = 0;
  for (std::size_t d = 0; d < layers.size(); ++d) {
    f.count += layers[d];
    sum += static_cast<double>(d) * static_cast<double>(layers[d]);
    squares += static_cast<double>(d * d) * static_cast<double>(layers[d]);
  }
  f.mean = sum / static_cast<double>(f.count);
  f.deviation = std::sqrt(squares / static_cast<double>(f.count) - f.mean * f.mean);
  return f;
}

Figure OfSamples(const std::vector<int>& lengths) {
  Figure f;
  f.count = lengths.size();
  double sum = 0, squares = 0;
  for (const int l : lengths) {
    sum += l;
    squares += static_cast<double>(l) * l;
  }
  f.mean = sum / static_cast<double>(f.count);
  f.deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(f.count) - f.mean * f.mean));
  return f;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  long samples4x4 = 1000, samples5x5 = 300, seed = 1;
  bool big = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--jobs" && value) jobs = static_cast<int>(std::max(1L, Number(argv[++i], "--jobs")));
    else if (a == "--samples4x4" && value) samples4x4 = Number(argv[++i], "--samples4x4");
    else if (a == "--samples5x5" && value) samples5x5 = Number(argv[++i], "--samples5x5");
    else if (a == "--seed" && value) seed = Number(argv[++i], "--seed");
    else if (a == "--no-4x3") big = false;
    else {
      std::fprintf(stderr,
                   "usage: tilora-mean-lengths [--jobs N] [--samples4x4 N] [--samples5x5 N] [--seed N] [--no-4x3]\n");
      return 2;
    }
  }
  std::printf("%-14s %-7s %9s %8s %12s %6s %9s %9s %s\n", "board", "how", "mean", "sd", "positions", "max", "table",
              "needed", "seconds");
  const struct {
    int ncols, nrows;
  } sizes[] = {{2, 2}, {4, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 5}};
  for (const auto& s : sizes) {
    for (int goal = 0; goal < 3; ++goal) {
      // A Spiral on two rows is built as a Zigzag.
      if (s.nrows < 3 && goal == 2) continue;
      const Puzzle& p = PuzzleFor(s.ncols, s.nrows, goal);
      const auto t0 = std::chrono::steady_clock::now();
      Figure f;
      int longest = 0;
      const char* how = "bfs";
      if (p.n <= 12) {
        if (p.n == 12 && !big) continue;
        const std::vector<std::uint64_t> layers = Layers(p, jobs);
        f = OfLayers(layers);
        longest = static_cast<int>(layers.size()) - 1;
      } else {
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        std::vector<int> lengths;
        const long count = p.n == 16 ? samples4x4 : samples5x5;
        Options o;
        o.cachedir = "";  // built in memory for this run
        for (long k = 0; k < count; ++k) {
          const Problem pr{s.ncols, s.nrows, goal, RandomSolvable(p, rng)};
          int length = 0;
          if (p.n == 16) {
            how = "optimal";
            length = static_cast<int>(SolveOptimal(pr, o).path.size());
          } else {
            // The window's quick count: a search within kQuickNodes, else the bound it reached.
            how = "bound";
            Options quick = o;
            quick.maxnodes = kQuickNodes;
            const Solution q = SolveOptimal(pr, quick);
            length = q.outcome == Outcome::kSolved ? static_cast<int>(q.path.size()) : q.lowerbound;
          }
          lengths.push_back(length);
          longest = std::max(longest, length);
        }
        if (lengths.empty()) continue;
        f = OfSamples(lengths);
      }
      std::printf("%-14s %-7s %9.3f %8.3f %12llu %6d %9.3f %9d %.1f\n", p.name.c_str(), how, f.mean, f.deviation,
                  static_cast<unsigned long long>(f.count), longest,
                  tilora::MeanOptimalLength(s.ncols, s.nrows, goal), tilora::RecordStartLength(s.ncols, s.nrows, goal),
                  Seconds(t0));
      std::fflush(stdout);
    }
  }
  return 0;
}
