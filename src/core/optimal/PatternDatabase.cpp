// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/PatternDatabase.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "optimal/Parallel.h"
#include "optimal/PatternBuild.h"
#include "optimal/Placement.h"
#include "platform/LargeBlock.h"

namespace tilora::optimal {

void PatternDatabase::Free::operator()(std::uint8_t* p) const { FreeLarge(p, bytes); }

PatternDatabase::PatternDatabase(const Puzzle& p, Partition part) : p_(p), part_(std::move(part)) {
  for (int t = 1; t < p.n; ++t)
    for (int c = 0; c < p.n; ++c) {
      const int home = p.goalcell[t];
      manhattan_[t][c] = static_cast<std::uint8_t>(std::abs(c / p.ncols - home / p.ncols) + std::abs(c % p.ncols - home % p.ncols));
    }
  for (std::size_t g = 0; g < part_.groups.size(); ++g) {
    std::uint32_t place = 1;
    std::uint8_t slot = 0;
    for (const std::uint8_t t : part_.groups[g]) {
      group_[t] = static_cast<std::uint8_t>(g);
      place_[t] = place;
      slot_[t] = slot++;
      place *= static_cast<std::uint32_t>(p.n);
    }
    const std::size_t bytes = (TableEntries(p.n, part_.groups[g].size(), part_.strong) + 1) / 2;
    auto* block = static_cast<std::uint8_t*>(AllocLarge(bytes));
    if (!block) throw std::bad_alloc();
    tables_.emplace_back(block, Free{bytes});
  }
}

PatternDatabase::PatternDatabase(const Puzzle& p, Partition part, const std::vector<std::vector<std::uint8_t>>& dense)
    : PatternDatabase(p, std::move(part)) {
  Convert(dense, nullptr);
}

bool PatternDatabase::Convert(const std::vector<std::vector<std::uint8_t>>& dense, const std::function<bool(double)>& watch) {
  const Puzzle& p = p_;
  if (dense.size() != part_.groups.size()) throw std::logic_error("a table per group");
  for (std::size_t g = 0; g < part_.groups.size(); ++g) {
    const auto& tiles = part_.groups[g];
    const int k = static_cast<int>(tiles.size());
    if (dense[g].size() != GroupTableBytes(p.n, k)) throw std::logic_error("a group's table has the wrong size");
    std::uint8_t* block = tables_[g].get();
    if (part_.strong) {
      std::memcpy(block, dense[g].data(), dense[g].size());
      continue;
    }
    const std::size_t entries = TableEntries(p.n, tiles.size());
    // Each worker fills whole bytes of the sparse table, reading the dense entry of each pair of
    // sparse indices that is a placement (two tiles never share a cell); the others stay 0.
    const std::uint8_t* from = dense[g].data();
    const bool done = ParallelFor(
        TableBytes(static_cast<int>(g)), 1u << 15,
        [&](std::uint64_t b, std::uint64_t e) {
          std::uint8_t pos[kMaxGroup];
          for (std::uint64_t byte = b; byte < e; ++byte) {
            std::uint8_t packed = 0;
            for (std::uint64_t half = 0; half < 2; ++half) {
              std::uint64_t s = byte * 2 + half;
              if (s >= entries) break;
              std::uint32_t taken = 0;
              bool placement = true;
              for (int i = 0; i < k; ++i) {
                pos[i] = static_cast<std::uint8_t>(s % static_cast<std::uint64_t>(p.n));
                s /= static_cast<std::uint64_t>(p.n);
                placement = placement && !(taken >> pos[i] & 1u);
                taken |= 1u << pos[i];
              }
              if (!placement) continue;
              packed = static_cast<std::uint8_t>(packed | GroupEntry(from, RankPlacement(pos, p.n, k)) << (half * 4));
            }
            block[byte] = packed;
          }
        },
        [&](double part) { return !watch || watch((static_cast<double>(g) + part) / static_cast<double>(dense.size())); });
    if (!done) return false;
  }
  return true;
}

std::size_t PatternDatabase::Bytes() const { return PartitionBytes(p_, part_); }

int PatternDatabase::EntryAt(int group, const std::uint8_t* cells) const {
  const int k = GroupSize(group);
  const std::size_t index = Dense() ? RankPlacement(cells, p_.n, k) : SparseIndex(cells, p_.n, k);
  return Entry(Table(group), index);
}

bool PatternDatabase::GoalEntriesZero() const {
  for (int g = 0; g < Groups(); ++g) {
    std::uint8_t cells[kMaxGroup] = {};
    for (const std::uint8_t t : part_.groups[static_cast<std::size_t>(g)]) cells[slot_[t]] = p_.goalcell[t];
    if (EntryAt(g, cells) != 0) return false;
  }
  return true;
}

int PatternDatabase::Sum(const TBoardRecs& cells) const {
  std::uint8_t at[kMaxCells][kMaxGroup] = {};
  int md = 0;
  for (int c = 0; c < p_.n; ++c)
    if (cells[c] != 0) {
      at[group_[cells[c]]][slot_[cells[c]]] = static_cast<std::uint8_t>(c);
      md += manhattan_[cells[c]][c];
    }
  int extra = 0;
  for (int g = 0; g < Groups(); ++g) extra += EntryAt(g, at[g]);
  return md + 2 * extra;
}

int PatternDatabase::Evaluate(const TBoardRecs& cells) const {
  int h = Sum(cells);
  TBoardRecs view(cells.size());
  for (const Symmetry& s : p_.symmetries) {
    for (int c = 0; c < p_.n; ++c) view[s.cell[c]] = s.tile[cells[c]];
    h = std::max(h, Sum(view));
  }
  return h;
}

}  // namespace tilora::optimal
