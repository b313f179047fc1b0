// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve --optimal and --build-databases run as a program: JSON keys, exit codes, batches,
// the cache folder and Ctrl-C. Every run gets a private XDG_CACHE_HOME.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ExecSolve.h"
#include "TestFolders.h"
#include "core/CraftedTable.h"
#include "optimal/Partition.h"
#include "optimal/Puzzle.h"

namespace {

namespace fs = std::filesystem;

// What a run of tilora-solve leaves for a test to check. The code stays -1 when the pipes could
// not be made or when a signal ended the run, so no expected exit code in these tests can match
// such a run by accident.
struct Ran {
  int code = -1;
  std::string out, err;
};

// The conditions of one run, read by Solve. With inherit set, cache is ignored. The two interrupt
// switches watch different streams but share a single SIGINT, so setting both sends it at
// whichever line comes first.
struct How {
  std::string cache;              // XDG_CACHE_HOME of the run; "": neither it nor HOME is set
  bool inherit = false;           // the run keeps this program's environment, cache folder and all
  bool interruptafterline = false;  // send SIGINT once the first line is out on stdout
  bool interruptafterprogress = false;  // ... or on stderr (with --progress: once it works)
  int limitseconds = 300;           // then the run is killed (and its code is -1)
};

// Runs tilora-solve with the arguments, reading its output as it comes.
Ran Solve(const std::vector<std::string>& args, const How& how) {
  Ran r;
  int out[2], err[2];
  // Each stream has its own pipe, so that tests can tell stdout from stderr. A failure here
  // returns the untouched result with code -1.
  if (pipe(out) != 0 || pipe(err) != 0) return r;
  const pid_t child = fork();
  if (child == 0) {
    // This runs in the child after the fork, so the changes end with that run and the test
    // program's own environment stays as it was for later tests.
    if (!how.inherit && how.cache.empty()) {
      unsetenv("XDG_CACHE_HOME");
      unsetenv("HOME");
    } else if (!how.inherit) {
      setenv("XDG_CACHE_HOME", how.cache.c_str(), 1);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    close(out[1]);
    close(err[1]);
    tilora::test::ExecSolve(args);
  }
  // The parent has to give up its copies of the write ends. While one stays open, read never
  // reports the end of the stream and the loop below would go on after the child has gone.
  close(out[1]);
  close(err[1]);
  const auto t0 = std::chrono::steady_clock::now();
  bool interrupted = false, killed = false;
  // Both pipes are read in turn as data comes. Reading one to its end first could block for good,
  // with the child stuck writing to the other pipe once that is full.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    // The wait ends after 10 ms even when the child is silent, so the time limit below is still
    // checked.
    poll(fds, 2, 10);
    for (int i = 0; i < 2; ++i) {
      // A finished stream has fd -1, which poll skips. POLLHUP counts as readable because a closed
      // pipe may report it without POLLIN, and only the read that then returns 0 closes our end
      // and lowers the count of open streams.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // The condition looks at all the text gathered so far, so it stays true once a newline has
    // come; the flag keeps the signal to one. The child is not reaped until after the loop, so its
    // pid cannot have passed to another process here.
    const bool due = (how.interruptafterline && r.out.find('\n') != std::string::npos) ||
                     (how.interruptafterprogress && r.err.find('\n') != std::string::npos);
    if (due && !interrupted) {
      kill(child, SIGINT);
      interrupted = true;
    }
    if (ms > how.limitseconds * 1000LL && !killed) {  // a run that never ends fails instead of hanging
      kill(child, SIGKILL);
      killed = true;
    }
  }
  int status = 0;
  // Reaping comes after both streams have ended, so the output is complete by now. A death by
  // signal gives -1, which means that a test expecting 130 after SIGINT demands that the program
  // caught the signal and exited by itself.
  waitpid(child, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A fresh cache folder for one test, inside the test's temporary folder.
std::string Cache(const std::string& name) {
  // The folder is removed but not made, so the program has to create it. The process id keeps test
  // programs running side by side apart. Calling this again with the same name wipes what the
  // earlier run stored, so a test that wants a second run to find the first one's files must keep
  // the returned path.
  const std::string dir = testing::TempDir() + "tilora-cli-cache-" + std::to_string(getpid()) + "-" + name;
  fs::remove_all(dir);
  return dir;
}

// The short form for runs without interrupts, with the default time limit. An empty cache is not a
// default folder: it runs the program with neither XDG_CACHE_HOME nor HOME.
Ran Solve(const std::vector<std::string>& args, const std::string& cache) {
  How how;
  how.cache = cache;
  return Solve(args, how);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The keys of a one-line JSON object, in order.
std::vector<std::string> Keys(const std::string& json) {
  // A key is taken to be the last string closed before a colon outside quotes. In {"a":"b","c":1}
  // the colon after "a" stores a, the value b is collected but overwritten when the next string
  // opens, and then c is stored. Colons inside strings do not count.
  std::vector<std::string> keys;
  bool instring = false;
  std::string current;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (instring) {
      // The backslash and the character after it are both skipped, so an escaped quote does not
      // end the string.
      if (c == '\\') ++i;
      else if (c == '"') instring = false;
      else current += c;
    } else if (c == '"') {
      instring = true;
      current.clear();
    } else if (c == ':') {
      keys.push_back(current);
    }
  }
  return keys;
}

// Compared as a whole vector, so the order of the keys is checked as well as their names. A batch
// line has the same keys with "case" in front.
const std::vector<std::string> kKeys = {"solved", "reason", "path", "solutionlength", "optimal", "nodes",
                                        "seconds", "peak_rss_bytes", "starttext", "targettext"};
const std::string kKorf1 = "(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)";
const std::string k3x3 = "(8,6,7,2,5,4,3,0,1)";  // 31 moves from the goal

// Each row's arguments follow --optimal --json, and all rows share one cache folder. The layout
// must stay the last argument of a row, because the check of starttext takes it from there.
TEST(CliOptimal, JsonKeysReasonsAndExitCodes) {
  const std::string cache = Cache("json");
  const struct {
    std::vector<std::string> args;
    int code;
    const char* has;
    const char* err;
  } rows[] = {
      {{"--size", "3X3", k3x3}, 0, "\"solved\":true,\"reason\":\"solved\"", ""},
      {{"--size", "3X3", k3x3}, 0, "\"solutionlength\":31,\"optimal\":true", ""},
      {{"--size", "3X3", "(1,2,3,4,5,6,8,7,0)"}, 1, "\"solved\":false,\"reason\":\"parity\"", "Parities differ, no soluton possible\n"},
      {{"--size", "3X3", "--goal", "spiral", "(1,2,3,8,0,4,7,6,5)"}, 0, "\"reason\":\"already-solved\",\"path\":\"\",\"solutionlength\":0,\"optimal\":true",
       "Board already solved, no action taken\n"},
      {{"--size", "2X2", "--goal", "spiral", "(3,1,0,2)"}, 0, "\"targettext\":\"(1,2,0,3)\"", ""},
      {{"--max-nodes", "1000", "--max-memory", "1", kKorf1}, 2, "\"solved\":false,\"reason\":\"budget\",\"path\":\"\",\"solutionlength\":0,\"optimal\":false,\"nodes\":1000,",
       "tilora-solve: the node budget ran out after 1,000 nodes; no solution has fewer than "},
      {{"--size", "4x3", "(1,2,3,4,5,6,7,8,9,10,0,11)"}, 0, "\"path\":\"R\",", ""},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--optimal", "--json"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Ran r = Solve(args, cache);
    EXPECT_EQ(r.code, row.code) << row.has << "\n" << r.err;
    // Asserted first, since Keys expects a single object and would run the keys of several lines
    // together.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(Keys(r.out), kKeys) << r.out;
    EXPECT_NE(r.out.find(row.has), std::string::npos) << r.out;
    // A comparison of the beginning only, which lets the budget row leave out the bound that ends
    // its message. An empty string matches whatever was written, so those rows do not claim that
    // stderr is empty.
    EXPECT_EQ(r.err.rfind(row.err, 0), 0u) << r.err;
    EXPECT_NE(r.out.find("\"starttext\":\"" + row.args.back() + "\""), std::string::npos) << r.out;
  }
  // Left by the row that wrote its size as 4x3: the size is accepted in lower case, and the file
  // has the name that later runs look for.
  EXPECT_TRUE(fs::exists(cache + "/tilora/4x3-standard-6-5.tpdb"));
}

TEST(CliOptimal, TextOutputIsTheSummaryAndThePath) {
  const Ran r = Solve({"--optimal", "--size", "3X3", k3x3}, Cache("text"));
  EXPECT_EQ(r.code, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0].rfind("Optimal: 31 moves, 0 nodes, ", 0), 0u) << lines[0];  // the exact table searches nothing
  // The path has one letter per move, so its line is the label plus 31 characters.
  EXPECT_EQ(lines[1].size(), std::string("Path: ").size() + 31) << lines[1];
  // Without --json a search that runs out of nodes prints nothing on stdout; the exit code 2 tells
  // the caller.
  const Ran budget = Solve({"--optimal", "--max-nodes", "10", "--max-memory", "1", kKorf1}, Cache("text"));
  EXPECT_EQ(budget.code, 2);
  EXPECT_EQ(budget.out, "");
  const Ran help = Solve({"--help"}, Cache("text"));
  for (const char* word : {"--optimal", "--max-nodes", "--build-databases", "\"budget\"", "130", "XDG_CACHE_HOME"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// Without --size the layout's count of numbers gives the board, as it does for the weighted
// search: the same solution as with that --size.
TEST(CliOptimal, WithoutSizeTheLayoutsCountGivesTheSize) {
  const std::string cache = Cache("nosize");
  const struct {
    const char* size;
    const char* layout;
    const char* moves;
  } rows[] = {
      {"3X3", "(7,3,2,5,1,0,4,8,6)", "Optimal: 17 moves, "},
      {"4X2", "(1,2,3,4,5,6,0,7)", "Optimal: 1 move, "},
      {"2X2", "(1,2,0,3)", "Optimal: 1 move, "},
  };
  for (const auto& r : rows) {
    const Ran taken = Solve({"--optimal", r.layout}, cache);
    const Ran given = Solve({"--optimal", "--size", r.size, r.layout}, cache);
    EXPECT_EQ(taken.code, 0) << r.layout << " " << taken.err;
    const auto lines = Lines(taken.out), want = Lines(given.out);
    ASSERT_EQ(lines.size(), 2u) << taken.out << taken.err;
    ASSERT_EQ(want.size(), 2u) << given.out;
    EXPECT_EQ(lines[0].rfind(r.moves, 0), 0u) << lines[0];
    // The time is the last field and differs between runs, so the text is cut at the last ", ".
    // What stays, the number of moves and the number of nodes, must be equal, which shows that
    // both runs made the same search.
    EXPECT_EQ(lines[0].substr(0, lines[0].rfind(", ")), want[0].substr(0, want[0].rfind(", ")));  // all but the time
    EXPECT_EQ(lines[1], want[1]);
    const Ran json = Solve({"--optimal", "--json", r.layout}, cache);
    EXPECT_EQ(json.code, 0) << json.err;
    EXPECT_NE(json.out.find(std::string("\"starttext\":\"") + r.layout + "\""), std::string::npos) << json.out;
  }
}

// The order of the lines matters here: building comes first, its 100% line appears exactly once,
// and the search's node count comes last. The cache is fresh, for with a stored database there
// would be no building to report. Stdout must still hold just the one JSON line.
TEST(CliOptimal, ProgressLinesGoToStderr) {
  const Ran r = Solve({"--optimal", "--progress", "--json", "--size", "4X3", "(5,1,2,3,9,6,7,4,10,11,0,8)"}, Cache("progress"));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 3u) << r.err;
  EXPECT_EQ(lines.front().rfind("progress: building the 4X3 standard 6-5 pattern database, ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "progress: building the 4X3 standard 6-5 pattern database, 100%"), 1);
  EXPECT_EQ(lines.back().rfind("progress: nodes ", 0), 0u) << r.err;
}

// A refused command line exits with 2, says why on stderr and leaves stdout empty, so a script
// reading the output gets no half result. The messages are looked for as parts of stderr, which
// lets several rows give just the telling words.
TEST(CliOptimal, BadInputsNameTheProblem) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } rows[] = {
      {{"--optimal", "--weight", "5", kKorf1}, "--weight and --heuristics are for the weighted search, not --optimal"},
      {{"--optimal", "--heuristics", "linear", kKorf1}, "--weight and --heuristics are for the weighted search"},
      {{"--max-nodes", "100", kKorf1}, "--max-nodes is for --optimal"},
      {{"--optimal", "--max-nodes", "0", kKorf1}, "bad node budget '0'"},
      {{"--optimal", "--max-nodes", "-5", kKorf1}, "bad node budget '-5'"},
      {{"--optimal", "--max-nodes", "1e9", kKorf1}, "bad node budget '1e9'"},
      {{"--optimal", "--max-nodes", "1", "--max-nodes", "2", kKorf1}, "option --max-nodes given more than once"},
      {{"--optimal"}, "no LAYOUT given"},
      {{"--optimal", "--size", "3X3", "(1,2,3)"}, "3 numbers"},
      {{"--build-databases", kKorf1}, "--build-databases takes only --size, --goal, --max-memory and --progress"},
      {{"--build-databases", "--optimal"}, "--build-databases takes only"},
      {{"--build-databases", "--size", "6X11"}, "unknown size '6X11'"},
      {{"--threads", "2", kKorf1}, "--threads is for --optimal"},
      {{"--optimal", "--threads", "-1", kKorf1}, "bad number of threads '-1' (0 for one per core, or 1 to 256)"},
      {{"--optimal", "--threads", "257", kKorf1}, "bad number of threads '257'"},
      {{"--optimal", "--threads", "two", kKorf1}, "bad number of threads 'two'"},
      {{"--optimal", "--threads", "1", "--threads", "2", kKorf1}, "option --threads given more than once"},
      {{"--optimal", "--strong", kKorf1}, "--strong is for --build-databases"},
      {{"--build-databases", "--threads", "2"}, "--build-databases takes only"},
      {{"--build-databases", "--strong", "--max-memory", "300"}, "no --max-memory with it"},
      {{"--build-databases", "--strong", "--size", "3X3"}, "no strong database for 3X3: 4X3, 4X4 and 5X5 have one"},
      {{"--build-databases", "--csv"}, "--build-databases takes only"},
      {{"--random-layout", "--threads", "2"}, "--random-layout takes only"},
      {{"--random-layout", "--strong"}, "--random-layout takes only"},
  };
  for (const auto& row : rows) {
    const Ran r = Solve(row.args, Cache("bad"));
    EXPECT_EQ(r.code, 2) << row.says;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << "wanted '" << row.says << "' in: " << r.err;
    EXPECT_EQ(r.out, "") << row.says;
  }
}

// The output must not depend on --jobs: with three jobs the lines, and the messages on stderr too,
// come in the order of the file. One refused case makes the exit code 1 although the others are
// solved.
TEST(CliOptimal, BatchRunsEveryLineOptimallyInTheFilesOrder) {
  const std::string file = testing::TempDir() + "tilora_optimal_batch_" + std::to_string(getpid()) + ".tsv";
  {
    // The inner block closes the stream, so the text is on disk before the program opens the file.
    std::ofstream f(file);
    f << "3X3\tstandard\t5\tnone\t" << k3x3 << "\n";
    f << "3X3\tstandard\t5\tnone\t(1,2,3,4,5,6,8,7,0)\n";
    // A comment gives no output line but still counts as a line of the file, so the cases are
    // numbered 1, 2, 4 and 5.
    f << "# a comment\n";
    // The weight and heuristics columns are accepted here, while the options --weight and
    // --heuristics are refused together with --optimal.
    f << "4X2\tzigzag\t1\tlinear\t(1,2,3,4,7,6,5,0)\n";
    f << "3X3\tspiral\t5\tnone\t(1,2,3,8,0,4,7,6,5)\n";
  }
  const std::string cache = Cache("batch");
  for (const char* jobs : {"1", "3"}) {
    const Ran r = Solve({"--optimal", "--batch", file, "--jobs", jobs}, cache);
    EXPECT_EQ(r.code, 1) << "a parity refusal";
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const char* starts[] = {"{\"case\":1,\"solved\":true,\"reason\":\"solved\"", "{\"case\":2,\"solved\":false,\"reason\":\"parity\"",
                            "{\"case\":4,\"solved\":true,\"reason\":\"solved\"", "{\"case\":5,\"solved\":true,\"reason\":\"already-solved\""};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
      std::vector<std::string> keys = {"case"};
      keys.insert(keys.end(), kKeys.begin(), kKeys.end());
      EXPECT_EQ(Keys(lines[i]), keys) << lines[i];
    }
    EXPECT_NE(lines[0].find("\"solutionlength\":31,"), std::string::npos);
    EXPECT_EQ(r.err, "Parities differ, no soluton possible\nBoard already solved, no action taken\n");
  }
  std::remove(file.c_str());
}

// The first run builds and saves, the second must load the same file, so both have to use one
// cache folder. The size fits two entries to a byte, with 12 cells and groups of 6 and 5 tiles:
// (12^6 + 12^5) / 2 = 1,617,408.
TEST(CliOptimal, BuildDatabasesReportsEachOne) {
  const std::string cache = Cache("build");
  const Ran first = Solve({"--build-databases", "--size", "4X3", "--goal", "spiral"}, cache);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out.rfind("4X3 spiral 6-5: 1,617,408 bytes, built in ", 0), 0u) << first.out;
  EXPECT_NE(first.out.find(" s, saved as " + cache + "/tilora/4x3-spiral-6-5.tpdb\n"), std::string::npos) << first.out;
  const Ran again = Solve({"--build-databases", "--size", "4X3", "--goal", "spiral"}, cache);
  EXPECT_EQ(again.out.rfind("4X3 spiral 6-5: 1,617,408 bytes, loaded from " + cache + "/tilora/4x3-spiral-6-5.tpdb in ", 0), 0u)
      << again.out;
  // Without --goal there is one line per goal, spiral last. The 3X3 table has 9! = 362,880 bytes
  // and is reported as made in memory, with no file named.
  const Ran small = Solve({"--build-databases", "--size", "3X3"}, cache);
  const auto lines = Lines(small.out);
  ASSERT_EQ(lines.size(), 3u) << small.out;
  EXPECT_EQ(lines[2].rfind("3X3 spiral exact: 362,880 bytes, made in memory in ", 0), 0u) << lines[2];
  const Ran twoRows = Solve({"--build-databases", "--size", "4X2"}, cache);
  EXPECT_EQ(Lines(twoRows.out).size(), 2u) << "a spiral on two rows is the zigzag: " << twoRows.out;
}

// Boards beyond the window's six take their databases from the goal: built and reported as the
// others, and an optimal solution of a board a few moves from its goal.
TEST(CliOptimal, BoardsBeyondTheSixSizes) {
  const std::string cache = Cache("sizes");
  // The board is 12 cells again, split 6-5, hence the same number of bytes as for 4X3.
  const Ran built = Solve({"--build-databases", "--size", "2X6", "--goal", "zigzag"}, cache);
  EXPECT_EQ(built.code, 0) << built.err;
  EXPECT_EQ(built.out.rfind("2X6 zigzag 6-5: 1,617,408 bytes, built in ", 0), 0u) << built.out;
  EXPECT_EQ(Lines(built.out).size(), 1u) << built.out;
  const Ran spiral = Solve({"--build-databases", "--size", "6X2"}, cache);
  EXPECT_EQ(Lines(spiral.out).size(), 2u) << "a spiral on two rows is the zigzag: " << spiral.out;
  // 3X4 standard: four tiles each one step from their goal cells, moved back in the one order
  // that takes four moves.
  const Ran solved = Solve({"--optimal", "--json", "--size", "3X4", "(1,2,3,0,4,6,7,5,9,10,8,11)"}, cache);
  EXPECT_EQ(solved.code, 0) << solved.err;
  // The letters move the empty cell. It starts at the left of the second row: R brings 4 home, D
  // brings 5, D brings 8, and the last R brings 11 and leaves the empty cell in the corner.
  EXPECT_NE(solved.out.find("\"path\":\"RDDR\",\"solutionlength\":4,\"optimal\":true"), std::string::npos) << solved.out;
}

// The one test here that keeps the environment of the test program. It expects "saved as", not
// "loaded from", so the 4X3 spiral database must not be in that private folder yet; another
// inheriting run that builds it earlier would make this fail.
TEST(CliOptimal, ARunThatKeepsTheTestsEnvironmentUsesTheTestsPrivateCache) {
  How how;
  how.inherit = true;
  const Ran r = Solve({"--build-databases", "--size", "4X3", "--goal", "spiral"}, how);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string mine = std::string(tilora::test::PrivateRoot()) + "/cache/tilora/4x3-spiral-6-5.tpdb";
  EXPECT_NE(r.out.find("saved as " + mine + "\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(mine));
}

// Building for the cache has failed if even one database could not be saved, so the exit code is 2
// although each of the three still gets its line on stdout. In a row, saved counts the databases
// that reached the disk and notes the lines on stderr.
TEST(CliOptimal, BuildDatabasesFailsWhenADatabaseCannotBeSaved) {
  const std::string root = Cache("unsaved");
  fs::create_directories(root);
  std::ofstream(root + "/file") << "x";  // a folder below a plain file: nobody can make it, root included
  const std::string blocked = Cache("unsaved-one");
  fs::create_directories(blocked + "/tilora/4x3-zigzag-6-5.tpdb");  // a folder where one file would go
  const struct {
    std::string cache;
    int saved, notes;
    const char* says;
  } rows[] = {
      {root + "/file", 0, 3, "); it is kept in memory for this run"},
      {blocked, 2, 2, "); it is kept in memory for this run"},
      {"", 0, 3, "no cache folder (neither XDG_CACHE_HOME nor HOME is set)"},
      {Cache("unsaved-none"), 3, 0, ""},
  };
  for (const auto& row : rows) {
    const Ran r = Solve({"--build-databases", "--size", "4X3"}, row.cache);
    // The code is 0 for three saved files and 2 for fewer, even for two out of three.
    EXPECT_EQ(r.code, row.saved == 3 ? 0 : 2) << row.cache << "\n" << r.out << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(", saved as ") != std::string::npos; }),
              row.saved) << r.out;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" s, kept in memory only"); }),
              3 - row.saved) << r.out;
    const auto notes = Lines(r.err);
    EXPECT_EQ(static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                             [&](const std::string& l) { return l.find(row.says) != std::string::npos; })),
              row.saved == 3 ? 0 : 3 - row.saved) << r.err;
    EXPECT_EQ(static_cast<int>(notes.size()), row.notes) << r.err;
  }
}

