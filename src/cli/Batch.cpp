// SPDX-License-Identifier: GPL-3.0-or-later
#include "Batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "Arguments.h"
#include "Console.h"
#include "Optimal.h"
#include "Output.h"
#include "lab/Export.h"
#include "solver/Search.h"

namespace tilora::cli {

namespace {

struct Outcome {
  std::string out;  // the case's line on stdout
  std::string err;  // its messages, when they were kept back for the batch's order
  int code = 0;     // 0 solved, 1 not solved, 2 stopped on an error
  bool stopped = false;
  // It stopped on its memory budget (or an allocation failed): on a share of the budget it is
  // run again with the whole.
  bool outofmemory = false;
};

// The optimal length of each case's board (--optimal-too), by case.
using OptimalLengths = std::vector<lab::OptimalLength>;

// A case's CSV row; `run` is null for a case that stopped on an error.
std::string CsvLine(const BatchCase& bc, const Result* run, const OptimalLengths& optimal, std::size_t index) {
  lab::RunRecord r;
  if (run) r = run->record;
  else r.outcome = lab::Outcome::kError;
  r.c = LabCaseOf(bc.c);
  r.caseno = bc.line;
  if (index < optimal.size()) r.optimal = optimal[index];
  return lab::CsvRow(r);
}

Outcome RunCase(const BatchCase& bc, std::size_t index, const std::string& file, const RunSettings& settings,
                const OptimalLengths& optimal, bool keepmessages) {
  Outcome o;
  const CaseBuffer buffer(keepmessages ? &o.err : nullptr);
  const std::string where = Quote(file) + ":" + std::to_string(bc.line) + ": ";
  const std::string failed = settings.csv ? CsvLine(bc, nullptr, optimal, index)
                                          : "{\"case\":" + std::to_string(bc.line) + ",\"error\":\"search stopped on an error\"}\n";
  try {
    const Result r = settings.optimal ? RunOptimal(bc.c, settings) : Run(bc.c, settings);
    if (settings.csv) {
      if (!r.error.empty()) ErrorLine(where + OneLine(r.error));  // the memory budget, as without --csv
      o.out = CsvLine(bc, &r, optimal, index);
      o.outofmemory = r.record.outcome == lab::Outcome::kMemoryBudget;
    } else {
      o.out = "{\"case\":" + std::to_string(bc.line) + "," + r.json.substr(1) + "\n";
    }
    o.code = ExitCode(r);
  } catch (const EStopped&) {
    o.stopped = true;
  } catch (const std::bad_alloc&) {
    ErrorLine(where + "ran out of memory solving " + CaseName(bc.c));
    o.out = failed;
    o.code = 2;
    o.outofmemory = true;
  } catch (const EOutOfMemory& e) {
    ErrorLine(where + OneLine(e.what()));
    o.out = failed;
    o.code = 2;
    o.outofmemory = true;
  } catch (const std::exception& e) {
    ErrorLine(where + OneLine(e.what()));
    o.out = failed;
    o.code = 2;
  }
  return o;
}

int Combine(int code, const Outcome& o) {
  if (o.code == 2 || code == 2) return 2;
  return o.code == 1 || code == 1 ? 1 : 0;
}

// The optimal length of every case's board for --optimal-too: the optimal solver runs once for
// each board, size and goal, in the file's order, before any case. Empty when Ctrl-C stopped it;
// a board whose optimal search fails has no length (a line on stderr says why, and the batch's
// exit code is 2).
bool FindOptimalLengths(const std::vector<BatchCase>& cases, const std::string& file, const RunSettings& settings,
                        OptimalLengths& lengths, int& code) {
  lengths.assign(cases.size(), {});
  std::vector<std::size_t> first;  // the case that first has each board
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i].c;
    std::size_t k = 0;
    const auto same = [&c](const Case& d) {
      return d.layout == c.layout && d.ncols == c.ncols && d.nrows == c.nrows && d.targettype == c.targettype;
    };
    while (k < first.size() && !same(cases[first[k]].c)) ++k;
    if (k < first.size()) {
      lengths[i] = lengths[first[k]];
      continue;
    }
    first.push_back(i);
    try {
      lengths[i] = OptimalToo(c, settings);
    } catch (const EStopped&) {
      return false;
    } catch (const std::exception& e) {
      ErrorLine(Quote(file) + ":" + std::to_string(cases[i].line) + ": no optimal length for " + CaseName(c) + ": " +
                OneLine(e.what()));
      code = 2;
    }
  }
  return true;
}

}  // namespace

