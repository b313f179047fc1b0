// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a player's move reaches the board, whoever makes it (a click on a tile, an arrow
// key, a hint, an undo or redo), and the translation of the board's moves into the window's
// tileMoved notification with the move's origin.
#pragma once

#include <optional>

#include "ui/play/PlayEvents.h"

class TSliderBoard;

namespace tilora::ui {

class PlayWindow;

class PlayerMoves {
 public:
  explicit PlayerMoves(PlayWindow& window);
  PlayerMoves(const PlayerMoves&) = delete;
  PlayerMoves& operator=(const PlayerMoves&) = delete;

  // Moves the tile as the player's move of that origin. The board's own click rule decides:
  // nothing happens during a search (Solve it's or Solve optimally's), a slide or outside play
  // mode, a tile that is not next to the blank stays, and "You did it!" is said when the board
  // reaches its goal. True when the tile moved.
  bool Move(int tile, MoveOrigin origin);
  // A click on a tile. With whole lines moving, a tile in the blank's row or column slides every
  // tile between them toward the blank, the one next to it first: each one a move of its own
  // (counted, undone and announced one by one). Otherwise, and for any other tile, Move. The
  // number of tiles that moved.
  int Click(int tile);
  // Whether a click moves whole lines (off at first).
  void SetLineMoves(bool on) { lines_ = on; }
  bool LineMoves() const { return lines_; }
  // The tile standing on a cell (0 for the blank or a cell off the board).
  int TileAt(int cell) const;
  // The game under way had the solver's help (an optimal solve, for instance): it makes no
  // record.
  void MarkHelped();

  // Takes over a new board's tile clicks and move reports.
  void Attach(TSliderBoard& board);

 private:
  void BoardMoved(int tile, int fromcell, int tocell);

  PlayWindow& window_;
  // The origin of the player's move under way, if one is.
  std::optional<MoveOrigin> origin_;
  bool lines_ = false;
};

}  // namespace tilora::ui