TEST(CliOptimal, TwoProgramsBuildingAtOnceBothEndWithAWholeFile) {
  const std::string cache = Cache("race");
  const std::string tsv = testing::TempDir() + "tilora_optimal_race_" + std::to_string(getpid()) + ".tsv";
  {
    std::ofstream f(tsv);
    f << "4X3\tzigzag\t5\tnone\t(1,2,3,4,8,7,6,5,9,10,0,11)\n";
  }
  // One builds through --build-databases while the other solves and so builds the same one.
  pid_t other = fork();
  if (other == 0) {
    // A failed expectation in this process would not reach the parent's results, so the verdict
    // travels as the exit status. _exit leaves without running the test program's own clean-up and
    // reports a second time.
    const Ran r = Solve({"--optimal", "--batch", tsv}, cache);
    _exit(r.code == 0 && r.out.find("\"path\":\"R\"") != std::string::npos ? 0 : 1);
  }
  const Ran r = Solve({"--build-databases", "--size", "4X3", "--goal", "zigzag"}, cache);
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A third run shows what the race left: it must load the file without a word on stderr, which a
  // damaged file would not allow.
  const Ran after = Solve({"--build-databases", "--size", "4X3", "--goal", "zigzag"}, cache);
  EXPECT_NE(after.out.find("loaded from"), std::string::npos) << after.out << after.err;
  EXPECT_EQ(after.err, "");
  // A temporary file left behind by either program would raise the count to 3.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache + "/tilora"), fs::directory_iterator()), 2) << "the file and the key";
  std::remove(tsv.c_str());
}

