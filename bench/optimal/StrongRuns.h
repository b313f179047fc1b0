// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-bench-optimal's runs of the strong databases and of the search on every core: the
// strong databases' build and load, Korf's first ten on one core, Korf's 100 with the strong
// table on one core and on all, Korf 82 on one core and on all, and 5X5 boards 400 random moves
// from the goal on all cores. Timed runs are repeated; each line gives the minimum and the median.
#pragma once

#include <string>

namespace tilora::bench {

struct StrongRunSettings {
  std::string cache;   // the cache folder the databases are read from and saved in
  std::string data;    // Korf's 100
  int repeat = 3;      // runs of each timed set
  int fiveboards = 3;  // 5X5 boards
  double fiveseconds = 60;  // the time each may take
};

// False when a solution has a length other than the table's.
bool RunStrongAndThreads(const StrongRunSettings& s);

}  // namespace tilora::bench
