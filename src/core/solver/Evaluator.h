// The evaluation of a configuration with everything it reads from the board (geometry, goal,
// weight, switches) copied into small fixed arrays: the Manhattan sum, whole or from the
// parent's, the extra penalty of the switched-on heuristics, and the f-value and path cost that
// follow from them. SliderCore::Evaluate and the search both evaluate through it.
#pragma once

#include <cstdint>

namespace tilora {

class SliderCore;

class TEvaluator {
 public:
  static constexpr int kMaxCells = 25;

  explicit TEvaluator(const SliderCore& board);

  // The sum over the tiles of the distance to their goal cells; the blank counts nothing.
  std::int32_t ManhattanSum(const std::uint8_t* cells) const;
  // The sum after `tile` slid from `fromcell` into `tocell`, from the sum before.
  std::int32_t MovedDist(std::int32_t before, std::uint8_t tile, int tocell, int fromcell) const {
    return before + tiledist_[tile][tocell] - tiledist_[tile][fromcell];
  }
  // The penalty of Corner Tiles, Last Moves and Linear Conflict, as far as they are switched on.
  std::int32_t Extra(const std::uint8_t* cells, std::int32_t dist) const;
  // f-value and path cost of a node whose own figure (dist + extra) is `own`, made from a node
  // whose path cost is `inherited`.
  std::int64_t Fval(std::int32_t own, std::int64_t inherited) const { return weight_ * own + inherited; }
  static std::int64_t PathCost(std::int32_t own, std::int64_t inherited) { return inherited + own; }
  std::int64_t weight() const { return weight_; }
  int cells() const { return n_; }

 private:
  int Distance(int a, int b) const { return celldist_[a][b]; }
  // The first cell holding the tile, or 0 when no cell holds it.
  int FindTile(const std::uint8_t* cells, std::uint8_t tile) const;

  int n_ = 0, ncols_ = 0, nrows_ = 0;
  std::int64_t weight_ = 1;
  bool corner_ = false, lastmoves_ = false, linear_ = false;
  bool blanklast_ = false;
  std::uint8_t rowof_[kMaxCells] = {}, colof_[kMaxCells] = {};
  std::uint8_t goalcell_[kMaxCells] = {}, target_[kMaxCells] = {};
  std::uint8_t goalrow_[kMaxCells] = {}, goalcol_[kMaxCells] = {};  // by tile
  std::uint8_t celldist_[kMaxCells][kMaxCells] = {};
  std::uint8_t tiledist_[kMaxCells][kMaxCells] = {};  // [tile][cell]: distance to the tile's goal
  int corners_[3][3] = {};
};

}  // namespace tilora