// Solving needs the database but not the file, so the exit code is 0 here, whereas
// --build-databases ends with 2 in the same situation. Exactly one line on stderr tells the user
// that the next run will have to build again.
TEST(CliOptimal, AnUnwritableCacheStillSolvesWithOneLineSayingSo) {
  const std::string cache = Cache("unwritable");
  fs::create_directories(cache);
  std::ofstream(cache + "/file") << "x";
  const Ran r = Solve({"--optimal", "--json", "--size", "4X3", "(1,2,3,4,5,6,7,8,9,10,0,11)"}, cache + "/file");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"solved\":true"), std::string::npos);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("it is kept in memory for this run\n"), std::string::npos) << r.err;
}

// Opening a FIFO for reading normally waits for a writer, and here none comes. The program has to
// notice what the path is and build the database instead; if it waits, the limit of 60 seconds
// kills it and the code becomes -1.
TEST(CliOptimal, AFifoALinkToOneOrAFolderInTheCacheNeitherHangsNorStops) {
  const std::string root = Cache("special");
  fs::create_directories(root);
  const std::string fifo = root + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    // Puts the obstacle where the database belongs. All three lambdas capture nothing, so they fit
    // a plain function pointer; the second argument is used just by the one that makes the link.
    void (*make)(const std::string& file, const std::string& fifo);
    const char* also;  // a second line on stderr, or ""
  } cases[] = {
      {"a FIFO", [](const std::string& file, const std::string&) { mkfifo(file.c_str(), 0600); }, ""},
      {"a link to a FIFO", [](const std::string& file, const std::string& f) { fs::create_symlink(f, file); }, ""},
      {"a folder", [](const std::string& file, const std::string&) { fs::create_directories(file); },
       "it is kept in memory for this run"},
  };
  for (const auto& c : cases) {
    How how;
    // The difference of the pointers is the index of the case, which gives each case its own cache
    // folder.
    how.cache = Cache(std::string("special-") + std::to_string(&c - cases));
    how.limitseconds = 60;
    const std::string file = how.cache + "/tilora/4x3-standard-6-5.tpdb";
    fs::create_directories(how.cache + "/tilora");
    c.make(file, fifo);
    const Ran r = Solve({"--optimal", "--json", "--size", "4X3", "(1,2,3,4,5,6,7,8,9,10,0,11)"}, how);
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
    EXPECT_NE(r.out.find("\"path\":\"R\",\"solutionlength\":1,\"optimal\":true"), std::string::npos) << r.out;
    const auto lines = Lines(r.err);
    ASSERT_EQ(lines.size(), *c.also ? 2u : 1u) << c.what << ": " << r.err;
    EXPECT_EQ(lines[0], "tilora: " + file + " was not used (not a regular file); building the 4X3 standard 6-5 pattern database again");
    if (*c.also) {
      EXPECT_NE(lines[1].find(c.also), std::string::npos) << lines[1];
    }
    // symlink_status does not follow links, so a link still in place would not pass for a regular
    // file. The FIFO and the link must have been replaced by a saved database, while the folder
    // stays, which is why that case has the second message.
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(file)), !*c.also) << c.what;
  }
  // The link itself was replaced; the FIFO it pointed to is still there.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

