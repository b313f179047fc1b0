// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/Sweep.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "board/SliderCore.h"
#include "lab/CaseRun.h"
#include "lab/OptimalLength.h"
#include "solver/Search.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "solver/SolveCase.h"

namespace tilora::lab {

namespace {

// Runs one board at a grid of weights and heuristic sets on several threads, and writes the same
// grid as batch text. RunSweep checks the plan before anything starts; its workers then claim runs
// from a shared counter and store each row at its grid index under one mutex, while the optimal
// length may be searched for beside them. Sweep puts RunSweep on a thread of its own, joined
// before the state it uses goes away. CaseAt fixes the grid's order for runs and batch text alike.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Shown(std::string_view s) {
  std::string r;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and turn
  // into "?" like the control characters.
  for (const char ch : s.substr(0, 40)) r += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
  return s.size() > 40 ? r + "..." : r;
}

// A worker's platform while it runs: the runs' messages are not shown, and the search's pumps
// sample the memory instead of running anyone's events.
class WorkerPlatform final : public Platform {
 public:
  void ShowMessage(const std::string&) override {}
  void ProcessMessages() override {
    const auto now = std::chrono::steady_clock::now();
    if (now - sampled_ >= std::chrono::milliseconds(20)) {
      sampled_ = now;
      SampleThreadPeak();
    }
  }

 private:
  std::chrono::steady_clock::time_point sampled_{};
};

}  // namespace

WeightList ParseWeightList(std::string_view text) {
  WeightList list;
  if (Trim(text).empty()) {
    list.error = "no weights given (a list such as 1,2,5,10)";
    return list;
  }
  std::size_t n = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma, npos makes substr take the whole rest, the last item. For "5," the rest
    // after the comma is empty, so the second turn reports weight 2 as empty.
    const std::string_view item = Trim(text.substr(0, comma));
    ++n;
    std::int32_t w = 0;
    if (item.empty()) {
      list.error = "weight " + std::to_string(n) + " of the list is empty";
    } else if (!TryStrToInt(item, w)) {
      list.error = "'" + Shown(item) + "' is not a valid integer value";
    } else {
      w = SolveWeight(w);
      if (std::find(list.weights.begin(), list.weights.end(), w) != list.weights.end())
        list.error = "weight " + std::to_string(w) + " is given twice" + (w == 1 ? " (0 counts as 1)" : "");
      else if (list.weights.size() == kMaxSweepWeights)
        list.error = "more than " + std::to_string(kMaxSweepWeights) + " weights";
      else list.weights.push_back(w);
    }
    if (!list.error.empty()) {
      list.weights.clear();
      return list;
    }
    if (comma == std::string_view::npos) return list;
    text.remove_prefix(comma + 1);
  }
}

std::vector<HeuristicSet> QuickHeuristicSets() { return {0, kLinear, kLastMoves, kCorner, kAllHeuristics}; }

std::vector<HeuristicSet> AllHeuristicSets() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

LabCase SweepPlan::CaseAt(std::size_t i) const {
  LabCase c;
  c.ncols = ncols;
  c.nrows = nrows;
  c.targettype = targettype;
  c.layout = layout;
  // With 3 weights, run 4 is set 4 / 3 = 1 and weight 4 % 3 = 1, both counted from 0.
  c.heuristics = sets[i / weights.size()];
  c.weight = weights[i % weights.size()];
  return c;
}

