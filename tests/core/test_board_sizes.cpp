// SPDX-License-Identifier: GPL-3.0-or-later
// Boards of every size from 2X2 to 10X10: the size names, the three goals against patterns
// written out here from their rules, the parity rule against breadth-first reachability where the
// board is small enough, and the board itself on every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "TestBoard.h"
#include "board/LayoutText.h"
#include "board/Rules.h"

namespace tilora {
namespace {

std::string Name(int cols, int rows) { return std::to_string(cols) + "X" + std::to_string(rows); }

TEST(BoardSizes, NamesAreReadStrictly) {
  const struct {
    const char* text;
    int cols, rows;  // 0: refused
  } cases[] = {
      {"7X5", 7, 5},   {"7x5", 7, 5},   {"10X10", 10, 10}, {"2X2", 2, 2},  {"4x3", 4, 3},  {"2X10", 2, 10},
      {"10x2", 10, 2}, {"9X9", 9, 9},   {"1X5", 0, 0},     {"5X1", 0, 0},  {"11X2", 0, 0}, {"2X11", 0, 0},
      {"0X0", 0, 0},   {"07X5", 0, 0},  {"7X05", 0, 0},    {"7X", 0, 0},   {"X5", 0, 0},   {"7*5", 0, 0},
      {" 7X5", 0, 0},  {"7X5 ", 0, 0},  {"", 0, 0},        {"10X", 0, 0},  {"7XX5", 0, 0}, {"+7X5", 0, 0},
      {"7X5X3", 0, 0}, {"100X1", 0, 0}, {"-2X2", 0, 0},    {"75", 0, 0},   {"7\nX5", 0, 0}, {"7X5\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TBoardDims> d = ReadBoardSize(c.text);
    if (c.cols == 0) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->cols, c.cols);
    EXPECT_EQ(d->rows, c.rows);
  }
  for (int cols = 0; cols <= 11; ++cols)
    for (int rows = 0; rows <= 11; ++rows) {
      const bool playable = cols >= 2 && cols <= 10 && rows >= 2 && rows <= 10;
      EXPECT_EQ(IsPlayableSize(cols, rows), playable) << Name(cols, rows);
      EXPECT_EQ(BoardSizeName(cols, rows), Name(cols, rows));
      if (playable) {
        EXPECT_EQ(ReadBoardSize(BoardSizeName(cols, rows)), (TBoardDims{cols, rows}));
      }
    }
  // The six of the window's list read as themselves.
  for (const TBoardSize& s : kBoardSizes) EXPECT_EQ(ReadBoardSize(s.name), (TBoardDims{s.cols, s.rows})) << s.name;
}

// The cells in the order a pattern lays the numbers along them, from its rules: Standard row by
// row; Zigzag with every other row run backwards; Spiral from the top left corner, going on
// straight while the cell ahead is on the board and not yet taken, else turning clockwise (on
// fewer than three rows the Zigzag). The blank takes the path's last cell.
std::vector<int> PathOf(int cols, int rows, int pattern) {
  const int n = cols * rows;
  std::vector<int> path;
  if (pattern == 2 && rows >= 3) {
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    const int dr[4] = {0, 1, 0, -1}, dc[4] = {1, 0, -1, 0};  // right, down, left, up
    int r = 0, c = 0, dir = 0;
    for (;;) {
      path.push_back(r * cols + c);
      taken[static_cast<std::size_t>(r * cols + c)] = true;
      if (static_cast<int>(path.size()) == n) break;
      for (int turns = 0;; ++turns) {
        const int nr = r + dr[dir], nc = c + dc[dir];
        if (nr >= 0 && nr < rows && nc >= 0 && nc < cols && !taken[static_cast<std::size_t>(nr * cols + nc)]) {
          r = nr, c = nc;
          break;
        }
        dir = (dir + 1) % 4;
        if (turns > 4) return {};  // walled in before the end: no spiral
      }
    }
    return path;
  }
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k) path.push_back(r * cols + (pattern != 0 && r % 2 == 1 ? cols - 1 - k : k));
  return path;
}

TEST(BoardSizes, EveryGoalFollowsItsPatternOnEverySize) {
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows)
      for (int pattern = 0; pattern < 3; ++pattern) {
        SCOPED_TRACE(Name(cols, rows) + " " + kGoalNames[pattern]);
        const int n = cols * rows;
        const std::vector<int> path = PathOf(cols, rows, pattern);
        ASSERT_EQ(static_cast<int>(path.size()), n);
        TBoardRecs want(static_cast<std::size_t>(n), 255);
        for (int k = 0; k < n; ++k) want[static_cast<std::size_t>(path[static_cast<std::size_t>(k)])] = static_cast<std::uint8_t>((k + 1) % n);

        const TGoal g = MakeGoal(cols, rows, pattern);
        EXPECT_EQ(g.cells, want);
        EXPECT_EQ(g.blank, path.back());
        EXPECT_EQ(g.targettype, pattern == 2 && rows < 3 ? 1 : pattern);
        // Every cell once: the tiles 1 to n-1 and the blank.
        std::vector<int> seen(static_cast<std::size_t>(n), 0);
        for (const std::uint8_t t : g.cells) {
          ASSERT_LT(t, n);
          ++seen[t];
        }
        for (int t = 0; t < n; ++t) EXPECT_EQ(seen[static_cast<std::size_t>(t)], 1) << "tile " << t;
        const TBoardRecs goalcell = GoalCells(g.cells);
        EXPECT_EQ(goalcell[0], 255);
        for (int t = 1; t < n; ++t) EXPECT_EQ(g.cells[goalcell[static_cast<std::size_t>(t)]], t) << "tile " << t;
        // Each number follows the one before it on a neighbouring cell, the blank too.
        for (int k = 1; k < n; ++k) {
          const int a = path[static_cast<std::size_t>(k - 1)], b = path[static_cast<std::size_t>(k)];
          const int d = std::abs(a / cols - b / cols) + std::abs(a % cols - b % cols);
          if (pattern != 0) {
            EXPECT_EQ(d, 1) << "step " << k;
          }
        }
        const int parity = Parity(g.cells, cols);
        EXPECT_TRUE(parity == 0 || parity == 1);

        // The board builds the same goal and stands in it.
        test::TestBoard b(cols, rows);
        b.targettype = pattern;
        b.ResetToTarget();
        EXPECT_EQ(b.cells, want);
        EXPECT_EQ(b.target, want);
        EXPECT_EQ(b.blankpos, path.back());
        EXPECT_EQ(b.goalcell, goalcell);
        EXPECT_EQ(b.targetparity, parity);
        EXPECT_TRUE(b.TilesRestOnTheirCells());
      }
}