std::string Slurp(const std::string& path) {
  // A file that cannot be opened gives an empty string rather than an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CliOptimal, ATableChangedInTheCacheIsRebuiltNotBelieved) {
  namespace opt = tilora::optimal;
  const std::string cache = Cache("crafted");
  const std::string board = "(5,1,2,3,9,6,7,4,10,11,0,8)";
  // Its length as the one-tile tables (no file) find it.
  const Ran plain = Solve({"--optimal", "--json", "--size", "4X3", "--max-memory", "1", board}, cache);
  const auto at = plain.out.find("\"solutionlength\":");
  ASSERT_NE(at, std::string::npos) << plain.out;
  // The 17 is the length of "solutionlength": with its quotes and colon; stoi stops at the comma
  // after the number.
  const int moves = std::stoi(plain.out.substr(at + 17));
  ASSERT_EQ(Solve({"--build-databases", "--size", "4X3", "--goal", "standard"}, cache).code, 0);
  const std::string file = cache + "/tilora/4x3-standard-6-5.tpdb";
  const opt::Puzzle& p = opt::PuzzleFor(4, 3, 0);
  const opt::PatternDatabase shape(p, opt::PartitionNamed(p, "6-5"));
  // Every entry raised to 15 but those of the goal, both checksums made to match. Believed, it
  // gave "no solution has fewer than 69 moves" for this board of 9, and a 33-move solution
  // called optimal.
  const std::string crafted = tilora::test::Crafted(Slurp(file), shape, [&](int g, std::uint8_t* t, std::size_t bytes) {
    // Two entries share a byte, so 0xff sets both to 15.
    std::memset(t, 0xff, bytes);
    std::size_t goal = 0;
    // The index of an entry is the sum, over the tiles of the group, of the tile's place value
    // times the cell it stands on. With the goal's cells this gives the entry of the solved board,
    // which has to stay 0.
    for (const std::uint8_t tile : shape.partition().groups[static_cast<std::size_t>(g)])
      goal += static_cast<std::size_t>(shape.PlaceOf(tile)) * p.goalcell[tile];
    // Index >> 1 picks the byte; an odd index is its high half, an even one its low half. For
    // index 7 that is byte 3 with the mask 0x0f, which clears the high half and keeps the entry of
    // index 6.
    t[goal >> 1] = static_cast<std::uint8_t>(t[goal >> 1] & ((goal & 1) ? 0x0f : 0xf0));
  });
  const std::string rejected = "tilora: " + file +
                               " was not used (its seal does not match the folder's key: changed since it was saved, or not "
                               "saved by this program); building the 4X3 standard 6-5 pattern database again\n";
  for (const bool budget : {true, false}) {
    // Written anew in each pass, because the run before has already replaced the changed file with
    // a rebuilt one.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << crafted;
    std::vector<std::string> args = {"--optimal", "--json", "--size", "4X3", board};
    if (budget) args.insert(args.begin() + 1, {"--max-nodes", "1"});
    const Ran r = Solve(args, cache);
    EXPECT_EQ(r.err.rfind(rejected, 0), 0u) << r.err;
    if (budget) {
      const auto says = r.err.find("no solution has fewer than ");
      ASSERT_NE(says, std::string::npos) << r.err;
      // The bound given when the budget ends must not exceed the true length found without a file;
      // 27 is the length of the words before the number.
      EXPECT_LE(std::stoi(r.err.substr(says + 27)), moves) << r.err;
    } else {
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_NE(r.out.find("\"solutionlength\":" + std::to_string(moves) + ",\"optimal\":true,"), std::string::npos) << r.out;
      // Compared whole, so the rejection is the one thing said: the rebuilt database was saved
      // without a complaint.
      EXPECT_EQ(r.err, rejected);
    }
  }
  const Ran after = Solve({"--build-databases", "--size", "4X3", "--goal", "standard"}, cache);
  EXPECT_EQ(after.out.rfind("4X3 standard 6-5: 1,617,408 bytes, loaded from " + file + " in ", 0), 0u) << after.out;
}

