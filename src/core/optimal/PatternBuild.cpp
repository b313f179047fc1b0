// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/PatternBuild.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "optimal/Parallel.h"
#include "optimal/Placement.h"
#include "platform/LargeBlock.h"

namespace tilora::optimal {

namespace {

// Placements per piece of work: even, so both entries of a table byte fall to one worker.
constexpr std::uint64_t kChunk = 1u << 14;

// A state's 2 bits: not reached yet, expanded, or reached in the layer being expanded or in the
// next one; the last two labels take turns, layer by layer, so no pass ever relabels a state
// that another thread may be reaching at the same time.
[[maybe_unused]] constexpr unsigned kClosed = 1;  // reached by flipping bits, never compared
constexpr unsigned kEven = 2, kOdd = 3;

// Word holds the 2-bit states of one placement, one slot per free cell in cell order: slot s is
// the region of free cells whose lowest cell is the s-th free cell.
template <class Word>
class GroupBuilder {
 public:
  static constexpr Word kLow = static_cast<Word>(std::numeric_limits<Word>::max() / 3);  // 0101...

  GroupBuilder(const Puzzle& p, const std::vector<std::uint8_t>& tiles, std::uint8_t* table)
      : p_(p), n_(p.n), k_(static_cast<int>(tiles.size())), table_(table) {
    if (k_ < 1 || k_ > kMaxGroup || k_ > n_ - 2) throw std::invalid_argument("a group of " + std::to_string(k_) + " tiles");
    if (2 * (n_ - k_) > std::numeric_limits<Word>::digits) throw std::logic_error("a builder's word is too small");
    for (int i = 0; i < k_; ++i) {
      home_[i] = p.goalcell[tiles[i]];
      for (int c = 0; c < n_; ++c)
        manhattan_[i][c] = static_cast<std::uint8_t>(std::abs(c / p.ncols - home_[i] / p.ncols) +
                                                     std::abs(c % p.ncols - home_[i] % p.ncols));
    }
    full_ = (1u << n_) - 1u;
    for (int c = 0; c < n_; ++c) {
      if (c % p.ncols == 0) firstcol_ |= 1u << c;
      if (c % p.ncols == p.ncols - 1) lastcol_ |= 1u << c;
      for (int m = 0; m < 4; ++m)
        if (p.step[c][m] >= 0) around_[c] |= 1u << p.step[c][m];
    }
    total_ = PlacementCount(n_, k_);
    // A dense rank's digit i counts for the placements of the cells after it.
    std::uint64_t w = 1;
    for (int i = k_ - 1; i >= 0; --i) {
      weight_[i] = w;
      w *= static_cast<std::uint64_t>(n_ - i);
    }
  }

  bool Run(const std::function<bool(double)>& watch) {
    const std::size_t bytes = static_cast<std::size_t>(total_) * sizeof(Word);
    const std::unique_ptr<void, Free> block(AllocLarge(bytes), Free{bytes});
    if (!block) throw std::bad_alloc();
    words_ = static_cast<Word*>(block.get());

    // Layer 0: the tiles at home, the blank in any of the free regions.
    const std::uint64_t home = RankPlacement(home_, n_, k_);
    std::uint32_t free = full_;
    for (int i = 0; i < k_; ++i) free &= ~(1u << home_[i]);
    for (std::uint32_t rest = free; rest != 0;) {
      const std::uint32_t region = Flood(rest & (~rest + 1u), free);
      words_[home] = static_cast<Word>(words_[home] | static_cast<Word>(kEven) << (2 * Slot(region, free)));
      rest &= ~region;
    }

    for (int layer = 0;; ++layer) {
      std::atomic<std::uint64_t> fresh{0};
      const bool done = ParallelFor(
          total_, kChunk, [&](std::uint64_t b, std::uint64_t e) { Expand(b, e, layer, fresh); },
          [&](double) { return !watch || watch(static_cast<double>(reached_.load()) / static_cast<double>(total_)); });
      if (!done) return false;
      if (excess_.load()) throw std::logic_error("a " + p_.name + " pattern table does not fit 4 bits an entry");
      if (fresh.load() == 0) break;
    }
    return true;
  }

 private:
  struct Free {
    std::size_t bytes;
    void operator()(void* block) const { FreeLarge(block, bytes); }
  };

  std::uint32_t Flood(std::uint32_t m, std::uint32_t free) const {
    for (;;) {
      const std::uint32_t grown =
          (m | ((m & ~firstcol_) >> 1) | ((m & ~lastcol_) << 1) | (m >> p_.ncols) | (m << p_.ncols)) & free;
      if (grown == m) return m;
      m = grown;
    }
  }

  // The slot of a region: its lowest cell's place among the free cells.
  static int Slot(std::uint32_t region, std::uint32_t free) {
    const std::uint32_t below = (region & (~region + 1u)) - 1u;
    return std::popcount(free & below);
  }

