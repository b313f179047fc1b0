// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolveCase.h"

#include "board/SliderCore.h"
#include "platform/Platform.h"

namespace tilora {

std::vector<std::string> HeuristicNames(const SliderCore& b) {
  std::vector<std::string> names;
  const bool on[] = {b.uselinear, b.uselastmoves, b.usecorner};
  for (int i = 0; i < 3; ++i)
    if (on[i]) names.emplace_back(kHeuristicNames[i]);
  return names;
}

bool RefuseOnParity(SliderCore& b) {
  if (b.GetParity(b.cells) == b.targetparity) return false;
  ShowMessage(kParityRefusal);
  return true;
}

std::int32_t SolveWeight(std::int32_t typed) { return typed == 0 ? 1 : typed; }

void PrepareSolve(SliderCore& b, std::int32_t weight) {
  b.weight = weight;
  b.Tag = 0;
  b.movecount = 0;
  b.replaystep = 0;
}

bool RefuseSolved(SliderCore& b) {
  if (b.cells != b.target) return false;
  ShowMessage(kSolvedRefusal);
  return true;
}

bool SolveToGoal(SliderCore& b) {
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  if (b.Solve(goal)) return true;
  ShowMessage("No solution found");
  return false;
}

TSearchResult SearchToGoal(SliderCore& b, const TSearchProgress& progress, const TSearchDriver& drive) {
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  TSearchResult r = b.Search(goal, progress, drive);
  if (!r.Solved()) ShowMessage("No solution found");
  return r;
}

}  // namespace tilora