std::string CheckPlan(const SweepPlan& plan) {
  if (!SearchCovers(plan.ncols, plan.nrows)) return "the weighted search does not take a board of this size";
  if (plan.targettype < 0 || plan.targettype > 2) return "the goal is none of the goal patterns";
  if (!IsPermutation(plan.layout, plan.ncols * plan.nrows)) return "the layout is not one of the board's configurations";
  if (plan.weights.empty()) return "no weights";
  if (plan.sets.empty()) return "no heuristic sets";
  for (std::size_t i = 0; i < plan.weights.size(); ++i)
    if (std::find(plan.weights.begin(), plan.weights.begin() + static_cast<std::ptrdiff_t>(i), plan.weights[i]) !=
        plan.weights.begin() + static_cast<std::ptrdiff_t>(i))
      return "weight " + std::to_string(plan.weights[i]) + " is given twice";
  for (std::size_t i = 0; i < plan.sets.size(); ++i) {
    if (plan.sets[i] > kAllHeuristics) return "heuristic set " + std::to_string(plan.sets[i]) + " is none of the eight";
    for (std::size_t k = 0; k < i; ++k)
      if (plan.sets[k] == plan.sets[i]) return "heuristic set " + HeuristicSetWord(plan.sets[i]) + " is given twice";
  }
  return "";
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity can be narrower than the machine, so it is asked first; hardware_concurrency is
  // the fallback and may itself return 0, hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int SweepWorkers(const SweepOptions& options, std::size_t runs) {
  const int jobs = options.jobs > 0 ? options.jobs : UsableCores();
  // 8 jobs for 5 runs give 5 workers. The floor of 1 keeps the result usable as the divisor of the
  // memory budget.
  return static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(jobs), runs)));
}

std::vector<RunRecord> SweepResult::Rows() const {
  std::vector<RunRecord> out;
  for (const std::optional<RunRecord>& r : rows)
    if (r) out.push_back(*r);
  return out;
}

SweepResult RunSweep(const SweepPlan& plan, const SweepOptions& options, const SweepCallbacks& callbacks,
                     const std::atomic<bool>* cancel) {
  if (const std::string fault = CheckPlan(plan); !fault.empty()) throw std::invalid_argument("sweep: " + fault);
  const std::size_t total = plan.Runs();
  const int workers = SweepWorkers(options, total);
  static const std::atomic<bool> kNever{false};
  const std::atomic<bool>* stop = cancel ? cancel : &kNever;
  RunOptions run;
  // Shifting by 20 turns megabytes into bytes. A budget given in the options goes to each run
  // whole; the default one is split among the workers.
  run.memorylimit = options.memorymb > 0 ? static_cast<std::size_t>(options.memorymb) << 20
                                         : DefaultSearchBudget() / static_cast<std::size_t>(workers);
  run.maxexpansions = options.maxexpansions;
  run.cancel = stop;

  // The order the runs start in: the lowest weights first, as they search longest; the grid's
  // order among equal weights.
  std::vector<std::size_t> order(total);
  std::iota(order.begin(), order.end(), 0);
  // Weights 5,1 with two sets make the grid 5,1,5,1, which starts as runs 1, 3, 0, 2. Only the
  // start order changes; rows keep their grid index.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return plan.weights[a % plan.weights.size()] < plan.weights[b % plan.weights.size()];
  });

  SweepResult result;
  result.rows.resize(total);
  std::mutex lock;  // the result and the callbacks, one at a time
  std::atomic<std::size_t> next{0};
  if (callbacks.progress) callbacks.progress(0, total);

  // The optimal length, on a thread of its own beside the workers; the rows finished before it
  // is known get it when it comes.
  const auto findoptimal = [&] {
    optimal::Options o = options.optimaloptions;
    o.stop = stop;
    o.progress = nullptr;
    OptimalLength length;
    try {
      length = FindOptimalLength(plan.CaseAt(0), o);
    } catch (const std::exception&) {
      // No optimal length for the rows (a database that could not be made); the runs go on.
    }
    // Taken only after the long search. Under the lock, a row is either stored already and filled
    // in below, or stored later and given result.optimal by its worker; none falls between.
    const std::lock_guard<std::mutex> g(lock);
    result.optimal = length;
    for (std::optional<RunRecord>& r : result.rows)
      if (r) r->optimal = length;
    if (callbacks.optimal && length.Known()) callbacks.optimal(length);
  };

  const auto work = [&] {
    WorkerPlatform platform;
    const ThreadPlatform own(&platform);
    // fetch_add gives each position to one worker. A position claimed once stop is set is dropped,
    // and its row stays empty.
    for (std::size_t k; (k = next.fetch_add(1)) < total && !stop->load();) {
      const std::size_t i = order[k];
      const LabCase c = plan.CaseAt(i);
      RunOptions mine = run;
      if (callbacks.report) mine.progress = [&callbacks, i](const TSearch& s) { callbacks.report(i, s); };
      RunRecord row;
      try {
        row = RecordOf(c, RunCase(c, mine));
      } catch (const std::exception&) {
        row = RunRecord{};
        row.c = c;
        row.outcome = Outcome::kError;
      }
      row.caseno = static_cast<std::int32_t>(i + 1);
      // Held to the end of the turn, so the done counts reach the callbacks in rising order; a
      // slow callback holds up the other workers' rows.
      const std::lock_guard<std::mutex> g(lock);
      row.optimal = result.optimal;
      result.rows[i] = row;
      ++result.done;
      if (callbacks.row) callbacks.row(i, row);
      if (callbacks.progress) callbacks.progress(result.done, total);
    }
  };

  // The calling thread is one of the workers. A thread the system refuses leaves the work to
  // those already started.
  std::vector<std::thread> threads;
  std::thread optimalthread;
  try {
    // If this thread cannot be started, it stays unjoinable, and the length is found on the
    // calling thread after the runs.
    if (options.optimal) optimalthread = std::thread(findoptimal);
  } catch (const std::system_error&) {
  }
  for (int j = 1; j < workers; ++j) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  // The threads use this function's locals by reference, so all must be joined before it returns;
  // afterwards the result is read without the lock.
  for (std::thread& t : threads) t.join();
  if (optimalthread.joinable()) optimalthread.join();
  else if (options.optimal) findoptimal();
  // Runs that were not started mark the sweep as cancelled. A flag set after the last run ended
  // leaves this false.
  result.cancelled = result.done < total;
  for (const std::optional<RunRecord>& r : result.rows)
    if (r && r->outcome == Outcome::kCancelled) result.cancelled = true;
  return result;
}

