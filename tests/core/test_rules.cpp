// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every caller shares: the blank's steps by direction and by letter on every size, and
// the goals and parities the board and the optimal solver both take from them.
#include <gtest/gtest.h>

#include <string>

#include "TestBoard.h"
#include "board/Rules.h"
#include "optimal/Puzzle.h"

namespace tilora {
namespace {

std::string SizeName(const TBoardSize& s) { return s.name; }

// A step keeps to the board: left and right stay in the blank's row (the last cell of a row is
// not next to the first cell of the following one), up and down in its column; a step and the
// opposite step lead back; the step table says the same as Neighbour.
TEST(Rules, StepsKeepToTheBoardOnEverySize) {
  for (const TBoardSize& s : kBoardSizes) {
    SCOPED_TRACE(SizeName(s));
    const TStepTable table = StepTable(s.cols, s.rows);
    const int n = s.cols * s.rows;
    for (int c = 0; c < n; ++c) {
      int possible = 0;
      for (int d = 0; d < 4; ++d) {
        const int nb = Neighbour(c, d, s.cols, s.rows);
        EXPECT_EQ(table[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)], nb) << c << " " << d;
        if (nb < 0) continue;
        ++possible;
        ASSERT_LT(nb, n);
        EXPECT_EQ(nb - c, StepOffset(d, s.cols));
        if (d == kLeft || d == kRight) {
          EXPECT_EQ(nb / s.cols, c / s.cols) << c << " " << d;
        } else {
          EXPECT_EQ(nb % s.cols, c % s.cols) << c << " " << d;
        }
        EXPECT_EQ(Neighbour(nb, OppositeOf(d), s.cols, s.rows), c);
      }
      const bool edgecol = c % s.cols == 0 || c % s.cols == s.cols - 1;
      const bool edgerow = c / s.cols == 0 || c / s.cols == s.rows - 1;
      EXPECT_EQ(possible, 4 - edgecol - edgerow) << c;
    }
    // Cells past the board's last one have no steps.
    for (int c = n; c < kMaxBoardCells; ++c)
      for (int d = 0; d < 4; ++d) EXPECT_EQ(table[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)], -1);
    EXPECT_EQ(Neighbour(0, 4, s.cols, s.rows), -1);
    EXPECT_EQ(Neighbour(0, -1, s.cols, s.rows), -1);
  }
}

TEST(Rules, LettersAndDirections) {
  EXPECT_EQ(std::string(kMoveLetters, 4), "LURD");
  for (int d = 0; d < 4; ++d) EXPECT_EQ(DirectionOf(kMoveLetters[d]), d);
  const struct {
    char letter, reverse;
  } pairs[] = {{'L', 'R'}, {'R', 'L'}, {'U', 'D'}, {'D', 'U'}, {' ', '\0'}, {'l', '\0'}, {'\0', '\0'}, {'X', '\0'}};
  for (const auto& p : pairs) {
    EXPECT_EQ(ReverseLetter(p.letter), p.reverse) << p.letter;
    if (p.reverse == '\0') {
      EXPECT_EQ(DirectionOf(p.letter), -1) << p.letter;
    }
  }
}

// The optimal solver takes its goal, goal cells, blank and parity from the rules, with no board:
// they are the goal the window's board builds, on every size and pattern.
TEST(Rules, TheOptimalSolversGoalIsTheBoards) {
  for (const TBoardSize& s : kBoardSizes)
    for (int pattern = 0; pattern < 3; ++pattern) {
      SCOPED_TRACE(SizeName(s) + " " + kGoalNames[pattern]);
      test::TestBoard b(s.cols, s.rows);
      b.targettype = pattern;
      std::uint8_t blank = 0;
      TBoardRecs goal;
      b.MakeTarget(blank, goal);
      const optimal::Puzzle& p = optimal::PuzzleFor(s.cols, s.rows, pattern);
      EXPECT_EQ(p.goal, goal);
      EXPECT_EQ(p.goalcell, b.goalcell);
      EXPECT_EQ(p.goalblank, blank);
      EXPECT_EQ(p.parity, b.targetparity);
      EXPECT_EQ(p.targettype, b.targettype);
      EXPECT_EQ(p.step, StepTable(s.cols, s.rows));
    }
}

}  // namespace
}  // namespace tilora
