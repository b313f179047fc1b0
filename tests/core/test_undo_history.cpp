// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on a real board: sequences of moves, undos, redos and clears, checked move
// by move against the line of positions the player has walked, and the limit on its length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "TestBoard.h"
#include "play/UndoHistory.h"

namespace {

using tilora::CellMove;
using tilora::TBoardRecs;
using tilora::UndoHistory;
using tilora::test::RecordingPlatform;
using tilora::test::TestBoard;

// A board played in fast mode with its history, beside the line of positions walked so far
// (line[at] is the position shown; undo steps back along the line, redo forward).
struct Game {
  TestBoard b{3, 3};
  UndoHistory history;
  std::vector<TBoardRecs> line{b.cells};
  std::size_t at = 0;
  int turn = 0;

  Game() { b.BeginFast(); }

  bool Slide(CellMove m) {
    if (b.blankpos != m.to || b.cells[static_cast<std::size_t>(m.from)] == 0 || !b.IsAdjacent(m.from)) return false;
    return b.MoveTile(m.from);
  }
  // A new move: the tiles next to the blank taken in turn, so sequences wander about.
  void Play() {
    std::vector<int> next;
    for (int c = 0; c < b.Cells(); ++c)
      if (b.IsAdjacent(c)) next.push_back(c);
    const CellMove m{next[static_cast<std::size_t>(turn++) % next.size()], b.blankpos};
    ASSERT_TRUE(Slide(m));
    history.Played(m);
    line.resize(at + 1);
    line.push_back(b.cells);
    ++at;
  }
  void Undo() {
    const auto m = history.NextUndo();
    ASSERT_EQ(m.has_value(), at > 0);
    if (!m) return;
    ASSERT_TRUE(Slide(*m));
    history.Undone();
    --at;
  }
  void Redo() {
    const auto m = history.NextRedo();
    ASSERT_EQ(m.has_value(), at + 1 < line.size());
    if (!m) return;
    ASSERT_TRUE(Slide(*m));
    history.Redone();
    ++at;
  }
  void Clear() {
    history.Clear();
    line = {b.cells};
    at = 0;
  }
};

struct Sequence {
  const char* actions;  // p play, u undo, r redo, c clear
  std::size_t undos, redos;
};

TEST(UndoHistory, SequencesFollowTheLineOfPlay) {
  const Sequence cases[] = {
      {"", 0, 0},
      {"u", 0, 0},           // nothing to undo
      {"r", 0, 0},           // nothing to redo
      {"ppp", 3, 0},
      {"pppu", 2, 1},
      {"pppuuu", 0, 3},
      {"pppuuuu", 0, 3},     // an undo too many does nothing
      {"pppuuurrr", 3, 0},
      {"pppuuurrrr", 3, 0},  // a redo too many does nothing
      {"pppuup", 2, 0},      // a new move after undos drops the redo steps
      {"pppuupr", 2, 0},
      {"ppuurpu", 1, 1},
      {"pppc", 0, 0},        // cleared: the moves before can no longer be undone
      {"pppuuc", 0, 0},
      {"pppcpu", 0, 1},
      {"pupupupu", 0, 1},
  };
  for (const Sequence& s : cases) {
    SCOPED_TRACE(s.actions);
    RecordingPlatform platform;
    Game g;
    for (const char* a = s.actions; *a; ++a) {
      switch (*a) {
        case 'p': g.Play(); break;
        case 'u': g.Undo(); break;
        case 'r': g.Redo(); break;
        case 'c': g.Clear(); break;
      }
      ASSERT_EQ(g.b.cells, g.line[g.at]) << "after " << (a - s.actions + 1) << " actions";
      ASSERT_EQ(g.history.CanUndo(), g.at > 0);
      ASSERT_EQ(g.history.CanRedo(), g.at + 1 < g.line.size());
    }
    EXPECT_EQ(g.history.UndoSteps(), s.undos);
    EXPECT_EQ(g.history.RedoSteps(), s.redos);
  }
}

TEST(UndoHistory, KeepsOnlyTheNewestMovesUpToItsLimit) {
  UndoHistory h(3);
  for (int i = 0; i < 5; ++i) h.Played({i, i + 1});
  EXPECT_EQ(h.UndoSteps(), 3u);
  for (const int i : {4, 3, 2}) {
    EXPECT_EQ(h.NextUndo(), (CellMove{i + 1, i}));
    h.Undone();
  }
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.RedoSteps(), 3u);
  EXPECT_EQ(h.NextRedo(), (CellMove{2, 3}));
}

// What a restart keeps: the steps read out and restored give the same undos and redos, in order;
// more undo steps than the limit lose the oldest.
TEST(UndoHistory, StepsReadOutAndRestoredUndoAndRedoAlike) {
  UndoHistory h;
  for (int i = 0; i < 6; ++i) h.Played({i, i + 1});
  h.Undone();
  h.Undone();
  EXPECT_EQ(h.UndoMoves(), (std::vector<CellMove>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(h.RedoMoves(), (std::vector<CellMove>{{5, 6}, {4, 5}}));
  UndoHistory back;
  back.Restore(h.UndoMoves(), h.RedoMoves());
  while (h.CanUndo()) {
    EXPECT_EQ(back.NextUndo(), h.NextUndo());
    h.Undone();
    back.Undone();
  }
  while (h.CanRedo()) {
    EXPECT_EQ(back.NextRedo(), h.NextRedo());
    h.Redone();
    back.Redone();
  }
  EXPECT_FALSE(back.CanRedo());
  UndoHistory small(2);
  small.Restore({{0, 1}, {1, 2}, {2, 3}}, {});
  EXPECT_EQ(small.UndoMoves(), (std::vector<CellMove>{{1, 2}, {2, 3}}));
}

}  // namespace
