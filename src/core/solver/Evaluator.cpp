// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/Evaluator.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/SliderCore.h"

namespace tilora {

namespace {

// The Linear Conflict penalty of a line of `len` cells, given for each cell 0 (the blank, or a
// tile whose goal is in another line) or 1 + the goal place in the line of the tile there: a tile
// that belongs to the line is in conflict with each earlier tile of the line whose goal lies
// beyond the later tile's present place; each such pair adds 2.
int LinePenalty(const int* state, int len) {
  int penalty = 0;
  for (int i = 0; i < len; ++i) {
    if (state[i] == 0) continue;
    for (int j = 0; j < i; ++j)
      if (state[j] != 0 && i < state[j] - 1) penalty += 2;
  }
  return penalty;
}

// The penalty of every code of a line of `len` cells (codes as TEvaluator keeps them).
std::vector<std::uint8_t> LineTable(int len) {
  const int base = len + 1;
  int codes = 1;
  for (int i = 0; i < len; ++i) codes *= base;
  std::vector<std::uint8_t> table(static_cast<std::size_t>(codes));
  for (int code = 0; code < codes; ++code) {
    int state[TEvaluator::kMaxCodedLine] = {};
    for (int i = 0, x = code; i < len; ++i, x /= base) state[i] = x % base;
    table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(LinePenalty(state, len));
  }
  return table;
}

const std::uint8_t* LineTableOf(int len) {
  static const std::vector<std::uint8_t> tables[6] = {{}, {}, LineTable(2), LineTable(3), LineTable(4), LineTable(5)};
  return tables[len].data();
}

}  // namespace

TEvaluator::TEvaluator(const SliderCore& b)
    : TEvaluator(b.ncols, b.nrows, b.target, b.weight, b.uselinear, b.uselastmoves, b.usecorner) {}

TEvaluator::TEvaluator(int ncols, int nrows, const TBoardRecs& target, std::int64_t weight, bool linear,
                       bool lastmoves, bool corner) {
  if (!IsPlayableSize(ncols, nrows))
    throw std::invalid_argument("a board of " + BoardSizeName(ncols, nrows) + " is outside 2X2 to 10X10");
  n_ = ncols * nrows;
  if (static_cast<int>(target.size()) != n_) throw std::invalid_argument("the goal does not match the board's size");
  std::vector<bool> seen(static_cast<std::size_t>(n_), false);
  for (const std::uint8_t t : target) {
    if (t >= n_ || seen[t]) throw std::invalid_argument("the goal is not a permutation of the board's tiles");
    seen[t] = true;
  }
  const TBoardRecs goalcell = GoalCells(target);
  ncols_ = ncols;
  nrows_ = nrows;
  weight_ = weight;
  corner_ = corner;
  lastmoves_ = lastmoves;
  linear_ = linear;
  blanklast_ = target[static_cast<std::size_t>(n_ - 1)] == 0;
  for (int i = 0; i < n_; ++i) {
    rowof_[i] = static_cast<std::uint8_t>(i / ncols);
    colof_[i] = static_cast<std::uint8_t>(i % ncols);
    target_[i] = target[static_cast<std::size_t>(i)];
    goalcell_[i] = goalcell[static_cast<std::size_t>(i)];
  }
  // Tile 0, the blank, has no goal cell of its own (255) and counts nothing.
  for (int t = 0; t < n_; ++t) {
    std::uint8_t* d = tiledist_[t];
    const int g = goalcell_[t];
    if (t == 0 || g >= n_) {
      for (int c = 0; c < n_; ++c) d[c] = 0;
      continue;
    }
    goalrow_[t] = rowof_[g];
    goalcol_[t] = colof_[g];
    for (int c = 0; c < n_; ++c)
      d[c] = static_cast<std::uint8_t>(std::abs(goalrow_[t] - rowof_[c]) + std::abs(goalcol_[t] - colof_[c]));
  }
  const int corners[3][3] = {
      {0, 1, ncols_},
      {ncols_ - 1, ncols_ - 2, 2 * ncols_ - 1},
      {n_ - ncols_, n_ - 2 * ncols_, n_ - ncols_ + 1},
  };
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) corners_[k][j] = corners[k][j];