// The spiral's blank on the boards the issue names, worked out by hand.
TEST(BoardSizes, TheSpiralEndsWhereItsWalkEnds) {
  const struct {
    int cols, rows, blank;
  } cases[] = {{7, 5, 2 * 7 + 4}, {3, 7, 5 * 3 + 1}, {6, 4, 2 * 6 + 1}, {2, 5, 1 * 2 + 0}, {10, 10, 5 * 10 + 4}, {10, 3, 1 * 10 + 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.cols, c.rows));
    EXPECT_EQ(MakeGoal(c.cols, c.rows, 2).blank, c.blank);
  }
}

// A configuration of n cells (at most 12) as one number: the order of its tiles in reading order
// (their Lehmer rank, whose digits add up to the tiles' inversions), times n, plus the blank's
// cell. A move left or right changes only the blank's cell, so it stays in the same few bytes of
// a bitmap.
class Ranks {
 public:
  explicit Ranks(int n) : n_(n) {
    fact_[0] = 1;
    for (int i = 1; i <= n; ++i) fact_[i] = fact_[i - 1] * static_cast<std::uint64_t>(i);
  }
  std::uint64_t Count() const { return fact_[n_]; }
  // The tiles' order and its inversions.
  std::uint64_t Order(const std::uint8_t* c, int& inversions) const {
    unsigned used = 0;
    std::uint64_t r = 0;
    inversions = 0;
    for (int i = 0, k = 0; i < n_; ++i) {
      if (c[i] == 0) continue;
      const unsigned v = c[i] - 1u;
      const int d = static_cast<int>(v) - __builtin_popcount(used & ((1u << v) - 1));
      r += static_cast<std::uint64_t>(d) * fact_[n_ - 2 - k++];
      inversions += d;
      used |= 1u << v;
    }
    return r;
  }
  // The configuration of a number; returns its tiles' inversions.
  int Unrank(std::uint64_t rank, std::uint8_t* c) const {
    const int blank = static_cast<int>(rank % static_cast<std::uint64_t>(n_));
    std::uint64_t r = rank / static_cast<std::uint64_t>(n_);
    unsigned unused = (1u << (n_ - 1)) - 1;
    int inversions = 0;
    for (int i = 0, k = 0; i < n_; ++i) {
      if (i == blank) {
        c[i] = 0;
        continue;
      }
      const std::uint64_t f = fact_[n_ - 2 - k++];
      unsigned m = unused;
      inversions += static_cast<int>(r / f);
      for (std::uint64_t d = r / f; d > 0; --d) m &= m - 1;
      r %= f;
      const int v = __builtin_ctz(m);
      c[i] = static_cast<std::uint8_t>(v + 1);
      unused &= ~(1u << v);
    }
    return inversions;
  }
  int n() const { return n_; }

