// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include "board/SliderCore.h"
#include "platform/Platform.h"

namespace tilora {

bool SliderCore::IsAdjacent(int i) const {
  if (i < 0 || i >= Cells()) return false;
  const int b = blankpos;
  return (colof[i] == colof[b] && (rowof[i] == rowof[b] + 1 || rowof[i] == rowof[b] - 1)) ||
         (rowof[i] == rowof[b] && (colof[i] == colof[b] + 1 || colof[i] == colof[b] - 1));
}

bool SliderCore::IsSolved() const { return movecount != 0 && cells == target; }

bool SliderCore::MoveTile(int p) {
  // Only a tile next to the blank can slide into it; anything else would jump over tiles.
  if (p < 0 || p >= Cells() || cells[p] == 0 || sliding || !IsAdjacent(p)) return false;
  // A move starting in the middle of a drag puts the dragged tile back first, so the slide
  // never runs into a tile that hangs off its cell.
  CancelDrag();
  sliding = true;
  struct SlideEnd {
    bool& flag;
    ~SlideEnd() { flag = false; }
  } end{sliding};

  const int dx = colof[blankpos] * tilesize;
  const int dy = rowof[blankpos] * tilesize;
  ++movecount;
  if (OnMove) OnMove(*this);
  const int t = cells[p];
  const int sx = (dx - tileleft[t]) / 20;  // C++ division truncates toward zero
  const int sy = (dy - tiletop[t]) / 20;
  if (!fastmode) {
    for (int step = 0; step < 20; ++step) {
      PlaceTile(t, tileleft[t] + sx, tiletop[t] + sy);
      Sleep(1);
      ProcessMessages();
    }
  }
  PlaceTile(t, dx, dy);
  const int to = blankpos;
  cells[blankpos] = cells[p];
  cells[p] = 0;
  blankpos = static_cast<std::uint8_t>(p);
  sliding = false;
  if (OnMoved) OnMoved(*this, t, p, to);
  return true;
}

int SliderCore::MoveLine(int cell) {
  int moved = 0;
  for (const int c : LineMoves(cell)) {
    if (!MoveTile(c)) break;
    ++moved;
  }
  return moved;
}

void SliderCore::BeginFast() { fastmode = true; }

void SliderCore::EndFast() {
  fastmode = false;
  for (int t = 1; t < Cells(); ++t) RepaintTile(t);
}

void SliderCore::PlaySolution(std::string_view path) {
  playing = true;
  struct PlayEnd {
    bool& flag;
    ~PlayEnd() { flag = false; }
  } end{playing};
  int pos = blankpos;
  solutionstart = cells;
  solutionpath.assign(path.size() + 1, 0);
  stats.solutionsteps.clear();
  // Once the play is stopped, the rest of the solution is followed on a copy of the cells.
  TBoardRecs rest;
  for (std::size_t k = 1; k <= path.size(); ++k) {
    // Any character but a move letter leaves the blank where it is.
    const int direction = DirectionOf(path[k - 1]);
    const int next = direction < 0 ? pos : Neighbour(pos, direction, ncols, nrows);
    // A letter that would take the blank off the board or out of its row ends the play here
    // (the board changed under the search); the path keeps the steps made so far.
    if (next < 0) {
      solutionpath.resize(k);
      break;
    }
    if (stopplaying && rest.empty()) rest = cells;
    const TBoardRecs& at = rest.empty() ? cells : rest;
    solutionpath[k] = next;
    if (at[next] == 0) {
      pos = next;
      continue;
    }
    stats.solutionsteps += std::to_string(at[next]);
    stats.solutionsteps += ", ";
    if (rest.empty()) {
      MoveTile(next);
      pos = blankpos;  // the move may have been refused; the blank is where the board says
    } else {
      std::swap(rest[pos], rest[next]);
      pos = next;
    }
  }
  if (stats.solutionsteps.size() >= 2) stats.solutionsteps.resize(stats.solutionsteps.size() - 2);
}

void SliderCore::TileClick(int t) {
  if (searching || playmode != 0 || sliding) return;
  int i = 0;
  while (i < Cells() && cells[i] != t) ++i;
  if (i == Cells()) return;
  if (IsAdjacent(i)) MoveTile(i);
  if (IsSolved()) ShowMessage("You did it!");
}

}  // namespace tilora
