// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/OptimalLength.h"

#include "optimal/Puzzle.h"

namespace tilora::lab {

// Runs the optimal solver on the case's board and reduces its answer to a length: the path's size
// when solved, the lower bound when the node budget ran out, and otherwise the default value.
OptimalLength FindOptimalLength(const LabCase& c, optimal::Options options) {
  // Sizes the optimal solver has no databases for have no optimal length here.
  if (!optimal::IsBoardSize(c.ncols, c.nrows)) return OptimalLength{};
  // Only a zero maxnodes is replaced, so a caller's own budget stands.
  if (options.maxnodes == 0 && optimal::ExactTakesLong(c.ncols, c.nrows)) options.maxnodes = optimal::kQuickNodes;
  const optimal::Solution s = optimal::SolveOptimal({c.ncols, c.nrows, c.targettype, c.layout}, options);
  OptimalLength o;
  switch (s.outcome) {
    case optimal::Outcome::kSolved:
    case optimal::Outcome::kAlreadySolved:
      o.kind = OptimalLength::Kind::kExact;
      o.moves = static_cast<std::int32_t>(s.path.size());
      break;
    case optimal::Outcome::kBudget:
      o.kind = OptimalLength::Kind::kBound;
      o.moves = s.lowerbound;
      break;
    case optimal::Outcome::kParity:
    case optimal::Outcome::kStopped: break;
  }
  return o;
}

}  // namespace tilora::lab
