// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/Partition.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "optimal/Placement.h"

namespace tilora::optimal {

namespace {

// Each split is drawn on the goal: a letter per cell names the tile's group, '.' is the blank.
// Groups of cells that lie together in the goal catch the most of the tiles' interference.
struct Drawing {
  int ncols, nrows, targettype;
  const char* cells;  // row by row from the top
};

// The strong splits: halves of 4X4, four blocks of six on 5X5, and on 4X3 eight tiles away from
// the blank's corner. Each is drawn so that the goal's symmetric views (Puzzle::symmetries) see
// other groups than the configuration itself does, and so add to the heuristic; on 4X3, which
// has none, each halves the nodes of the default split (tilora-partition-choice).
constexpr Drawing kStrongDrawings[] = {
    {4, 3, 0, "AAAB" "AAAB" "AAB."},
    {4, 3, 1, "AAAB" "AAAB" "AAB."},
    {4, 3, 2, "AAAA" "AA.A" "BBBA"},
    {4, 4, 0, "AAAA" "AAAA" "BBBB" "BBB."},
    {4, 4, 1, "AAAA" "AAAA" "BBBB" ".BBB"},
    {4, 4, 2, "AAAA" "AAAA" "B.BB" "BBBB"},
    {5, 5, 0, "AAABB" "AAABB" "CCDBB" "CCDDD" "CCDD."},
    {5, 5, 1, "AAABB" "AAABB" "CCDBB" "CCDDD" "CCDD."},
    {5, 5, 2, "AAABB" "AAABB" "CC.BB" "CCDDD" "CCDDD"},
};

constexpr Drawing kDrawings[] = {
    {2, 2, 0, "AA" "B."},
    {2, 2, 1, "AA" ".B"},
    {3, 3, 0, "AAB" "AAB" "BB."},
    {3, 3, 1, "AAB" "AAB" "BB."},
    {3, 3, 2, "AAA" "B.A" "BBB"},
    {4, 2, 0, "AABB" "AAB."},
    {4, 2, 1, "BBAA" ".BAA"},
    {4, 3, 0, "AABB" "AABB" "AAB."},
    {4, 3, 1, "AABB" "AABB" "AAB."},
    {4, 3, 2, "AABB" "AA.B" "ABBB"},
    {4, 4, 0, "AABB" "AABB" "AABB" "CCC."},
    {4, 4, 0, "AAAB" "AABB" "CCBB" "CCC."},
    {4, 4, 1, "BBAA" "BBAA" "BBAA" ".CCC"},
    {4, 4, 1, "BAAA" "BBAA" "BBCC" ".CCC"},
    {4, 4, 2, "AAAB" "AABB" "A.BB" "CCCB"},
    {4, 4, 2, "AAAB" "AABB" "C.BB" "CCCC"},
    {5, 5, 0, "AABBB" "AABBE" "ACCEE" "DCCEE" "DDDD."},
    {5, 5, 1, "AABBB" "AABBE" "ACCEE" "DCCEE" "DDDD."},
    {5, 5, 2, "AABBB" "AABBE" "DA.EE" "DDCEE" "DCCCC"},
};

// A table of at most this many entries (8 MiB) builds in seconds: the default splits of the boards
// without a drawing of their own take groups as large as that allows.
constexpr std::size_t kGoalGroupEntries = std::size_t{1} << 24;

// The goal's cells in a snake along the board's longer side, column by column on a wide board
// (down the first, up the next) and row by row on a tall one, the blank's cell left out; runs of
// it lie together on the goal.
std::vector<int> SnakeCells(const Puzzle& p) {
  std::vector<int> cells;
  const bool wide = p.ncols >= p.nrows;
  const int lines = wide ? p.ncols : p.nrows, along = wide ? p.nrows : p.ncols;
  for (int l = 0; l < lines; ++l)
    for (int i = 0; i < along; ++i) {
      const int k = l % 2 ? along - 1 - i : i;
      const int c = wide ? k * p.ncols + l : l * p.ncols + k;
      if (c != p.goalblank) cells.push_back(c);
    }
  return cells;
}

// The splits of a board without a drawing, drawn from its goal: the snake's tiles cut into runs
// of k tiles (the last run holding what is left), for the largest k whose table fits
// kGoalGroupEntries and then each smaller k down to 2, weaker and smaller in turn.
std::vector<Partition> GoalPartitions(const Puzzle& p) {
  const std::vector<int> cells = SnakeCells(p);
  const int tiles = static_cast<int>(cells.size());
  int largest = 1;
  while (largest + 1 <= std::min(kMaxGroup, p.n - 2) && TableEntries(p.n, largest + 1) <= kGoalGroupEntries) ++largest;
  std::vector<Partition> parts;
  for (int k = largest; k >= 2; --k) {
    std::string drawing(static_cast<std::size_t>(p.n), '.');
    for (int i = 0; i < tiles; ++i) drawing[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = static_cast<char>('A' + i / k);
    parts.push_back(PartitionFromDrawing(p, drawing));
  }
  return parts;
}

}  // namespace

Partition PartitionFromDrawing(const Puzzle& p, const std::string& cells, bool strong) {
  if (static_cast<int>(cells.size()) != p.n) throw std::invalid_argument("a drawing of " + p.name + " needs " + std::to_string(p.n) + " cells");
  std::map<char, std::vector<std::uint8_t>> letters;
  for (int c = 0; c < p.n; ++c) {
    if ((cells[c] == '.') != (c == p.goalblank))
      throw std::invalid_argument("a drawing of " + p.name + " does not mark the blank's cell alone with '.'");
    if (c == p.goalblank) continue;
    letters[cells[c]].push_back(p.goal[c]);
  }
  Partition part;
  part.strong = strong;
  for (auto& [letter, tiles] : letters) {
    // A group's table has at most 2^28 entries (128 MiB), a strong one's 2^29, and at most
    // kMaxGroup tiles; two cells are left free, so the tiles can move.
    if (tiles.size() > static_cast<std::size_t>(kMaxGroup) || static_cast<int>(tiles.size()) > p.n - 2 ||
        TableEntries(p.n, tiles.size(), strong) > (std::size_t{1} << (strong ? 29 : 28)))
      throw std::invalid_argument("a group of " + std::to_string(tiles.size()) + " tiles is too large for " + p.name);
    std::sort(tiles.begin(), tiles.end());
    part.groups.push_back(tiles);
  }
  std::stable_sort(part.groups.begin(), part.groups.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& g : part.groups) part.name += (part.name.empty() ? "" : "-") + std::to_string(g.size());
  return part;
}

std::vector<Partition> PartitionsFor(const Puzzle& p) {
  std::vector<Partition> parts;
  for (const Drawing& d : kDrawings)
    if (d.ncols == p.ncols && d.nrows == p.nrows && d.targettype == p.targettype) parts.push_back(PartitionFromDrawing(p, d.cells));
  if (parts.empty()) parts = GoalPartitions(p);
  Partition single;
  for (int t = 1; t < p.n; ++t) single.groups.push_back({static_cast<std::uint8_t>(t)});
  single.name = "manhattan";
  parts.push_back(single);
  return parts;
}

std::optional<Partition> StrongPartitionFor(const Puzzle& p) {
  for (const Drawing& d : kStrongDrawings)
    if (d.ncols == p.ncols && d.nrows == p.nrows && d.targettype == p.targettype) return PartitionFromDrawing(p, d.cells, true);
  return std::nullopt;
}

Partition PartitionNamed(const Puzzle& p, const std::string& name) {
  std::string known;
  std::vector<Partition> parts = PartitionsFor(p);
  if (std::optional<Partition> strong = StrongPartitionFor(p)) parts.insert(parts.begin(), std::move(*strong));
  for (Partition& part : parts) {
    if (part.name == name) return part;
    known += (known.empty() ? "" : ", ") + part.name;
  }
  throw std::invalid_argument("no split '" + name + "' for " + p.name + " (" + known + ")");
}

std::size_t TableEntries(int n, std::size_t groupsize, bool strong) {
  if (strong) return PlacementCount(n, static_cast<int>(groupsize));
  std::size_t e = 1;
  for (std::size_t i = 0; i < groupsize; ++i) e *= static_cast<std::size_t>(n);
  return e;
}

std::size_t PartitionBytes(const Puzzle& p, const Partition& part) {
  std::size_t bytes = 0;
  for (const auto& g : part.groups) bytes += (TableEntries(p.n, g.size(), part.strong) + 1) / 2;
  return bytes;
}

}  // namespace tilora::optimal
