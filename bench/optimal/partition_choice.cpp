// SPDX-License-Identifier: GPL-3.0-or-later
// Compares partitions of one board and goal for its pattern database: build time, memory, the
// mean heuristic over random positions, and the nodes and time IDA* needs on one sample of
// positions (Korf's instances for 4X4 standard, random positions for the other small boards,
// scrambles for 5X5). The partitions in src/core/optimal/Partition.cpp were chosen with it.
//
//   tilora-partition-choice --size 4X4 --goal standard [--sample N] [--scramble MOVES] [--threads N]
//                           DRAWING...
// A drawing names each cell's group by a letter, row by row, '.' on the goal's blank cell; one
// written with a leading '+' is a strong partition's (tables by dense rank). "mean group excess"
// is the groups' mean moves beyond their tiles' Manhattan distance.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "KorfSet.h"
#include "Positions.h"
#include "optimal/Ida.h"
#include "optimal/Partition.h"
#include "optimal/PatternBuild.h"
#include "optimal/PatternDatabase.h"
#include "optimal/Placement.h"
#include "optimal/Puzzle.h"

namespace {

using namespace tilora::optimal;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<std::vector<std::uint8_t>> Sample(const Puzzle& p, int count, int scramble) {
  std::vector<std::vector<std::uint8_t>> set;
  if (p.ncols == 4 && p.nrows == 4 && p.targettype == 0 && scramble == 0) {
    for (const auto& k : tilora::bench::ReadKorfSet(TILORA_KORF_DATA, count)) set.emplace_back(k.cells.begin(), k.cells.end());
    return set;
  }
  std::mt19937 rng(777u);
  while (static_cast<int>(set.size()) < count) {
    const tilora::TBoardRecs cells = scramble > 0 ? RandomWalk(p, scramble, rng) : RandomSolvable(p, rng);
    if (cells != p.goal) set.push_back(cells);
  }
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  int ncols = 4, nrows = 4, goal = 0, count = 20, scramble = 0, threads = 1;
  std::vector<std::string> drawings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&] {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return std::string(argv[++i]);
    };
    if (a == "--size") {
      const std::string s = value();
      ncols = s[0] - '0';
      nrows = s.size() > 2 ? s[2] - '0' : 0;
    } else if (a == "--goal") {
      const std::string g = value();
      goal = g == "zigzag" ? 1 : g == "spiral" ? 2 : 0;
    } else if (a == "--sample") count = std::atoi(value().c_str());
    else if (a == "--scramble") scramble = std::atoi(value().c_str());
    else if (a == "--threads") threads = std::atoi(value().c_str());
    else drawings.push_back(a);
  }
  const Puzzle& p = PuzzleFor(ncols, nrows, goal);
  const auto sample = Sample(p, count, scramble);
  std::printf("%s, %zu positions, %zu symmetric views\n", p.name.c_str(), sample.size(), p.symmetries.size());
  for (std::string d : drawings) {
    // A drawing that starts with '+' is of a strong partition: tables by dense rank.
    const bool strong = !d.empty() && d[0] == '+';
    if (strong) d.erase(0, 1);
    const Partition part = PartitionFromDrawing(p, d, strong);
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::vector<std::uint8_t>> tables(part.groups.size());
    double mean = 0;
    for (std::size_t g = 0; g < part.groups.size(); ++g) {
      const int k = static_cast<int>(part.groups[g].size());
      tables[g].assign(GroupTableBytes(p.n, k), 0);
      BuildGroupTable(p, part.groups[g], tables[g].data(), nullptr);
      // The group's mean moves: its tiles' mean Manhattan distance plus twice the mean entry.
      double sum = 0;
      const std::uint64_t count = PlacementCount(p.n, k);
      for (std::uint64_t r = 0; r < count; ++r) sum += GroupEntry(tables[g].data(), r);
      mean += 2 * sum / static_cast<double>(count);
    }
    const double build = Since(t0);
    const PatternDatabase db(p, part, tables);
    std::uint64_t nodes = 0;
    double hsum = 0;
    const auto t1 = std::chrono::steady_clock::now();
    for (const auto& cells : sample) {
      hsum += db.Evaluate(cells);
      IdaLimits l;
      l.threads = threads;
      nodes += RunIda(db, cells, l).nodes;
    }
    std::printf("%s %-10s %9zu bytes, built in %6.2f s, mean group excess %5.2f, mean h on the sample %6.2f, "
                "%12llu nodes, %7.2f s\n",
                d.c_str(), part.name.c_str(), db.Bytes(), build, mean, hsum / static_cast<double>(sample.size()),
                static_cast<unsigned long long>(nodes), Since(t1));
    std::fflush(stdout);
  }
  return 0;
}
