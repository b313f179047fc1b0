// SPDX-License-Identifier: GPL-3.0-or-later
// The threads a search split over several cores runs on. They are made the first time they are
// needed and kept for the next search, which so starts in microseconds instead of paying for a
// thread each; a thread takes the priority of the thread that made it (the window's worker's,
// a little below the window). The threads end with the program.
#pragma once

#include <functional>

namespace tilora::optimal {

// Runs task(0) to task(count - 1), each on a thread of its own if there are enough, and returns
// once all have ended; meanwhile the calling thread calls tick() about every `interval`
// seconds (at most 20 ms). Calls from several threads at once each get threads of their own.
// A task must not throw.
void RunOnSearchThreads(int count, const std::function<void(int task)>& task, const std::function<void()>& tick,
                        double interval);

}  // namespace tilora::optimal
