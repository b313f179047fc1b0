// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/play/PlayerMoves.h"

#include <QPointer>
#include <vector>

#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

PlayerMoves::PlayerMoves(PlayWindow& window) : window_(window) {}

bool PlayerMoves::Move(int tile, MoveOrigin origin) {
  TSliderBoard* b = window_.Board();
  if (!b || window_.Closing() || tile < 1 || tile >= b->Cells()) return false;
  // During a solve the board is the solver's (Solve optimally searches on a thread of its own,
  // with the board's searching flag clear).
  if (ByPlayer(origin) && window_.Events().Busy(Work::Search)) return false;
  const int blank = b->blankpos;
  // A move made inside another one's slide keeps the outer origin when it ends.
  const std::optional<MoveOrigin> outer = origin_;
  origin_ = origin;
  struct Restore {
    std::optional<MoveOrigin>& slot;
    std::optional<MoveOrigin> value;
    ~Restore() { slot = value; }
  } restore{origin_, outer};
  // Commands that replace the board wait while a tile slides, so the board outlives the click.
  b->TileClick(tile);
  return b->blankpos != blank;
}

int PlayerMoves::Click(int tile) {
  TSliderBoard* b = window_.Board();
  if (!lines_ || !b || tile < 1 || tile >= b->Cells()) return Move(tile, MoveOrigin::Click) ? 1 : 0;
  int cell = 0;
  while (cell < b->Cells() && b->cells[static_cast<std::size_t>(cell)] != tile) ++cell;
  const std::vector<int> line = b->LineMoves(cell);
  if (line.size() < 2) return Move(tile, MoveOrigin::Click) ? 1 : 0;
  // The board's own click rule holds for the whole line: nothing during a search, a slide or
  // outside play mode.
  if (b->searching || b->playmode != 0 || b->sliding) return 0;
  const QPointer<TSliderBoard> board(b);
  int moved = 0;
  for (const int c : line) {
    // Each step is an ordinary click on the tile next to the blank; a line that reaches the
    // goal on its way (its game is over) or is refused stops there.
    if (!Move(TileAt(c), MoveOrigin::Click)) break;
    ++moved;
    if (!board || window_.Board() != board || board->IsSolved()) break;
  }
  return moved;
}

int PlayerMoves::TileAt(int cell) const {
  const TSliderBoard* b = window_.Board();
  if (!b || cell < 0 || cell >= b->Cells()) return 0;
  return b->cells[static_cast<std::size_t>(cell)];
}

void PlayerMoves::MarkHelped() { window_.Events().Helped(); }

void PlayerMoves::Attach(TSliderBoard& board) {
  board.OnTileClick = [this](int tile) { window_.Guard([this, tile] { Click(tile); }); };
  board.OnMoved = [this](SliderCore&, int tile, int from, int to) {
    window_.Guard([this, tile, from, to] { BoardMoved(tile, from, to); });
  };
}

void PlayerMoves::BoardMoved(int tile, int fromcell, int tocell) {
  PlayEvents& e = window_.Events();
  // The scramble's moves are no moves of a game: it reports the new position as a whole.
  if (!origin_ && e.Busy(Work::Scramble)) return;
  const MoveOrigin origin = origin_ ? *origin_
                            : e.Busy(Work::Replay) ? MoveOrigin::Replay
                            : e.Busy(Work::Search) ? MoveOrigin::Solution
                                                   : MoveOrigin::Click;
  e.Moved(tile, fromcell, tocell, origin);
}

}  // namespace tilora::ui
