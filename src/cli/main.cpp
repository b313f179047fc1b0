// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve: the board's search without a window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <exception>
#include <string>

#include "Arguments.h"
#include "Batch.h"
#include "Case.h"
#include "Console.h"
#include "Optimal.h"
#include "Output.h"
#include "RandomLayouts.h"
#include "platform/Platform.h"

#ifndef TILORA_VERSION
#define TILORA_VERSION "unknown"
#endif

namespace {

using tilora::cli::BadInput;

const char* const kHelp = R"HELP(Usage:
  tilora-solve [--size SIZE] [--goal GOAL] [--weight TEXT] [--heuristics LIST]
               [--json] [--trace N] [--progress] [--max-memory MB] [--max-expansions N] LAYOUT
  tilora-solve --batch FILE [--jobs N] [--progress] [--max-memory MB] [--max-expansions N]
               [--csv [--optimal-too]]
  tilora-solve --optimal [--size SIZE] [--goal GOAL] [--max-nodes N] [--max-memory MB]
               [--threads N] [--json] [--progress] LAYOUT
  tilora-solve --optimal --batch FILE [--jobs N] [--threads N] [--max-nodes N] [--max-memory MB]
               [--progress]
  tilora-solve --build-databases [--size SIZE] [--goal GOAL] [--max-memory MB] [--progress]
  tilora-solve --build-databases --strong [--size SIZE] [--goal GOAL] [--progress]
  tilora-solve --random-layout [--size SIZE] [--goal GOAL] [--seed N] [--count K]
  tilora-solve --help | --version

Solves a sliding-tile board with the same weighted best-first search as the Tilora window, or
with --optimal in the fewest moves there are.