// Only progress lines on stderr.
bool OnlyProgress(const std::string& err) {
  // Empty text passes too; the callers know that a line came, because their interrupt waits for
  // one.
  for (const std::string& l : Lines(err))
    if (l.rfind("progress: ", 0) != 0) return false;
  return true;
}

TEST(CliOptimal, CtrlCStopsASearchABuildAndABatch) {
  // A search: Korf's first instance on the Manhattan distance alone takes many seconds.
  How search;
  search.cache = Cache("int-search");
  // This needs --progress among the arguments: without it no line may come on stderr and the
  // signal would not be sent.
  search.interruptafterprogress = true;
  const Ran s = Solve({"--optimal", "--json", "--progress", "--max-memory", "1", kKorf1}, search);
  // 130 is the shell's convention for an end by Ctrl-C, 128 plus 2 for SIGINT.
  EXPECT_EQ(s.code, 130);
  EXPECT_EQ(s.out, "");
  EXPECT_TRUE(OnlyProgress(s.err)) << s.err;

  // A database build: nothing is left in the cache folder.
  How build;
  build.cache = Cache("int-build");
  build.interruptafterprogress = true;
  const Ran b = Solve({"--optimal", "--progress", kKorf1}, build);
  EXPECT_EQ(b.code, 130);
  EXPECT_EQ(b.out, "");
  EXPECT_TRUE(OnlyProgress(b.err)) << b.err;
  // The folder may not have been made yet when the signal came; if it was, neither a partial file
  // nor anything else may remain in it.
  EXPECT_TRUE(!fs::exists(build.cache + "/tilora") || fs::is_empty(build.cache + "/tilora"));

  // A batch: the lines of the cases done are whole, nothing follows them.
  const std::string tsv = testing::TempDir() + "tilora_optimal_int_" + std::to_string(getpid()) + ".tsv";
  {
    std::ofstream f(tsv);
    f << "3X3\tstandard\t5\tnone\t" << k3x3 << "\n";
    // The long case stands in the middle: the signal goes out after the line of case 1 and should
    // find the program still searching here, so the quick case 3 shows that no further case is
    // run.
    f << "4X4\tstandard\t5\tnone\t" << kKorf1 << "\n";
    f << "3X3\tstandard\t5\tnone\t" << k3x3 << "\n";
  }
  How after;
  after.cache = Cache("int-batch");
  after.interruptafterline = true;
  const Ran batch = Solve({"--optimal", "--batch", tsv, "--max-memory", "1"}, after);
  EXPECT_EQ(batch.code, 130);
  const auto lines = Lines(batch.out);
  ASSERT_EQ(lines.size(), 1u) << batch.out;
  EXPECT_EQ(lines[0].rfind("{\"case\":1,\"solved\":true", 0), 0u);
  EXPECT_EQ(batch.out.back(), '\n');
  std::remove(tsv.c_str());
}