  // Expands the states of placements [begin, end) reached in `layer`: each placement's first
  // layer gives its table entry, each state is closed, and every state one move of a group tile
  // away that was never reached is reached in the next layer.
  void Expand(std::uint64_t begin, std::uint64_t end, int layer, std::atomic<std::uint64_t>& fresh) {
    const unsigned now = layer % 2 ? kOdd : kEven, next = layer % 2 ? kEven : kOdd;
    std::uint8_t pos[kMaxGroup];
    struct Child {
      std::uint64_t rank;
      int shift;
    } children[4 * kMaxGroup];
    std::uint64_t found = 0, reached = 0;
    for (std::uint64_t r = begin; r < end; ++r) {
      std::atomic_ref<Word> word(words_[r]);
      const Word w = word.load(std::memory_order_relaxed);
      const auto hi = static_cast<Word>((w >> 1) & kLow), lo = static_cast<Word>(w & kLow);
      const auto frontier = static_cast<Word>(now == kEven ? hi & ~lo : hi & lo);
      if (frontier == 0) continue;
      UnrankPlacement(r, n_, k_, pos);
      std::uint32_t taken = 0;
      int md = 0;
      for (int i = 0; i < k_; ++i) {
        taken |= 1u << pos[i];
        md += manhattan_[i][pos[i]];
      }
      const std::uint32_t free = full_ & ~taken;
      if ((~hi & lo) == 0) {
        // No state of this placement was expanded before: this layer is its fewest moves.
        const int extra = (layer - md) / 2;
        if (layer < md || (layer - md) % 2 != 0 || extra > 15) excess_ = true;
        else table_[r >> 1] = static_cast<std::uint8_t>(table_[r >> 1] | extra << ((r & 1) << 2));
        ++reached;
      }
      int count = 0;
      int s = 0;
      std::int8_t slotat[kMaxCells];  // the slot of the group's tile on each cell, -1 for none
      std::fill(slotat, slotat + n_, static_cast<std::int8_t>(-1));
      for (int i = 0; i < k_; ++i) slotat[pos[i]] = static_cast<std::int8_t>(i);
      for (std::uint32_t cells = free; cells != 0; cells &= cells - 1, ++s) {
        if ((frontier >> (2 * s) & 1) == 0) continue;
        const std::uint32_t region = Flood(cells & (~cells + 1u), free);
        for (int i = 0; i < k_; ++i) {
          const int from = pos[i];
          for (std::uint32_t to = around_[from] & region; to != 0; to &= to - 1) {
            const int cell = std::countr_zero(to);
            // The rank after the move: tile i's digit moves by the cells it passes that no
            // earlier tile holds, and each later tile on a passed cell counts one more or less.
            const int lo = std::min(from, cell), hi = std::max(from, cell);
            std::uint64_t delta = static_cast<std::uint64_t>(hi - lo) * weight_[i];
            for (int x = lo + 1; x < hi; ++x) {
              const int j = slotat[x];
              if (j < 0) continue;
              if (j < i) delta -= weight_[i];
              else delta += weight_[j];
            }
            const std::uint64_t r2 = cell > from ? r + delta : r - delta;
            const std::uint32_t free2 = (free & ~(1u << cell)) | (1u << from);
            children[count++] = {r2, 2 * Slot(Flood(1u << from, free2), free2)};
            __builtin_prefetch(words_ + r2);
          }
        }
      }
      // Expanded: the label `now` becomes kClosed (10 -> 01 or 11 -> 01) in every slot of it.
      word.fetch_xor(static_cast<Word>(now == kEven ? frontier | frontier << 1 : frontier << 1), std::memory_order_relaxed);
      for (int c = 0; c < count; ++c) {
        std::atomic_ref<Word> child(words_[children[c].rank]);
        const int shift = children[c].shift;
        if ((child.load(std::memory_order_relaxed) >> shift & 3) != 0) continue;
        if ((child.fetch_or(static_cast<Word>(static_cast<Word>(next) << shift), std::memory_order_relaxed) >> shift & 3) == 0) ++found;
      }
    }
    fresh += found;
    reached_ += reached;
  }

  const Puzzle& p_;
  const int n_, k_;
  std::uint8_t* const table_;
  std::uint8_t home_[kMaxGroup] = {};
  std::uint8_t manhattan_[kMaxGroup][kMaxCells] = {};
  std::uint32_t full_ = 0, firstcol_ = 0, lastcol_ = 0;
  std::uint32_t around_[kMaxCells] = {};
  std::uint64_t total_ = 0;
  std::uint64_t weight_[kMaxGroup] = {};
  Word* words_ = nullptr;
  std::atomic<std::uint64_t> reached_{0};
  std::atomic<bool> excess_{false};
};

}  // namespace

std::size_t GroupTableBytes(int n, int k) { return static_cast<std::size_t>((PlacementCount(n, k) + 1) / 2); }

bool BuildGroupTable(const Puzzle& p, const std::vector<std::uint8_t>& tiles, std::uint8_t* table,
                     const std::function<bool(double)>& watch) {
  const int slots = p.n - static_cast<int>(tiles.size());
  if (slots <= 4) return GroupBuilder<std::uint8_t>(p, tiles, table).Run(watch);
  if (slots <= 8) return GroupBuilder<std::uint16_t>(p, tiles, table).Run(watch);
  if (slots <= 16) return GroupBuilder<std::uint32_t>(p, tiles, table).Run(watch);
  return GroupBuilder<std::uint64_t>(p, tiles, table).Run(watch);
}

}  // namespace tilora::optimal