  // The codes of a long line would not fit their 16 bits: such boards count line by line.
  longlines_ = ncols_ > kMaxCodedLine || nrows_ > kMaxCodedLine;
  if (longlines_) return;
  rowtable_ = LineTableOf(ncols_);
  coltable_ = LineTableOf(nrows_);
  for (int c = 0; c < n_; ++c) {
    int rowweight = 1, colweight = 1;
    for (int k = 0; k < colof_[c]; ++k) rowweight *= ncols_ + 1;
    for (int k = 0; k < rowof_[c]; ++k) colweight *= nrows_ + 1;
    for (int t = 1; t < n_; ++t) {
      if (goalcell_[t] >= n_) continue;
      if (goalrow_[t] == rowof_[c]) rowpart_[c][t] = static_cast<std::uint16_t>((goalcol_[t] + 1) * rowweight);
      if (goalcol_[t] == colof_[c]) colpart_[c][t] = static_cast<std::uint16_t>((goalrow_[t] + 1) * colweight);
    }
  }
}

void TEvaluator::LineCodes(const std::uint8_t* c, std::uint16_t* rowcode, std::uint16_t* colcode) const {
  for (int r = 0; r < nrows_; ++r) rowcode[r] = 0;
  for (int k = 0; k < ncols_; ++k) colcode[k] = 0;
  for (int i = 0; i < n_; ++i) {
    rowcode[rowof_[i]] = static_cast<std::uint16_t>(rowcode[rowof_[i]] + rowpart_[i][c[i]]);
    colcode[colof_[i]] = static_cast<std::uint16_t>(colcode[colof_[i]] + colpart_[i][c[i]]);
  }
}

std::int32_t TEvaluator::LinearOfCodes(const std::uint16_t* rowcode, const std::uint16_t* colcode) const {
  std::int32_t sum = 0;
  for (int r = 0; r < nrows_; ++r) sum += rowtable_[rowcode[r]];
  for (int k = 0; k < ncols_; ++k) sum += coltable_[colcode[k]];
  return sum;
}

template <class CellAt>
int TEvaluator::RowPenalty(CellAt cellat, int r) const {
  int state[kMaxSide];
  for (int k = 0; k < ncols_; ++k) {
    const std::uint8_t t = cellat(r * ncols_ + k);
    state[k] = t != 0 && goalrow_[t] == r ? goalcol_[t] + 1 : 0;
  }
  return LinePenalty(state, ncols_);
}

template <class CellAt>
int TEvaluator::ColPenalty(CellAt cellat, int k) const {
  int state[kMaxSide];
  for (int r = 0; r < nrows_; ++r) {
    const std::uint8_t t = cellat(r * ncols_ + k);
    state[r] = t != 0 && goalcol_[t] == k ? goalrow_[t] + 1 : 0;
  }
  return LinePenalty(state, nrows_);
}

std::int32_t TEvaluator::LinearOfLines(const std::uint8_t* c, TPrepared* p) const {
  const auto cellat = [c](int i) { return c[i]; };
  std::int32_t sum = 0;
  // A line of ten has at most 45 pairs, 90 in all: a byte holds it.
  for (int r = 0; r < nrows_; ++r) {
    const int pen = RowPenalty(cellat, r);
    if (p) p->rowpenalty[r] = static_cast<std::uint8_t>(pen);
    sum += pen;
  }
  for (int k = 0; k < ncols_; ++k) {
    const int pen = ColPenalty(cellat, k);
    if (p) p->colpenalty[k] = static_cast<std::uint8_t>(pen);
    sum += pen;
  }
  return sum;
}

template <class CellAt>
std::int32_t TEvaluator::Corners(CellAt cellat) const {
  std::int32_t extra = 0;
  for (const auto& k : corners_) {
    const int corner = cellat(k[0]);
    if (corner == 0 || corner == target_[k[0]]) continue;
    for (int j = 1; j < 3; ++j) {
      const int t = cellat(k[j]);
      if (t != 0 && t == target_[k[j]]) extra += 2;
    }
  }
  return extra;
}

void TEvaluator::Prepare(const std::uint8_t* c, TPrepared& p) const {
  for (int i = 0; i < n_; ++i) {
    p.cells[i] = c[i];
    p.pos[c[i]] = static_cast<std::uint8_t>(i);
  }
  if (linear_ && longlines_) {
    p.linear = LinearOfLines(c, &p);
  } else if (linear_) {
    LineCodes(c, p.rowcode, p.colcode);
    p.linear = LinearOfCodes(p.rowcode, p.colcode);
  }
}