// Any number of threads: the path of one thread; --threads 1 is the search as it always was.
TEST(CliOptimal, ThreadsGiveOneThreadsPath) {
  const std::string cache = Cache("threads");
  const std::string board = "(2,6,3,4,1,0,7,8,5,10,11,12,9,13,14,15)";
  std::string path;
  for (const char* threads : {"1", "3", "0"}) {
    const Ran r = Solve({"--optimal", "--json", "--threads", threads, "--max-memory", "1", board}, cache);
    EXPECT_EQ(r.code, 0) << r.err;
    const auto at = r.out.find("\"path\":\"");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The piece runs from the key to the comma after the path, quotes included, so it is not empty
    // even for an empty path. The first pass, with one thread, therefore sets the path that the
    // others must match; 0 asks for one thread per core.
    const std::string p = r.out.substr(at, r.out.find(',', at) - at);
    if (path.empty()) path = p;
    EXPECT_EQ(p, path) << threads << " threads";
  }
}

// 4X3's strong database: built only by --build-databases --strong (every goal's without --goal),
// then loaded; --optimal uses it from then on, with the same length.
TEST(CliOptimalHeavy, BuildDatabasesStrongBuildsThemAndTheSearchUsesThem) {
  const std::string cache = Cache("strong");
  const std::string board = "(5,1,2,3,9,6,7,4,10,11,0,8)";
  const Ran plain = Solve({"--optimal", "--json", "--size", "4X3", board}, cache);
  // The ordinary solve must not have built the strong database on its own. Its answer, found
  // without that file, is what the later search is compared with.
  EXPECT_FALSE(fs::exists(cache + "/tilora/4x3-standard-8-3.tpdb"));
  const Ran first = Solve({"--build-databases", "--strong", "--size", "4X3", "--goal", "standard"}, cache);
  EXPECT_EQ(first.code, 0) << first.err;
  // The size agrees with two entries to a byte and one entry for each way to place a group's tiles
  // on 12 cells: 19,958,400 for eight tiles and 1,320 for three, and half of their sum is
  // 9,979,860.
  EXPECT_EQ(first.out.rfind("4X3 standard 8-3: 9,979,860 bytes, built in ", 0), 0u) << first.out;
  EXPECT_NE(first.out.find(" s, saved as " + cache + "/tilora/4x3-standard-8-3.tpdb\n"), std::string::npos) << first.out;
  const Ran again = Solve({"--build-databases", "--strong", "--size", "4X3", "--goal", "standard"}, cache);
  EXPECT_EQ(again.out.rfind("4X3 standard 8-3: 9,979,860 bytes, loaded from " + cache + "/tilora/4x3-standard-8-3.tpdb in ", 0), 0u)
      << again.out;
  const Ran strong = Solve({"--optimal", "--json", "--size", "4X3", board}, cache);
  EXPECT_EQ(strong.code, 0) << strong.err;
  // Takes the key's 17 characters and five more, enough for the number and the start of what
  // follows it, which is the same in both outputs.
  const auto length = [](const std::string& out) { return out.substr(out.find("\"solutionlength\":"), 22); };
  EXPECT_EQ(length(strong.out), length(plain.out));
  // Without --goal, every goal's; 4X4's and 5X5's are left to the benchmark.
  const Ran all = Solve({"--build-databases", "--strong", "--size", "4X3"}, cache);
  const auto lines = Lines(all.out);
  ASSERT_EQ(lines.size(), 3u) << all.out;
  // The standard database is there from the runs above and is loaded, while the spiral one has to
  // be built: each goal is looked up by itself.
  EXPECT_EQ(lines[0].rfind("4X3 standard 8-3: 9,979,860 bytes, loaded from ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind("4X3 spiral 8-3: 9,979,860 bytes, built in ", 0), 0u) << lines[2];
}

// Runs with the default memory on a fresh cache, so the time includes building the 4X4 database
// before the search. Both the length and the claim that it is optimal are checked.
TEST(CliOptimalHeavy, KorfsFirstInstanceInFiftySevenMoves) {
  const Ran r = Solve({"--optimal", "--json", kKorf1}, Cache("korf"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"solutionlength\":57,\"optimal\":true,"), std::string::npos) << r.out;
}

}  // namespace
