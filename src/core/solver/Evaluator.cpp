#include "solver/Evaluator.h"

#include <cstdlib>
#include <stdexcept>

#include "board/SliderCore.h"

namespace tilora {

TEvaluator::TEvaluator(const SliderCore& b) {
  n_ = b.ncols * b.nrows;
  if (n_ < 1 || n_ > kMaxCells || static_cast<int>(b.target.size()) != n_ || static_cast<int>(b.goalcell.size()) != n_)
    throw std::invalid_argument("the board's goal tables do not match its size");
  ncols_ = b.ncols;
  nrows_ = b.nrows;
  weight_ = b.weight;
  corner_ = b.usecorner;
  lastmoves_ = b.uselastmoves;
  linear_ = b.uselinear;
  blanklast_ = b.target[n_ - 1] == 0;
  for (int i = 0; i < n_; ++i) {
    rowof_[i] = static_cast<std::uint8_t>(b.rowof[i]);
    colof_[i] = static_cast<std::uint8_t>(b.colof[i]);
    target_[i] = b.target[i];
    goalcell_[i] = b.goalcell[i];
  }
  for (int a = 0; a < n_; ++a)
    for (int c = 0; c < n_; ++c)
      celldist_[a][c] = static_cast<std::uint8_t>(std::abs(rowof_[a] - rowof_[c]) + std::abs(colof_[a] - colof_[c]));
  // Tile 0, the blank, has no goal cell of its own (255) and is never looked up.
  for (int t = 1; t < n_; ++t) {
    const int g = goalcell_[t];
    if (g >= n_) continue;
    goalrow_[t] = rowof_[g];
    goalcol_[t] = colof_[g];
    for (int c = 0; c < n_; ++c) tiledist_[t][c] = celldist_[g][c];
  }
  const int corners[3][3] = {
      {0, 1, ncols_},
      {ncols_ - 1, ncols_ - 2, 2 * ncols_ - 1},
      {n_ - ncols_, n_ - 2 * ncols_, n_ - ncols_ + 1},
  };
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) corners_[k][j] = corners[k][j];
}

std::int32_t TEvaluator::ManhattanSum(const std::uint8_t* c) const {
  std::int32_t sum = 0;
  for (int i = 0; i < n_; ++i)
    if (c[i] != 0) sum += tiledist_[c[i]][i];
  return sum;
}

int TEvaluator::FindTile(const std::uint8_t* c, std::uint8_t tile) const {
  for (int i = 0; i < n_; ++i)
    if (c[i] == tile) return i;
  return 0;
}

std::int32_t TEvaluator::Extra(const std::uint8_t* c, std::int32_t dist) const {
  std::int32_t extra = 0;
  const int n = n_;

  if (corner_ && ncols_ > 3 && dist > 0 && blanklast_) {
    for (const auto& k : corners_) {
      const int corner = k[0];
      if (c[corner] == 0 || c[corner] == target_[corner]) continue;
      for (int j = 1; j < 3; ++j)
        if (c[k[j]] != 0 && c[k[j]] == target_[k[j]]) extra += 2;
    }
  }

  if (lastmoves_ && dist > 0 && blanklast_) {
    const int l = FindTile(c, target_[n - 2]);
    const int a = FindTile(c, target_[n - 1 - ncols_]);
    // The row of the first tile is compared with ncols - 1 and the column of the second with
    // nrows - 1; on the wide boards that makes the first test always pass.
    if (rowof_[l] != ncols_ - 1 && colof_[a] != nrows_ - 1) extra += 2;
  }

  if (linear_) {
    // A tile standing in its goal row (column) is in conflict with each tile left of (above) it
    // whose goal lies in the same row (column) at a cell beyond the first tile's present cell.
    for (int i = 0; i < n; ++i) {
      const int t = c[i];
      if (t == 0) continue;
      const int row = rowof_[i], col = colof_[i];
      if (goalrow_[t] == row) {
        for (int j = row * ncols_; j < i; ++j) {
          const int u = c[j];
          if (u != 0 && goalrow_[u] == row && i < goalcell_[u]) extra += 2;
        }
      }
      if (goalcol_[t] == col) {
        for (int k = col; k <= i - ncols_; k += ncols_) {
          const int u = c[k];
          if (u != 0 && goalcol_[u] == col && i < goalcell_[u]) extra += 2;
        }
      }
    }
  }
  return extra;
}

}  // namespace tilora
