// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal length of a case's board for the laboratory's rows: exact, but on the boards where
// an exact answer can take hours (optimal::ExactTakesLong: 5X5, 6X4, 2X8...) a search within a
// node budget (optimal::kQuickNodes unless the options give one) that gives the bound it reached
// when it runs out first.
#pragma once

#include "lab/RunRecord.h"
#include "optimal/Optimal.h"

namespace tilora::lab {

// The optimal length of the case's board (its weight and heuristics play no part): exact, a
// bound, or unknown for a board whose parity is not its goal's and for a call that was stopped
// (options.stop). Errors of the optimal solver (std::bad_alloc for a database) pass on.
OptimalLength FindOptimalLength(const LabCase& c, optimal::Options options = {});

}  // namespace tilora::lab