 private:
  int n_;
  std::uint64_t fact_[13];
};

// The configurations reachable by moves from `from`, breadth-first over bitmaps (a bit per
// configuration), layer by layer on several threads. Counts them, and those whose parity by the
// rule differs from the start's.
struct Reached {
  std::vector<std::uint64_t> bits;
  std::uint64_t count = 0, otherparity = 0;
  bool Has(std::uint64_t r) const { return (bits[r / 64] >> (r % 64) & 1) != 0; }
};

Reached Reach(int cols, int rows, const TBoardRecs& from) {
  const Ranks ranks(cols * rows);
  const int n = ranks.n();
  const std::size_t words = static_cast<std::size_t>((ranks.Count() + 63) / 64);
  Reached out;
  out.bits.assign(words, 0);
  std::vector<std::uint64_t> frontier(words, 0), next(words, 0);
  // The rule's parity of a configuration from its tiles' inversions and its blank's cell.
  const auto parity = [&](int inversions, int blank) { return (inversions + (cols % 2 == 0 ? blank / cols + 1 : 0)) & 1; };
  int inversions = 0;
  int blank = 0;
  while (from[static_cast<std::size_t>(blank)] != 0) ++blank;
  const std::uint64_t start = ranks.Order(from.data(), inversions) * static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(blank);
  const int startparity = parity(inversions, blank);
  EXPECT_EQ(startparity, Parity(from, cols));
  out.bits[start / 64] |= std::uint64_t{1} << (start % 64);
  frontier[start / 64] = out.bits[start / 64];
  out.count = 1;
  const int threads = 8;
  for (bool any = true; any;) {
    std::fill(next.begin(), next.end(), 0);
    std::atomic<std::uint64_t> found{0}, wrong{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        std::uint64_t mine = 0, bad = 0;
        std::uint8_t c[12];
        const auto visit = [&](std::uint64_t r, int inv, int b) {
          const std::uint64_t bit = std::uint64_t{1} << (r % 64);
          std::atomic_ref<std::uint64_t> word(out.bits[r / 64]);
          if ((word.load(std::memory_order_relaxed) & bit) != 0 || (word.fetch_or(bit, std::memory_order_relaxed) & bit) != 0)
            return;
          std::atomic_ref<std::uint64_t>(next[r / 64]).fetch_or(bit, std::memory_order_relaxed);
          ++mine;
          bad += parity(inv, b) != startparity;
        };
        for (std::size_t w = words * static_cast<std::size_t>(t) / threads; w < words * static_cast<std::size_t>(t + 1) / threads; ++w)
          for (std::uint64_t bits = frontier[w]; bits != 0; bits &= bits - 1) {
            const std::uint64_t r = w * 64 + static_cast<std::uint64_t>(__builtin_ctzll(bits));
            const int own = ranks.Unrank(r, c);
            const int b = static_cast<int>(r % static_cast<std::uint64_t>(n));
            const std::uint64_t order = r / static_cast<std::uint64_t>(n);
            int inv = 0;
            for (int d = 0; d < 4; ++d) {
              const int nb = Neighbour(b, d, cols, rows);
              if (nb < 0) continue;
              if (d == kLeft || d == kRight) {
                // The tiles keep their order: only the blank's cell changes.
                visit(order * static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(nb), own, nb);
                continue;
              }
              std::swap(c[b], c[nb]);
              const std::uint64_t o = ranks.Order(c, inv);
              visit(o * static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(nb), inv, nb);
              std::swap(c[b], c[nb]);
            }
          }
        found += mine;
        wrong += bad;
      });
    for (std::thread& th : pool) th.join();
    out.count += found;
    out.otherparity += wrong;
    any = found > 0;
    frontier.swap(next);
  }
  return out;
}

// Parity against the truth on a board of up to 12 cells: from a configuration of each parity,
// exactly half of all configurations are reached, every one of them with the parity of the one
// it was reached from. So each parity is one class of configurations that reach each other, and
// each goal is reached from exactly the configurations of its parity.
void CheckParityAgainstReachability(int cols, int rows) {
  SCOPED_TRACE(Name(cols, rows));
  const int n = cols * rows;
  ASSERT_LE(n, 12);
  const Ranks ranks(n);
  const TBoardRecs standard = MakeGoal(cols, rows, 0).cells;
  TBoardRecs exchanged = standard;
  std::swap(exchanged[0], exchanged[1]);  // two tiles: the other parity
  ASSERT_NE(Parity(exchanged, cols), Parity(standard, cols));
  const Reached a = Reach(cols, rows, standard);
  const Reached b = Reach(cols, rows, exchanged);
  for (const Reached* r : {&a, &b}) {
    EXPECT_EQ(r->count, ranks.Count() / 2);
    EXPECT_EQ(r->otherparity, 0u);
  }
  for (int pattern = 0; pattern < 3; ++pattern) {
    SCOPED_TRACE(kGoalNames[pattern]);
    const TGoal g = MakeGoal(cols, rows, pattern);
    int inversions = 0;
    const std::uint64_t rank =
        ranks.Order(g.cells.data(), inversions) * static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(g.blank);
    const bool likestandard = Parity(g.cells, cols) == Parity(standard, cols);
    EXPECT_EQ(a.Has(rank), likestandard);
    EXPECT_EQ(b.Has(rank), !likestandard);
  }
}

