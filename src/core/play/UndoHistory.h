// SPDX-License-Identifier: GPL-3.0-or-later
// The player's moves as undo and redo steps. A move is kept as the two cells it joined; undoing
// it slides the tile back, redoing it slides it again. A new move drops whatever could be
// redone. The history holds at most `limit` moves and forgets the oldest first.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace tilora {

// A tile slid from cell `from` into the blank on cell `to`.
struct CellMove {
  int from = 0;
  int to = 0;
  CellMove Reversed() const { return {to, from}; }
  bool operator==(const CellMove&) const = default;
};

class UndoHistory {
 public:
  explicit UndoHistory(std::size_t limit = 100000) : limit_(limit < 1 ? 1 : limit) {}

  // A move of the player's own.
  void Played(CellMove m);
  // The move an undo or a redo would make now, if there is one.
  std::optional<CellMove> NextUndo() const;
  std::optional<CellMove> NextRedo() const;
  // That move has been made.
  void Undone();
  void Redone();
  void Clear();

  // The moves as they stand, for keeping them over a restart: the undo steps oldest first, the
  // redo steps with the next redo last.
  std::vector<CellMove> UndoMoves() const { return {undo_.begin(), undo_.end()}; }
  const std::vector<CellMove>& RedoMoves() const { return redo_; }
  // Takes such moves back (the oldest undo steps beyond the limit are forgotten).
  void Restore(const std::vector<CellMove>& undo, const std::vector<CellMove>& redo);
  std::size_t Limit() const { return limit_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }

 private:
  std::size_t limit_;
  std::deque<CellMove> undo_;   // oldest first
  std::vector<CellMove> redo_;  // the next redo last
};

}  // namespace tilora