std::int32_t TEvaluator::SuccessorExtra(const TPrepared& p, int to, int from, std::int32_t dist) const {
  const std::uint8_t tile = p.cells[from];
  std::int32_t extra = 0;
  if (corner_ && ncols_ > 3 && dist > 0 && blanklast_)
    extra += Corners([&](int i) { return i == to ? tile : i == from ? 0 : p.cells[i]; });
  if (lastmoves_ && dist > 0 && blanklast_) {
    const std::uint8_t a = target_[n_ - 2], b = target_[n_ - 1 - ncols_];
    const int l = a == tile ? to : p.pos[a];
    const int k = b == tile ? to : p.pos[b];
    if (rowof_[l] != ncols_ - 1 && colof_[k] != nrows_ - 1) extra += 2;
  }
  if (linear_ && longlines_) {
    // Only the lines the tile leaves and enters change: counted again on the moved cells.
    const auto moved = [&](int i) { return i == to ? tile : i == from ? std::uint8_t{0} : p.cells[i]; };
    const int rf = rowof_[from], rt = rowof_[to], cf = colof_[from], ct = colof_[to];
    std::int32_t sum = p.linear;
    sum += RowPenalty(moved, rf) - p.rowpenalty[rf];
    if (rt != rf) sum += RowPenalty(moved, rt) - p.rowpenalty[rt];
    sum += ColPenalty(moved, cf) - p.colpenalty[cf];
    if (ct != cf) sum += ColPenalty(moved, ct) - p.colpenalty[ct];
    extra += sum;
  } else if (linear_) {
    // Only the lines the tile leaves and enters change.
    std::int32_t sum = p.linear;
    const auto row = [&](int r, int code) {
      sum += rowtable_[code] - rowtable_[p.rowcode[r]];
    };
    const auto col = [&](int k, int code) {
      sum += coltable_[code] - coltable_[p.colcode[k]];
    };
    const int rf = rowof_[from], rt = rowof_[to], cf = colof_[from], ct = colof_[to];
    if (rf == rt) {
      row(rf, p.rowcode[rf] - rowpart_[from][tile] + rowpart_[to][tile]);
      col(cf, p.colcode[cf] - colpart_[from][tile]);
      col(ct, p.colcode[ct] + colpart_[to][tile]);
    } else {
      col(cf, p.colcode[cf] - colpart_[from][tile] + colpart_[to][tile]);
      row(rf, p.rowcode[rf] - rowpart_[from][tile]);
      row(rt, p.rowcode[rt] + rowpart_[to][tile]);
    }
    extra += sum;
  }
  return extra;
}

std::int32_t TEvaluator::ManhattanSum(const std::uint8_t* c) const {
  std::int32_t sum = 0;
  for (int i = 0; i < n_; ++i)
    sum += tiledist_[c[i]][i];  // the blank's row is all zeros
  return sum;
}

int TEvaluator::FindTile(const std::uint8_t* c, std::uint8_t tile) const {
  for (int i = 0; i < n_; ++i)
    if (c[i] == tile) return i;
  return 0;
}

std::int32_t TEvaluator::Extra(const std::uint8_t* c, std::int32_t dist) const { return Penalties(c, dist).Sum(); }

TEvaluator::TPenalties TEvaluator::Penalties(const std::uint8_t* c, std::int32_t dist) const {
  TPenalties p;
  const int n = n_;
  if (corner_ && ncols_ > 3 && dist > 0 && blanklast_) p.corner = Corners([c](int i) { return c[i]; });
  if (lastmoves_ && dist > 0 && blanklast_) {
    const int l = FindTile(c, target_[n - 2]);
    const int a = FindTile(c, target_[n - 1 - ncols_]);
    // The row of the first tile is compared with ncols - 1 and the column of the second with
    // nrows - 1; on the wide boards that makes the first test always pass.
    if (rowof_[l] != ncols_ - 1 && colof_[a] != nrows_ - 1) p.lastmoves = 2;
  }
  if (linear_ && longlines_) {
    p.linear = LinearOfLines(c);
  } else if (linear_) {
    std::uint16_t rowcode[kMaxCodedLine], colcode[kMaxCodedLine];
    LineCodes(c, rowcode, colcode);
    p.linear = LinearOfCodes(rowcode, colcode);
  }
  return p;
}

}  // namespace tilora