TEST(BoardSizes, ParityMatchesReachabilityOnTheSmallNewSizes) {
  for (const auto& [cols, rows] : {std::pair{2, 3}, {3, 2}, {2, 4}, {2, 5}}) CheckParityAgainstReachability(cols, rows);
}

TEST(BoardSizesHeavy, ParityMatchesReachabilityOnThreeByFour) { CheckParityAgainstReachability(3, 4); }

// On the larger boards: random moves never change the parity; exchanging two tiles always does.
TEST(BoardSizes, MovesKeepTheParityAndExchangesTurnItOnEverySize) {
  std::mt19937 rng(21);
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows) {
      SCOPED_TRACE(Name(cols, rows));
      const int n = cols * rows;
      TBoardRecs c = MakeGoal(cols, rows, 0).cells;
      const int start = Parity(c, cols);
      int blank = n - 1;
      for (int step = 0; step < 300; ++step) {
        const int to = Neighbour(blank, static_cast<int>(rng() % 4), cols, rows);
        if (to < 0) continue;
        std::swap(c[static_cast<std::size_t>(blank)], c[static_cast<std::size_t>(to)]);
        blank = to;
        ASSERT_EQ(Parity(c, cols), start);
        const auto i = static_cast<std::size_t>(rng() % static_cast<unsigned>(n));
        const auto j = static_cast<std::size_t>(rng() % static_cast<unsigned>(n));
        if (i == j || c[i] == 0 || c[j] == 0) continue;
        TBoardRecs e = c;
        std::swap(e[i], e[j]);
        ASSERT_NE(Parity(e, cols), start);
      }
    }
}

// The text form of a board of up to 100 cells reads back for its size, and only for its size.
TEST(BoardSizes, LayoutTextsOfEverySizeReadBack) {
  std::mt19937 rng(7);
  for (int cols = kMinSide; cols <= kMaxSide; ++cols)
    for (int rows = kMinSide; rows <= kMaxSide; ++rows) {
      SCOPED_TRACE(Name(cols, rows));
      TBoardRecs c = MakeGoal(cols, rows, 2).cells;
      std::shuffle(c.begin(), c.end(), rng);
      const std::string text = SliderCore::CellsToText(c);
      const TLayoutText r = ReadLayoutText(text, TBoardDims{cols, rows});
      ASSERT_TRUE(r.Ok()) << static_cast<int>(r.fault);
      EXPECT_EQ(r.cells, c);
      EXPECT_EQ(r.cols, cols);
      EXPECT_EQ(r.rows, rows);
      EXPECT_EQ(r.size, SizeIndexOf(BoardSizeOf(cols, rows)));
      // A board of another count refuses it; one of the same count (3X4 and 4X3) takes it.
      const TLayoutText other = ReadLayoutText(text, TBoardDims{cols == 10 ? 9 : cols + 1, rows});
      EXPECT_EQ(other.fault, TLayoutFault::kWrongCount);
      EXPECT_TRUE(ReadLayoutText(text, TBoardDims{rows, cols}).Ok());
    }
  // The largest board's tiles have two digits: 99 is its last tile, 100 none.
  TBoardRecs big = MakeGoal(10, 10, 0).cells;
  std::string text = SliderCore::CellsToText(big);
  EXPECT_EQ(text.substr(text.size() - 9), ",98,99,0)");
  text.replace(text.size() - 5, 2, "100");
  const TLayoutText bad = ReadLayoutText(text, TBoardDims{10, 10});
  EXPECT_EQ(bad.fault, TLayoutFault::kNotATile);
  EXPECT_EQ(bad.number, 100);
  for (const TBoardDims d : {TBoardDims{11, 2}, TBoardDims{1, 4}, TBoardDims{0, 0}, TBoardDims{-1, 4}})
    EXPECT_EQ(ReadLayoutText("(1,2,3,0)", d).fault, TLayoutFault::kUnknownSize) << Name(d.cols, d.rows);
}

}  // namespace
}  // namespace tilora