int RunBatch(const std::string& file, const RunSettings& given, int jobs) {
  const std::vector<BatchCase> cases = ReadBatchFile(file);
  // A case of a size its solver does not take is a bad line: nothing runs.
  for (const BatchCase& bc : cases) {
    try {
      CheckCovered(bc.c, given.optimal);
    } catch (const BadInput& e) {
      throw BadInput(Quote(file) + ":" + std::to_string(bc.line) + ": " + e.what());
    }
  }
  int code = 0;
  OptimalLengths optimal;
  if (given.optimaltoo && !FindOptimalLengths(cases, file, given, optimal, code)) return kInterruptedCode;
  if (given.csv) WriteOut(lab::CsvHeader());
  if (jobs == 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::max(1, std::min(jobs, static_cast<int>(cases.size())));
  RunSettings whole = given;
  whole.processpeak = false;
  whole.block = false;
  whole.memorylimit = given.memorylimit ? given.memorylimit : DefaultSearchBudget();
  // The optimal cases share their databases: the budget is theirs whole.
  whole.databasememory = given.memorylimit;
  RunSettings settings = whole;
  settings.memorylimit = whole.memorylimit / static_cast<std::size_t>(jobs);

  if (jobs == 1) {
    // Messages go out as they come, the case's line after them.
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Outcome o = RunCase(cases[i], i, file, settings, optimal, false);
      if (o.stopped) return kInterruptedCode;
      WriteOut(o.out);
      code = Combine(code, o);
    }
    return code;
  }

  // Workers take the cases in order; the results are printed in the file's order as they are
  // ready, each case's messages before its line, so the output is what one job gives.
  std::vector<Outcome> done(cases.size());
  std::vector<char> ready(cases.size(), 0);
  std::mutex m;
  std::condition_variable cv;
  std::atomic<std::size_t> next{0};
  std::atomic<bool>& stop = StopRequested();
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      // Once the batch stops, the cases left are marked stopped without running.
      for (std::size_t i; (i = next.fetch_add(1)) < cases.size();) {
        Outcome o;
        if (stop.load()) o.stopped = true;
        else o = RunCase(cases[i], i, file, settings, optimal, true);
        const std::lock_guard<std::mutex> lock(m);
        done[i] = std::move(o);
        ready[i] = 1;
        cv.notify_all();
      }
    });
  // Leaving early (Ctrl-C, a failed write) stops the workers; otherwise they end with the cases.
  struct Join {
    std::vector<std::thread>& workers;
    std::atomic<bool>& stop;
    bool joined = false;
    void Wait() {
      for (std::thread& t : workers) t.join();
      joined = true;
    }
    ~Join() {
      if (joined) return;
      stop = true;
      for (std::thread& t : workers) t.join();
      stop = false;
    }
  } join{workers, stop};

  for (std::size_t i = 0; i < cases.size(); ++i) {
    Outcome o;
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return ready[i] != 0; });
      o = std::move(done[i]);
    }
    if (o.stopped) return kInterruptedCode;  // Ctrl-C: nothing of this case or any later one
    if (o.outofmemory) {
      // One job would have given this case the whole budget. It runs again with it, alone once
      // the others have ended, and so does every later case that ran out of its share; the
      // lines keep the file's order, and the first run's messages are dropped.
      join.Wait();
      for (std::size_t k = i; k < cases.size(); ++k) {
        Outcome later = std::move(done[k]);
        if (later.stopped) return kInterruptedCode;
        if (later.outofmemory) {
          later = RunCase(cases[k], k, file, whole, optimal, false);
          if (later.stopped) return kInterruptedCode;
        } else {
          std::fputs(later.err.c_str(), stderr);
        }
        WriteOut(later.out);
        code = Combine(code, later);
      }
      return code;
    }
    std::fputs(o.err.c_str(), stderr);
    WriteOut(o.out);
    code = Combine(code, o);
  }
  return code;
}

}  // namespace tilora::cli
