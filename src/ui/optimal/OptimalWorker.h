// SPDX-License-Identifier: GPL-3.0-or-later
// The thread the window's optimal answers are computed on. It runs one request at a time, the
// newest: a new request stops the one under way and takes the place of one still waiting, so a
// board that changes faster than answers come never costs more than one search. Answers, progress
// and notes are handed to callbacks on the worker's thread (the window posts them on to its own);
// a request that was stopped gives no answer. The thread, and the threads a search of all cores
// adds (which take its priority), run a little below the window's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "optimal/Optimal.h"

namespace tilora::ui {

struct OptimalRequest {
  enum class Kind {
    Solve,  // an optimal solution: its length is the moves to go, its first move a hint
    Hint,   // a hint from a bounded search that need not be optimal (5X5; the weighted search
            // on boards of more than 25 cells)
    Build,  // the board's strong database, loaded or built (the problem's cells play no part)
  };
  Kind kind = Kind::Solve;
  unsigned id = 0;  // the caller's number for it, given back with the answer
  optimal::Problem problem;
  std::uint64_t maxnodes = 0;  // 0: no node budget
  std::size_t maxmemory = 0;   // bytes the databases may take; 0: the default database
  std::optional<std::string> cachedir;  // unset: the user's cache folder
  int threads = 1;             // Kind::Solve: the threads the search runs on, 0 for every core
};

struct OptimalAnswer {
  OptimalRequest::Kind kind = OptimalRequest::Kind::Solve;
  unsigned id = 0;
  optimal::Solution solution;  // Kind::Solve
  optimal::Hint hint;          // Kind::Hint
  optimal::DatabaseReport report;  // Kind::Build
  std::string error;           // the request ended with this error; "" when it did not
};

class OptimalWorker {
 public:
  struct Callbacks {
    std::function<void(const OptimalAnswer&)> answer;
    std::function<void(unsigned id, const optimal::Progress&)> progress;
    std::function<void(const std::string& line)> note;
  };

  // A held worker takes a request only inside RunHeld (tests that must not depend on timing).
  explicit OptimalWorker(Callbacks callbacks, bool held = false);
  // Stops the request under way and waits for the thread (a few milliseconds: the search polls
  // its stop flag every 1024 nodes, a wait for a database every 20 ms).
  ~OptimalWorker();
  OptimalWorker(const OptimalWorker&) = delete;
  OptimalWorker& operator=(const OptimalWorker&) = delete;

  void Submit(OptimalRequest request);
  // Drops the request waiting and stops the one under way.
  void Stop();
  // On a held worker: runs the request waiting, if any, to its end and returns once the worker
  // is idle again (its callbacks have all been called). Does nothing on a worker that is not held.
  void RunHeld();

 private:
  void Run();
  OptimalAnswer Answer(const OptimalRequest& request);

  Callbacks callbacks_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<OptimalRequest> waiting_;
  bool quit_ = false;
  bool held_ = false;
  const bool holdable_;
  bool running_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tilora::ui
