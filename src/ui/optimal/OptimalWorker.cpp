// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/optimal/OptimalWorker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>

#include "optimal/LargeBoards.h"
#include "optimal/Puzzle.h"

namespace tilora::ui {

namespace {

// The worker runs a little below the window's thread, so a search never delays a click.
void LowerPriority() {
  // Linux keeps a nice value per thread, so passing the thread id lowers this thread alone and
  // leaves the window's as it was.
  const auto self = static_cast<id_t>(syscall(SYS_gettid));
  // getpriority can return -1 as a valid nice value, so only errno, cleared beforehand, tells a
  // failure from a result.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  // Nice 0 becomes 2; 18 becomes 19, the weakest priority there is, not 20.
  if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + 2, 19));
}

}  // namespace

OptimalWorker::OptimalWorker(Callbacks callbacks, bool held)
    : callbacks_(std::move(callbacks)), held_(held), holdable_(held) {
  thread_ = std::thread([this] { Run(); });
}

OptimalWorker::~OptimalWorker() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    waiting_.reset();
    // Run looks at quit_ only between requests; this flag ends the search under way, so the join
    // below need not wait for its full result.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void OptimalWorker::Submit(OptimalRequest request) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    waiting_ = std::move(request);
    stop_ = true;  // the request under way, if any, gives way
  }
  wake_.notify_all();
}

void OptimalWorker::Stop() {
  const std::lock_guard<std::mutex> hold(lock_);
  waiting_.reset();
  stop_ = true;
}

void OptimalWorker::RunHeld() {
  if (!holdable_) return;
  std::unique_lock<std::mutex> hold(lock_);
  held_ = false;
  wake_.notify_all();
  // running_ covers the time after waiting_ is emptied; Run clears it only after the answer
  // callback has returned.
  idle_.wait(hold, [this] { return quit_ || (!waiting_ && !running_); });
  held_ = true;
}

void OptimalWorker::Run() {
  LowerPriority();
  for (;;) {
    OptimalRequest request;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return quit_ || (waiting_.has_value() && !held_); });
      if (quit_) return;
      request = std::move(*waiting_);
      waiting_.reset();
      // Cleared under the lock that takes the request: a Submit or Stop from before concerned
      // older work, while one that comes later stops this request.
      stop_ = false;
      running_ = true;
    }
    // Computed without the lock, so Submit and Stop can get in during a long search.
    const OptimalAnswer answer = Answer(request);
    // A request stopped on its way (or given way to a newer one) has nothing to say.
    if (!stop_.load() && callbacks_.answer) callbacks_.answer(answer);
    {
      const std::lock_guard<std::mutex> hold(lock_);
      running_ = false;
    }
    idle_.notify_all();
  }
}

OptimalAnswer OptimalWorker::Answer(const OptimalRequest& request) {
  OptimalAnswer a;
  a.kind = request.kind;
  a.id = request.id;
  optimal::Options o;
  o.stop = &stop_;
  o.maxnodes = request.maxnodes;
  o.maxmemory = request.maxmemory;
  o.cachedir = request.cachedir;
  o.threads = request.threads;
  const unsigned id = request.id;
  if (callbacks_.progress) o.progress = [this, id](const optimal::Progress& p) { callbacks_.progress(id, p); };
  o.note = callbacks_.note;
  // An exception leaving the thread's function would terminate the program, so each becomes the
  // answer's error text, and the loop goes on to the next request.
  try {
    const optimal::Problem& pr = request.problem;
    if (request.kind == OptimalRequest::Kind::Hint)
      a.hint = optimal::IsBoardSize(pr.ncols, pr.nrows) ? optimal::GetHint(pr, o) : optimal::WeightedHint(pr, o);
    else if (request.kind == OptimalRequest::Kind::Build) {
      o.strong = true;
      a.report = optimal::PrepareDatabase(pr.ncols, pr.nrows, pr.targettype, o);
    } else a.solution = optimal::SolveOptimal(pr, o);
  } catch (const std::bad_alloc&) {
    a.error = "Not enough memory for the optimal solver's tables";
  } catch (const std::exception& e) {
    a.error = e.what();
  } catch (...) {
    a.error = "Unexpected error in the optimal solver";
  }
  return a;
}

}  // namespace tilora::ui
