// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation of a configuration with everything it reads (geometry, goal, weight, switches)
// copied into small fixed arrays: the Manhattan sum, whole or from the parent's, the extra
// penalty of the switched-on heuristics, and the f-value and path cost that follow from them.
// SliderCore::Evaluate and the search both evaluate through it.
#pragma once

#include <cstdint>

#include "board/Rules.h"

namespace tilora {

class SliderCore;

class TEvaluator {
 public:
  static constexpr int kMaxCells = kMostCells;

  // A board of ncols x nrows (2 to 10 each, at most kMaxCells cells) toward target (each tile
  // and the blank once); the goal cell of each tile follows from it. std::invalid_argument
  // otherwise.
  TEvaluator(int ncols, int nrows, const TBoardRecs& target, std::int64_t weight, bool linear, bool lastmoves,
             bool corner);
  // The board's size, target, weight and switches.
  explicit TEvaluator(const SliderCore& board);

  // The sum over the tiles of the distance to their goal cells; the blank counts nothing.
  std::int32_t ManhattanSum(const std::uint8_t* cells) const;
  // The sum after `tile` slid from `fromcell` into `tocell`, from the sum before.
  std::int32_t MovedDist(std::int32_t before, std::uint8_t tile, int tocell, int fromcell) const {
    return before + tiledist_[tile][tocell] - tiledist_[tile][fromcell];
  }
  // The penalty of Corner Tiles, Last Moves and Linear Conflict, as far as they are switched on.
  std::int32_t Extra(const std::uint8_t* cells, std::int32_t dist) const;
  // The same penalty heuristic by heuristic (0 for one switched off); Extra is their sum.
  struct TPenalties {
    std::int32_t corner = 0, lastmoves = 0, linear = 0;
    std::int32_t Sum() const { return corner + lastmoves + linear; }
  };
  TPenalties Penalties(const std::uint8_t* cells, std::int32_t dist) const;

  // The longest line whose Linear Conflict is looked up by its code; boards with a longer row or
  // column count it line by line instead.
  static constexpr int kMaxCodedLine = 5;

  // The most cells of a board whose every line is coded (5X5).
  static constexpr int kMaxCodedCells = kMaxCodedLine * kMaxCodedLine;

  // A configuration prepared for the evaluation of its successors: its cells, where each tile
  // stands, and the Linear Conflict figures of its rows and columns: their codes when every line
  // is coded, else each line's penalty.
  struct TPrepared {
    std::uint8_t cells[kMaxCells];
    std::uint8_t pos[kMaxCells];  // by tile
    std::uint16_t rowcode[kMaxCodedLine], colcode[kMaxCodedLine];
    std::uint8_t rowpenalty[kMaxSide], colpenalty[kMaxSide];
    std::int32_t linear;
  };
  void Prepare(const std::uint8_t* cells, TPrepared& p) const;
  // The penalty of the successor in which the tile in `from` slid into the blank in `to`, whose
  // Manhattan sum is `dist`; the same as Extra of its cells.
  std::int32_t SuccessorExtra(const TPrepared& p, int to, int from, std::int32_t dist) const;
  // f-value and path cost of a node whose own figure (dist + extra) is `own`, made from a node
  // whose path cost is `inherited`.
  std::int64_t Fval(std::int32_t own, std::int64_t inherited) const { return weight_ * own + inherited; }
  static std::int64_t PathCost(std::int32_t own, std::int64_t inherited) { return inherited + own; }
  std::int64_t weight() const { return weight_; }
  // True when a heuristic is switched on (else the penalty is always 0).
  bool extras() const { return corner_ || lastmoves_ || linear_; }

 private:
  // The first cell holding the tile, or 0 when no cell holds it.
  int FindTile(const std::uint8_t* cells, std::uint8_t tile) const;
  // Corner Tiles of a configuration given cell by cell.
  template <class CellAt>
  std::int32_t Corners(CellAt cellat) const;
  // Linear Conflict of the lines, from their codes.
  std::int32_t LinearOfCodes(const std::uint16_t* rowcode, const std::uint16_t* colcode) const;
  void LineCodes(const std::uint8_t* cells, std::uint16_t* rowcode, std::uint16_t* colcode) const;
  // Linear Conflict of every line counted pair by pair (boards with a line longer than
  // kMaxCodedLine); with p, each line's penalty is kept there too.
  std::int32_t LinearOfLines(const std::uint8_t* cells, TPrepared* p = nullptr) const;
  // Linear Conflict of row r, or column k, of a configuration given cell by cell.
  template <class CellAt>
  int RowPenalty(CellAt cellat, int r) const;
  template <class CellAt>
  int ColPenalty(CellAt cellat, int k) const;

  int n_ = 0, ncols_ = 0, nrows_ = 0;
  std::int64_t weight_ = 1;
  bool corner_ = false, lastmoves_ = false, linear_ = false;
  bool blanklast_ = false;
  bool longlines_ = false;  // a row or column is longer than kMaxCodedLine
  std::uint8_t rowof_[kMaxCells] = {}, colof_[kMaxCells] = {};
  std::uint8_t goalcell_[kMaxCells] = {}, target_[kMaxCells] = {};
  std::uint8_t goalrow_[kMaxCells] = {}, goalcol_[kMaxCells] = {};  // by tile
  // [tile][cell]: the distance of the tile in the cell to its goal; only the board's own tiles
  // and cells are set.
  std::uint8_t tiledist_[kMaxCells][kMaxCells];
  int corners_[3][3] = {};
  // Linear Conflict line by line. A row's code holds, for each of its cells in base ncols + 1,
  // 0 for the blank or a tile whose goal is in another row, else 1 + the tile's goal column; a
  // column's code the same with goal rows. The penalty of a line follows from its code alone.
  std::uint16_t rowpart_[kMaxCodedCells][kMaxCodedCells] = {};  // [cell][tile]: its share of its row's code
  std::uint16_t colpart_[kMaxCodedCells][kMaxCodedCells] = {};
  const std::uint8_t* rowtable_ = nullptr;  // penalty by row code
  const std::uint8_t* coltable_ = nullptr;
};

}  // namespace tilora
