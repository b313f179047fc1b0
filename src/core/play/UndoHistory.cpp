// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/UndoHistory.h"

namespace tilora {

void UndoHistory::Played(CellMove m) {
  redo_.clear();
  undo_.push_back(m);
  if (undo_.size() > limit_) undo_.pop_front();
}

std::optional<CellMove> UndoHistory::NextUndo() const {
  if (undo_.empty()) return std::nullopt;
  return undo_.back().Reversed();
}

std::optional<CellMove> UndoHistory::NextRedo() const {
  if (redo_.empty()) return std::nullopt;
  return redo_.back();
}

void UndoHistory::Undone() {
  if (undo_.empty()) return;
  redo_.push_back(undo_.back());
  undo_.pop_back();
}

void UndoHistory::Redone() {
  if (redo_.empty()) return;
  undo_.push_back(redo_.back());
  redo_.pop_back();
}

void UndoHistory::Restore(const std::vector<CellMove>& undo, const std::vector<CellMove>& redo) {
  const std::size_t skip = undo.size() > limit_ ? undo.size() - limit_ : 0;
  undo_.assign(undo.begin() + static_cast<std::ptrdiff_t>(skip), undo.end());
  redo_ = redo;
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace tilora
