// SPDX-License-Identifier: GPL-3.0-or-later
// Games made for the tests of the game history and the saved game: a start some moves away from
// the goal, and the moves back to it with their moments.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "board/Rules.h"
#include "play/GameHistory.h"
#include "play/GameRecord.h"

namespace tilora::test {

// `steps` moves of the blank from the goal, none undoing the one before, drawn from `seed`.
inline std::string WalkFromGoal(int cols, int rows, int goal, int steps, unsigned seed) {
  std::mt19937 rng(seed);
  int blank = MakeGoal(cols, rows, goal).blank;
  std::string letters;
  while (static_cast<int>(letters.size()) < steps) {
    const int d = static_cast<int>(rng() % 4);
    const int next = Neighbour(blank, d, cols, rows);
    if (next < 0 || (!letters.empty() && letters.back() == ReverseLetter(kMoveLetters[d]))) continue;
    letters += kMoveLetters[d];
    blank = next;
  }
  return letters;
}

// The letters that undo a walk, last move first.
inline std::string WayBack(const std::string& walk) {
  std::string back;
  for (auto it = walk.rbegin(); it != walk.rend(); ++it) back += ReverseLetter(*it);
  return back;
}

// A finished game: it began `away` moves from the goal and went straight back, a move every
// `pace` ms; `hinted` of its moves (the first ones) were the program's.
inline HistoryRow FinishedGame(int cols, int rows, int goal, int away, unsigned seed, int pace = 250, int hinted = 0) {
  HistoryRow r;
  r.when = 1714571112 + seed;
  r.cols = cols;
  r.rows = rows;
  r.targettype = goal;
  r.start = GameStart{GameStart::Kind::kScramble, away};
  const std::string walk = WalkFromGoal(cols, rows, goal, away, seed);
  r.layout = *PlayLetters(MakeGoal(cols, rows, goal).cells, cols, rows, walk);
  const std::string back = WayBack(walk);
  for (std::size_t i = 0; i < back.size(); ++i)
    r.played.Add(DirectionOf(back[i]), static_cast<int>(i) >= hinted, static_cast<std::int64_t>(i) * pace);
  r.moves = static_cast<std::int32_t>(back.size()) - hinted;
  r.millis = static_cast<std::int64_t>(back.size() - 1) * pace;
  r.helped = hinted > 0;
  return r;
}

}  // namespace tilora::test
