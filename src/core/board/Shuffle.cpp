// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Shuffle.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace tilora {

// Draws layouts that can reach a chosen goal. ShuffledLayout permutes the cells with UniformBelow,
// then compares parities with the goal from MakeGoal and exchanges two tiles if they differ. The
// generator belongs to the caller and advances with each draw, so successive calls continue its
// sequence. ClockSeed supplies a starting value.
std::uint32_t UniformBelow(std::mt19937& g, std::uint32_t n) {
  if (n == 0) return 0;
  // 2^32 mod n, in 32-bit arithmetic.
  const std::uint32_t threshold = static_cast<std::uint32_t>(0u - n) % n;
  for (;;) {
    const auto x = static_cast<std::uint32_t>(g());
    // For n = 6 the threshold is 4: draws 0 to 3 are repeated, and the rest divide evenly among
    // the six remainders.
    if (x >= threshold) return x % n;
  }
}

TBoardRecs ShuffledLayout(int ncols, int nrows, int targettype, std::mt19937& g) {
  if (!IsPlayableSize(ncols, nrows))
    throw std::invalid_argument("no shuffle for a board of " + BoardSizeName(ncols, nrows));
  const int n = ncols * nrows;
  TBoardRecs cells(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) cells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int i = n - 1; i > 0; --i) {
    // The bound i + 1 lets a cell keep its own tile; without that some permutations could not
    // occur.
    const std::uint32_t j = UniformBelow(g, static_cast<std::uint32_t>(i + 1));
    std::swap(cells[static_cast<std::size_t>(i)], cells[j]);
  }
  const TGoal goal = MakeGoal(ncols, nrows, targettype);
  if (Parity(cells, ncols) != Parity(goal.cells, ncols)) {
    // The first two cells without the blank: on a board of four cells or more there are two.
    std::size_t a = 0;
    while (cells[a] == 0) ++a;
    // The layout has a single blank, so this search passes over at most one cell.
    std::size_t b = a + 1;
    while (cells[b] == 0) ++b;
    std::swap(cells[a], cells[b]);
  }
  return cells;
}

std::uint32_t ClockSeed() {
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto mono = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = wall ^ (mono * 0x9e3779b97f4a7c15ULL);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return static_cast<std::uint32_t>(x ^ (x >> 32));
}

}  // namespace tilora
