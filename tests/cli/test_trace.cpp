// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of --trace, worked out by hand on the evaluation's worked example: the board is of
// the other parity than the goal, so tilora-solve refuses it, and its search is run here.
#include <gtest/gtest.h>

#include <string>

#include "Case.h"
#include "board/Rules.h"
#include "solver/Search.h"

namespace {

TEST(Trace, TheWorkedExampleLineByLine) {
  tilora::TSearchCase c;
  c.cells = {13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 15, 11, 9, 14, 12, 0};
  c.target = tilora::MakeGoal(4, 4, 0).cells;
  c.weight = 5;
  c.uselinear = c.uselastmoves = c.usecorner = true;
  const auto search = tilora::TSearch::Make(c);
  // The root: dist 10 (13 is 3 from its cell, 1, 5, 9, 11 and 15 one each, 12 two), Corner
  // Tiles 4, Last Moves 2, Linear Conflict 4; fval 5 x 20, pathcost 20.
  ASSERT_TRUE(search->Step());
  EXPECT_EQ(tilora::cli::TraceLine(*search->Taken()),
            "{\"loop\":1,\"layout\":\"(13,2,3,4,1,6,7,8,5,10,15,11,9,14,12,0)\",\"depth\":0,\"move\":\" \","
            "\"dist\":10,\"corner\":4,\"lastmoves\":2,\"linear\":4,\"extra\":10,\"fval\":100,\"pathcost\":20,"
            "\"open\":0,\"closed\":0}\n");
  // Its "L" successor (105) comes before its "U" one (125): 12 slid right, dist 9, Last Moves
  // 0; fval 5 x 17 + 20, pathcost 20 + 17. "U" is still open, the root is closed.
  ASSERT_TRUE(search->Step());
  EXPECT_EQ(tilora::cli::TraceLine(*search->Taken()),
            "{\"loop\":2,\"layout\":\"(13,2,3,4,1,6,7,8,5,10,15,11,9,14,0,12)\",\"depth\":1,\"move\":\"L\","
            "\"dist\":9,\"corner\":4,\"lastmoves\":0,\"linear\":4,\"extra\":8,\"fval\":105,\"pathcost\":37,"
            "\"open\":1,\"closed\":1}\n");
}

}  // namespace