// --- Sweep

struct Sweep::State {
  SweepPlan plan;
  SweepOptions options;
  SweepCallbacks callbacks;
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  SweepResult result;
  std::thread thread;
};

Sweep::Sweep(SweepPlan plan, SweepOptions options, SweepCallbacks callbacks) : state_(std::make_unique<State>()) {
  // Checked here as well, on the caller's thread: thrown inside the new thread, the fault would
  // end in its catch block and not reach the caller.
  if (const std::string fault = CheckPlan(plan); !fault.empty()) throw std::invalid_argument("sweep: " + fault);
  State& s = *state_;
  s.plan = std::move(plan);
  s.options = std::move(options);
  s.callbacks = std::move(callbacks);
  // Started last, when the plan, options and callbacks are in place for it to read.
  s.thread = std::thread([&s] {
    try {
      s.result = RunSweep(s.plan, s.options, s.callbacks, &s.cancel);
    } catch (const std::exception&) {
      s.result.cancelled = true;  // threads could not be started: nothing ran
    }
    // Set after the result is written, on either path, so a reader that sees true finds it
    // complete.
    s.finished.store(true);
  });
}

Sweep::~Sweep() {
  // The flag comes first, or the join would wait for the whole sweep. The join is needed because a
  // std::thread destroyed while joinable ends the program.
  Cancel();
  if (state_->thread.joinable()) state_->thread.join();
}

void Sweep::Cancel() { state_->cancel.store(true); }

bool Sweep::Finished() const { return state_->finished.load(); }

const SweepResult& Sweep::Wait() {
  // A second call finds the thread joined and goes straight to the result. Not to be called from a
  // callback, which may be running on this very thread.
  if (state_->thread.joinable()) state_->thread.join();
  return state_->result;
}

std::string SweepBatchText(const SweepPlan& plan, const SweepOptions& options) {
  std::string text;
  for (std::size_t i = 0; i < plan.Runs(); ++i) text += BatchLine(plan.CaseAt(i)) + "\n";
  std::string command = "# tilora-solve --batch FILE --csv";
  if (options.optimal) command += " --optimal-too";
  if (options.maxexpansions > 0) command += " --max-expansions " + std::to_string(options.maxexpansions);
  // Without a fixed budget the worker count decides each run's share, so the count is written out
  // rather than left to the machine that repeats the sweep.
  if (options.memorymb > 0) command += " --max-memory " + std::to_string(options.memorymb);
  else command += " --jobs " + std::to_string(SweepWorkers(options, plan.Runs()));
  return text + command + "\n";
}

}  // namespace tilora::lab
