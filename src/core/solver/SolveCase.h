// SPDX-License-Identifier: GPL-3.0-or-later
// One front for a solve request, shared by the window and tilora-solve: the heuristic names and
// the steps of a request (the parity refusal, the weight rule, the already-solved refusal, the
// search toward the goal). Each caller runs the steps in its own order: the window tests parity
// before it reads the weight box; tilora-solve has checked its arguments before any step. The
// board sizes and goal patterns are the rules' (board/Rules.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"
#include "solver/Search.h"

namespace tilora {

// The extra heuristics in the order of SetHeuristics' arguments.
inline constexpr const char* kHeuristicNames[] = {"Linear Conflict", "Last Moves", "Corner Tiles"};

// The names of the board's switched-on heuristics, in their order.
std::vector<std::string> HeuristicNames(const SliderCore& board);

// The two refusals every solver of the program gives, the optimal one too.
inline constexpr const char* kParityRefusal = "Parities differ, no soluton possible";
inline constexpr const char* kSolvedRefusal = "Board already solved, no action taken";

// True, after the message kParityRefusal, when the board's parity is not its goal's.
bool RefuseOnParity(SliderCore& board);
// The weight a search runs with for the number typed: 0 becomes 1.
std::int32_t SolveWeight(std::int32_t typed);
// Sets the weight and clears the cancel request, the move counter and the replay step.
void PrepareSolve(SliderCore& board, std::int32_t weight);
// True, after the message kSolvedRefusal, when the board is at its goal.
bool RefuseSolved(SliderCore& board);
// Builds the goal and solves the board toward it (SliderCore::Solve: the search, then the
// solution played); false, after the message "No solution found", when the search ends without
// one. Errors from the search pass to the caller.
bool SolveToGoal(SliderCore& board);
// Builds the goal and searches for it without playing (SliderCore::Search, driven by drive when
// that is set), for a front end that prints the path; the message "No solution found" when the
// search ends without one. Errors from the search pass to the caller.
TSearchResult SearchToGoal(SliderCore& board, const TSearchProgress& progress, const TSearchDriver& drive = {});

}  // namespace tilora
