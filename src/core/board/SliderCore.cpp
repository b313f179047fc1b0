// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/SliderCore.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tilora {

// Keeps the board's state in parallel arrays: cells holds the tile of each cell, while tileleft
// and tiletop hold pixel positions by tile number. The constructor settles the geometry and the
// column and row tables before it builds the goal, because placing the tiles reads them.
// ResetToTarget and SetLayout replace the whole layout, bring blankpos into line with it and then
// place every tile. Position changes pass through PlaceTile, which stores them before it calls
// TileMoved.
SliderCore::SliderCore(const TemplatePanel& tmpl, int cols, int rows) {
  if (!IsPlayableSize(cols, rows))
    throw std::invalid_argument("board size " + BoardSizeName(cols, rows) + " is outside " +
                                BoardSizeName(kMinSide, kMinSide) + " to " + BoardSizeName(kMaxSide, kMaxSide));
  ncols = cols;
  nrows = rows;
  const int n = ncols * nrows;
  cells.assign(n, 0);
  colof.assign(n, 0);
  rowof.assign(n, 0);
  tileleft.assign(n, 0);
  tiletop.assign(n, 0);

  // The board fits the template's square: a board taller than it is wide takes its tile edge
  // from its rows (so a 2X10 board is no taller than a 10X10 one).
  tilesize = tmpl.width / std::max(ncols, nrows);
  // The tile edge was rounded down, so the board can be smaller than the template: a width of 400
  // for 7X5 gives an edge of 57 and a board of 399 by 285.
  boardheight = tilesize * nrows;
  boardwidth = ncols * tilesize;
  boardleft = tmpl.left;
  boardtop = tmpl.top;
  colour = tmpl.colour;

  for (int i = 0; i < n; ++i) {
    cells[i] = static_cast<std::uint8_t>(i + 1);
    colof[i] = i % ncols;
    rowof[i] = i / ncols;
  }
  for (int t = 1; t < n; ++t) {
    tileleft[t] = colof[t - 1] * tilesize;
    tiletop[t] = rowof[t - 1] * tilesize;
  }
  targettype = 0;
  ResetToTarget();
  blankpos = static_cast<std::uint8_t>(n - 1);
  cells[n - 1] = 0;
  colof[n - 1] = (n - 1) % ncols;
  rowof[n - 1] = (n - 1) / ncols;
  movecount = 0;
  searching = false;
  fastmode = false;
  weight = 5;
  dragging = false;
  playmode = 0;
  usecorner = uselastmoves = uselinear = false;
}

SliderCore::~SliderCore() = default;

void SliderCore::MakeTarget(std::uint8_t& blank, TBoardRecs& goal) {
  TGoal g = MakeGoal(ncols, nrows, targettype);
  // MakeGoal may build Zigzag where Spiral was asked for; storing its code keeps targettype true
  // to the goal in use.
  targettype = g.targettype;
  blank = static_cast<std::uint8_t>(g.blank);
  goal = std::move(g.cells);
  // The cells have been moved out of g, so parity and goal table are taken from goal.
  targetparity = GetParity(goal);
  goalcell = GoalCells(goal);
}

int SliderCore::GetParity(const TBoardRecs& c) const { return Parity(c, ncols); }

void SliderCore::ResetToTarget() {
  replaystep = 0;
  TBoardRecs goal;
  // This writes blankpos directly, so it agrees with cells once the goal is copied below.
  MakeTarget(blankpos, goal);
  cells = goal;
  target = cells;
  PlaceAllTiles();
  SetColour(clGreen);
}

std::string SliderCore::CellsToText(const TBoardRecs& c) {
  std::string s;
  for (const std::uint8_t v : c) {
    s += ',';
    s += std::to_string(v);
  }
  // An empty layout has no leading comma to turn into the bracket. Otherwise ",1,2,0" becomes
  // "(1,2,0)".
  if (s.empty()) return "()";
  s[0] = '(';
  s += ')';
  return s;
}

void SliderCore::PlaceTile(int tile, int l, int t) {
  // The blank, number 0, has no position of its own and is ignored along with numbers off the
  // board.
  if (tile < 1 || tile >= Cells()) return;
  tileleft[tile] = l;
  tiletop[tile] = t;
  TileMoved(tile);
}

void SliderCore::PlaceAllTiles() {
  for (int i = 0; i < Cells(); ++i)
    if (cells[i] != 0) PlaceTile(cells[i], colof[i] * tilesize, rowof[i] * tilesize);
}

bool SliderCore::SetLayout(const TBoardRecs& layout) {
  // Only a configuration of this board's cells: each tile and the blank once.
  const int n = Cells();
  if (static_cast<int>(layout.size()) != n) return false;
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  for (const std::uint8_t v : layout) {
    if (v >= n || seen[v]) return false;
    seen[v] = true;
  }
  // Nothing is changed before this point, so a refused layout leaves the board as it was.
  cells = layout;
  for (int i = 0; i < Cells(); ++i)
    if (cells[i] == 0) blankpos = static_cast<std::uint8_t>(i);
  PlaceAllTiles();
  return true;
}

bool SliderCore::SetTileSize(int size) {
  // A slide and a drag both hold pixel positions worked out with the current edge, which a new
  // size would make stale.
  if (size < 1 || sliding || dragging) return false;
  tilesize = size;
  boardwidth = ncols * size;
  boardheight = nrows * size;
  SizeChanged();
  PlaceAllTiles();
  return true;
}

void SliderCore::SetColour(std::uint32_t c) {
  colour = c;
  ColourChanged();
}

}  // namespace tilora