  LAYOUT           the board's cells row by row from the top left, as the window writes them:
                   "(1,2,3,...,0)" with 0 for the blank; a permutation of 0 to n-1
  --size SIZE      columns X rows, each from 2 to 10: the window's 2X2, 3X3, 4X4, 5X5, 4X2 and
                   4X3, or any other such as 7X5 or 10X10; LAYOUT must then have as many numbers
                   as SIZE has cells. Without it, LAYOUT's count of numbers gives the size (4 for
                   2X2, 9 3X3, 16 4X4, 25 5X5, 8 4X2, 12 4X3; else 4X4); other sizes need --size.
                   The weighted search takes every size; --optimal and --build-databases boards
                   of up to 25 cells (the optimal solver's databases for sizes other than the
                   window's six are cut from the goal's cells)
  --goal GOAL      standard, zigzag or spiral; default standard
  --weight TEXT    the weight, converted as the window's weight box does (a 32-bit whole number,
                   leading blanks, a sign, $ or 0x hexadecimal; 0 becomes 1); default 5
  --heuristics LIST  linear, lastmoves, corner joined by commas; all for the three, or none;
                   default none
  --json           print one JSON object on one line instead of the statistics block
  --trace N        print the search's first N expansions before the result, one JSON object a
                   line: loop (1 for the start), layout (the node's cells as LAYOUT writes
                   them), depth, move (its letter; a space for the start), dist, corner,
                   lastmoves, linear (the penalties of the three heuristics), extra, fval,
                   pathcost, open (open nodes once the node was taken out, as activecount is
                   taken) and closed (closed-set entries before the node went in, as
                   maxchecked reads them). The goal node is taken but not expanded: it has no
                   line. The result follows as with --json, which --trace implies; a board
                   refused for its parity or already solved has no search and no lines
  --progress       write a line to stderr at each progress report (every 1024 expansions)
  --max-memory MB  stop the search when its nodes and tables would need more than MB megabytes
                   (default: half the physical memory)
  --max-expansions N  stop the search once it has expanded N nodes, a positive whole number of
                   at most 18 digits (reason "node-budget", exit code 2; a goal it would take
                   next is not taken)
  --batch FILE     run one case per line of FILE ("-" for standard input): size, goal, weight,
                   heuristics and layout separated by tabs; empty lines and lines starting with
                   # are skipped. Prints one JSON object per case on its own line, with "case"
                   (the line number) before the keys below, in the order of the file.
  --jobs N         with --batch: run N cases at once, each on its own thread with an equal share
                   of the memory budget; 0 for one per core; default 1. A case that runs out of
                   its share runs again, alone, with the whole budget once the others have
                   ended. The output is the same as with one job (apart from seconds and
                   peak_rss_bytes).
  --csv            with --batch: print a header line and one CSV row per case (see CSV below)
                   instead of the JSON lines
  --optimal-too    with --csv: fill in each row's optimal length and excess_percent
  --optimal        find a solution with the fewest moves (IDA* over pattern databases made for
                   the board's goal); --weight and --heuristics do not apply. With --batch the
                   weight and heuristics fields of each line are checked but not used.
  --max-nodes N    with --optimal: stop after N nodes (exit code 2, reason "budget"); on
                   several threads it may run over by up to 1,024 nodes a thread
  --max-memory MB  with --optimal: the largest database that fits in MB megabytes is used (a
                   smaller one searches longer, never finds a longer solution)
  --threads N      with --optimal: search on N threads, 0 for one per core (the default for a
                   single case; a batch's cases run on one thread each unless it is given). The
                   length and the path are the same on any number of threads; "nodes" counts
                   every thread's, and with more than one it may differ from run to run
  --build-databases  build the pattern databases ahead of their first use, or load and check
                   them: those of SIZE and GOAL, or of every goal not given and without SIZE of
                   the window's six sizes; one line each
  --strong         with --build-databases: build the strong databases instead (or load and
                   check them), which 4X3, 4X4 and 5X5 have: 8-3 on 4X3 (10 MB, seconds), 8-7
                   on 4X4 (275 MiB on disk, about 1.3 GB of memory and 10 core-minutes to build),
                   6-6-6-6 on 5X5 (243 MiB, about 1.3 GB and 50 core-minutes). They are never
                   built otherwise; once there, every optimal search whose --max-memory they fit
                   uses them (about 10 times fewer nodes on 4X4, 6 on 5X5)

  --random-layout  print random layouts that can reach the goal of SIZE and GOAL (by default
                   4X4 and standard), one a line in LAYOUT's form: each drawn uniformly from all
                   such layouts (a random permutation; when its parity is not the goal's, the
                   tiles of its first two cells that do not hold the blank exchanged)
  --seed N         with --random-layout: draw from the seed N (0 to 4294967295): the same seed
                   gives the same layouts on every machine; without it a seed from the clock
  --count K        with --random-layout: print K layouts (1 to 1000000); default 1

Pattern databases are built on first use, on all cores, and kept in $XDG_CACHE_HOME/tilora
(else ~/.cache/tilora); a file that does not check out is rebuilt. When the folder cannot be
written the database is kept in memory for the run, and one line on stderr says so. A strong
database whose file does not check out is not rebuilt unasked: the search says so on stderr and
uses the default one until --build-databases --strong builds it again.

Each option with a value may be given once.

The checks run in the window's order: parity first, then an already solved board, then the search.
Messages go to stderr. Without --json the statistics block of the window is printed, then
"Path: " and the move letters (the direction the blank travels: L, U, R, D).

JSON keys: solved, reason ("solved", "already-solved", "parity", "exhausted", "node-budget"),
path, solutionlength, loops, maxactive, maxchecked, maxdepth, activecount, curdist, curfval,
solutionsteps, starttext, targettext, seconds (wall time of the case), peak_rss_bytes (the
largest resident size of the process: for a single case its peak; in a batch the largest seen
while that case ran). A single case that stops on an error prints {"error": MESSAGE} with --json;
a batch prints {"case": LINE, "error": "search stopped on an error"} for such a case.

CSV (--csv): the header line
  case,size,goal,weight,heuristics,layout,outcome,moves,optimal,excess_percent,loops,maxactive,
  maxchecked,maxdepth,seconds,peak_rss_bytes
(on one line), then one row per case in the order of the file, the case being its line number.
A field that holds a comma, a double quote or a line end is written in double quotes, a quote
in it doubled. heuristics is "none", "all", or linear, lastmoves, corner joined by commas.
outcome is the JSON reason, "memory-budget" for a case that ran out of its memory budget (its
message still goes to stderr), or "error" for a case stopped by another error (only the case's
own columns are filled then). moves is the solution's length, empty when none was found.
optimal and excess_percent are empty without --optimal-too. With it, optimal is the length of
an optimal solution of the case's board (found once for each board): exact up to 4X4; on 5X5
from a search within 2,000,000 nodes, written >=N when it only reached that lower bound; empty
for a board refused on parity. excess_percent = (moves - optimal) / optimal x 100 with two
decimals, rounded half up, with <= before it when optimal is a bound; empty when no solution
was found or optimal is 0 or empty. Ctrl-C stops --optimal-too as it stops --optimal.

With --optimal the JSON keys are: solved, reason ("solved", "already-solved", "parity",
"budget"), path, solutionlength, optimal (true when no shorter solution exists), nodes, seconds,
peak_rss_bytes, starttext, targettext. Without --json: "Optimal: N moves, NODES nodes, S s"
(the search's own time), then "Path: " and the move letters. Ctrl-C stops an optimal search or
a database build at once: nothing more is printed and the exit code is 130.

Exit codes: 0 solved or already solved; 1 parity refused or no solution found; 2 bad input, or
an error that stopped the search (such as the memory budget), a node budget (--max-expansions)
that ran out, or with --build-databases a database that could not be saved. With --batch: 2
when any line is bad (nothing runs), any case stopped on an error or ran out of a budget, else
1 when any case was not solved, else 0.
When the output cannot be written (a full disk, an error writing to a file or terminal) the
program says so on stderr and exits with 2; a batch stops there. Output to a pipe that was closed
(a reader such as head that has what it wants) ends the program quietly by SIGPIPE, as filters
do; where SIGPIPE is ignored, it is a failed write like the others (exit code 2).
)HELP";

int Main(int argc, char** argv) {
  using Mode = tilora::cli::Options::Mode;
  using tilora::cli::WriteOut;
  const tilora::cli::Options o = tilora::cli::ParseArguments(argc, argv);
  tilora::cli::RunSettings settings;
  settings.memorylimit = o.memorylimit;
  settings.progress = o.progress;
  // With --optimal: the node budget, and the memory budget for the databases.
  settings.optimal = o.optimal;
  settings.maxnodes = o.maxnodes;
  settings.databasememory = o.memorylimit;
  // A single case takes every core; a batch's cases spread over --jobs, one thread each, so
  // that their figures are the same however many run at once.
  settings.threads = o.threads >= 0 ? o.threads : o.mode == Mode::kBatch ? 1 : 0;
  // The weighted search's node budget, and --csv rows.
  settings.maxexpansions = o.maxexpansions;
  settings.csv = o.csv;
  settings.optimaltoo = o.optimaltoo;
  settings.trace = o.trace;
  switch (o.mode) {
    case Mode::kHelp:
      WriteOut(kHelp);
      return 0;
    case Mode::kVersion:
      WriteOut(std::string("tilora-solve ") + TILORA_VERSION + "\n");
      return 0;
    case Mode::kBatch:
      if (o.optimal || o.optimaltoo) tilora::cli::CatchInterrupt();
      return tilora::cli::RunBatch(o.batch, settings, o.jobs);
    case Mode::kRandomLayout:
      return tilora::cli::PrintRandomLayouts(o);
    case Mode::kBuildDatabases: {
      tilora::cli::CatchInterrupt();
      tilora::cli::BuildRequest request;
      request.havesize = o.havesize;
      request.havegoal = o.havegoal;
      request.board = o.single;
      request.memorylimit = o.memorylimit;
      request.progress = o.progress;
      request.strong = o.strong;
      return tilora::cli::BuildDatabases(request);
    }
    case Mode::kSolve:
      break;
  }
  if (o.optimal) tilora::cli::CatchInterrupt();
  tilora::cli::Result r;
  std::string error;
  try {
    r = o.optimal ? tilora::cli::RunOptimal(o.single, settings) : tilora::cli::Run(o.single, settings);
  } catch (const tilora::cli::EStopped&) {
    return tilora::cli::kInterruptedCode;  // Ctrl-C: nothing is printed
  } catch (const std::bad_alloc&) {
    error = "ran out of memory solving " + tilora::cli::CaseName(o.single);
  } catch (const std::exception& e) {
    error = tilora::cli::OneLine(e.what());
  }
  if (!error.empty()) {
    // With --json the outcome is still one object on stdout.
    if (o.json || o.trace) WriteOut("{\"error\":" + tilora::cli::JsonText(error) + "}\n");
    std::fprintf(stderr, "tilora-solve: %s\n", error.c_str());
    return 2;
  }
  if (o.json || o.trace) {
    WriteOut(r.json + "\n");
  } else if (r.reason != "parity" && r.reason != "budget") {
    std::string text;
    for (const std::string& l : r.statslines) text += l + "\n";
    WriteOut(text + "Path: " + r.path + "\n");
  }
  return tilora::cli::ExitCode(r);
}

}  // namespace

int main(int argc, char** argv) {
  tilora::cli::ConsolePlatform platform;
  tilora::SetPlatform(&platform);
  int code;
  try {
    code = Main(argc, argv);
    if (tilora::cli::Interrupted()) code = tilora::cli::kInterruptedCode;  // whatever was done is whole
    // Whatever is still buffered must reach its file too, or the run failed.
    tilora::cli::FinishOut();
    if (std::fclose(stdout) != 0) throw tilora::cli::EWriteFailed(std::string("cannot write the output: ") + std::strerror(errno));
  } catch (const BadInput& e) {
    std::fprintf(stderr, "tilora-solve: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tilora-solve: ran out of memory\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilora-solve: %s\n", tilora::cli::OneLine(e.what()).c_str());
    return 2;
  }
  return code;
}
