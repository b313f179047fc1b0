// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve --random-layout: layouts drawn uniformly from those that can reach the goal
// (board/Shuffle.h), one a line in the window's text form.
#pragma once

#include "Arguments.h"

namespace tilora::cli {

// Prints o.count layouts of o.single's size and goal, from o.seed when o.haveseed, else from a
// seed taken from the clock. Returns the exit code, 0.
int PrintRandomLayouts(const Options& o);

}  // namespace tilora::cli
