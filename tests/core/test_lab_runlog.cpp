// SPDX-License-Identifier: GPL-3.0-or-later
// The run log and its file: a round trip, damaged files and lines, the bound, and files that
// cannot be trusted or set aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/RunLog.h"
#include "lab/TextFile.h"

namespace tilora::lab {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, in the test program's private temporary folder.
std::string Folder() {
  const std::string dir = testing::TempDir() + "runlog-" + testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

// Rows of every kind: both solvers, every outcome, every size, goal and heuristic set, a bound.
std::vector<RunRecord> Sample() {
  std::vector<RunRecord> rows;
  int k = 0;
  for (const TBoardSize& size : kBoardSizes)
    for (const Outcome o : kOutcomes) {
      RunRecord r;
      r.caseno = k % 3 == 0 ? 0 : k;
      r.c.ncols = size.cols;
      r.c.nrows = size.rows;
      r.c.targettype = k % 3;
      r.c.heuristics = static_cast<HeuristicSet>(k % 8);
      r.c.weight = k % 5 == 0 ? -2147483647 - 1 : k * 7;
      for (int t = 1; t < size.cols * size.rows; ++t) r.c.layout.push_back(static_cast<std::uint8_t>(t));
      r.c.layout.insert(r.c.layout.begin() + k % (size.cols * size.rows), 0);
      r.outcome = o;
      if (Found(o)) r.moves = k;
      if (k % 4 == 1) r.optimal = {OptimalLength::Kind::kExact, k / 2};
      if (k % 4 == 2) r.optimal = {OptimalLength::Kind::kBound, k};
      if (o != Outcome::kError) {
        r.loops = 1000003LL * k;
        r.maxactive = 17 * k;
        r.maxchecked = 19 * k;
        r.maxdepth = k;
        r.seconds = k * 0.125;
        r.peakrss = 4096ull * k * 1000003ull;
      }
      if (k % 7 == 3 && o != Outcome::kError) {
        r.solver = Solver::kOptimal;
        r.c.weight = 0;
        r.c.heuristics = 0;
        r.maxactive = r.maxchecked = r.maxdepth = 0;
      }
      rows.push_back(r);
      ++k;
    }
  return rows;
}

TEST(RunLogFile, RowsComeBackAsTheyWereNewestFirst) {
  const std::string dir = Folder(), path = dir + "/sub/runlog.tsv";  // the folder is made on saving
  RunLog log(path);
  EXPECT_EQ(log.Load(), "");  // no file yet: an empty log, nothing to say
  const std::vector<RunRecord> rows = Sample();
  for (const RunRecord& r : rows) log.Add(r);
  std::string why;
  ASSERT_TRUE(log.Save(why)) << why;
  EXPECT_EQ(Names(dir + "/sub"), std::vector<std::string>{"runlog.tsv"});  // no temporary file is left

  RunLog again(path);
  EXPECT_EQ(again.Load(), "");
  ASSERT_EQ(again.Rows().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(again.Rows()[i], rows[rows.size() - 1 - i]) << i;
  // A second save of what was read writes the same bytes.
  const std::string first = Slurp(path);
  ASSERT_TRUE(again.Save(why)) << why;
  EXPECT_EQ(Slurp(path), first);
  EXPECT_EQ(first.substr(0, 16), "tilora-runlog 1\n");
}

TEST(RunLogFile, DamagedLinesAreSetAsideAndTheGoodRowsKept) {
  const std::vector<RunRecord> rows = Sample();
  const std::string good = RunLogText({rows[0], rows[1], rows[2]});
  const std::string line1 = RunLogLine(rows[1]);
  std::string flipped = line1;
  flipped[flipped.find("\t") + 1] ^= 1;  // a digit of the size changed: the checksum tells
  struct Case {
    const char* what;
    std::string text;
    std::size_t kept;
  };
  const std::string head = std::string(kRunLogHeader) + "\n" + RunLogLine(rows[0]) + "\n";
  const std::string tail = RunLogLine(rows[2]) + "\n";
  const Case cases[] = {
      {"a character changed", head + flipped + "\n" + tail, 2},
      {"a field missing", head + line1.substr(line1.find('\t') + 1) + "\n" + tail, 2},
      {"a field more", head + "1\t" + line1 + "\n" + tail, 2},
      {"a checksum that is no number", head + line1.substr(0, line1.rfind('\t')) + "\tzzzzzzzz\n" + tail, 2},
      {"a blank line", head + "\n" + tail, 2},
      {"the last line cut short", head + tail + line1.substr(0, 20), 2},
      {"binary garbage", head + std::string("\0\xff\x01\t\t", 5) + "\n" + tail, 2},
      {"a line far too long", head + std::string(kRunLogLineBytes + 1, '7') + "\n" + tail, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = Folder(), path = dir + "/runlog.tsv";
    Put(path, c.text);
    RunLog log(path);
    const std::string note = log.Load();
    EXPECT_NE(note.find("damaged line"), std::string::npos) << note;
    EXPECT_NE(note.find(path + ".damaged"), std::string::npos) << note;
    ASSERT_EQ(log.Rows().size(), c.kept);
    EXPECT_EQ(log.Rows()[0], rows[0]);
    EXPECT_EQ(log.Rows()[1], rows[2]);
    // The damaged file is kept as it was, and the log is whole again at once.
    EXPECT_EQ(Slurp(path + ".damaged"), c.text);
    EXPECT_EQ(Slurp(path), RunLogText({rows[0], rows[2]}));
    EXPECT_EQ(RunLog(path).Load(), "");
  }
  // A line whose fields all look right but say what no row can: a solved run without moves, a
  // layout that is not a permutation, an error with figures, an optimal run with a weight.
  for (std::string line : {std::string("\t3X3\tstandard\t5\tnone\t(8,6,7,2,5,4,3,0,1)\tsolved\t\t\t1\t1\t1\t1\t0.000001\t1"),
                           std::string("\t3X3\tstandard\t5\tnone\t(8,6,7,2,5,4,3,0,0)\tparity\t\t\t0\t0\t0\t0\t0.000001\t1"),
                           std::string("\t3X3\tstandard\t5\tnone\t(8,6,7,2,5,4,3,0,1)\terror\t\t\t0\t0\t0\t0\t0.000001\t1"),
                           std::string("\t3X3\tstandard\t5\toptimal\t(8,6,7,2,5,4,3,0,1)\tparity\t\t\t0\t\t\t\t0.000001\t1"),
                           std::string("\t3X3\tstandard\t5\tnone\t(8,6,7,2,5,4,3,0,1)\tparity\t\t\t0\t0\t0\t0\t1e-6\t1"),
                           std::string("0\t3X3\tstandard\t5\tnone\t(8,6,7,2,5,4,3,0,1)\tparity\t\t\t0\t0\t0\t0\t0.000001\t1")}) {
    char sum[16];
    std::uint32_t h = 2166136261u;
    for (const char ch : line) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    std::snprintf(sum, sizeof sum, "%08x", h);
    EXPECT_FALSE(ParseRunLogLine(line + "\t" + sum)) << line;
    // The same line mended reads: the line is refused for what it says, not for its form.
    if (line.find("(8,6,7,2,5,4,3,0,0)") != std::string::npos) {
      line.replace(line.find("0,0)"), 4, "0,1)");
      h = 2166136261u;
      for (const char ch : line) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
      std::snprintf(sum, sizeof sum, "%08x", h);
      EXPECT_TRUE(ParseRunLogLine(line + "\t" + sum)) << line;
    }
  }
}

TEST(RunLogFile, AFileThatIsNoRunLogIsSetAsideWhole) {
  const std::vector<RunRecord> rows = Sample();
  const std::string body = RunLogLine(rows[0]) + "\n";
  const std::string cases[] = {"", "tilora-runlog 1", "tilora-runlog 2\n" + body, "[General]\nweight=5\n",
                               std::string("\x7f" "ELF\x02\x01", 6)};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const std::string dir = Folder(), path = dir + "/runlog.tsv";
    Put(path, text);
    RunLog log(path);
    const std::string note = log.Load();
    EXPECT_NE(note.find("is not a run log"), std::string::npos) << note;
    EXPECT_TRUE(log.Rows().empty());
    EXPECT_EQ(Slurp(path + ".damaged"), text);
    EXPECT_FALSE(fs::exists(path));  // nothing is written until there is something to keep
  }

  // A folder where the file should be: set aside too, and a log can be written again.
  const std::string dir = Folder(), path = dir + "/runlog.tsv";
  fs::create_directories(path + "/inner");
  RunLog log(path);
  EXPECT_NE(log.Load().find("is not a regular file"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(path + ".damaged/inner"));
  log.Add(rows[0]);
  std::string why;
  EXPECT_TRUE(log.Save(why)) << why;

  // Too large: its first part is read for the good rows in it, and the file is set aside.
  const std::string big = std::string(kRunLogHeader) + "\n" + body;
  Put(path, big + std::string(kRunLogFileBytes, '#'));
  RunLog large(path);
  EXPECT_NE(large.Load().find("is larger than a run log can be"), std::string::npos);
  EXPECT_EQ(large.Rows().size(), 1u);
  EXPECT_EQ(fs::file_size(path + ".damaged.2"), big.size() + kRunLogFileBytes);
}

TEST(RunLogFile, WhenNothingCanBeSetAsideTheFileIsLeftAlone) {
  const std::string dir = Folder(), path = dir + "/runlog.tsv";
  Put(path, "not a run log\n");
  for (int n = 1; n <= 9; ++n) Put(path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)), "older\n");
  RunLog log(path);
  const std::string note = log.Load();
  EXPECT_NE(note.find("could not be set aside"), std::string::npos) << note;
  EXPECT_FALSE(log.Writable());
  log.Add(Sample()[0]);
  std::string why;
  EXPECT_FALSE(log.Save(why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Slurp(path), "not a run log\n");
  EXPECT_EQ(Slurp(path + ".damaged.9"), "older\n");
}

TEST(RunLogFile, KeepsTheNewestRowsUpToItsBound) {
  const std::string dir = Folder(), path = dir + "/runlog.tsv";
  const std::vector<RunRecord> rows = Sample();
  RunLog log(path, 5);
  for (std::size_t i = 0; i < 7; ++i) log.Add(rows[i]);
  ASSERT_EQ(log.Rows().size(), 5u);
  EXPECT_EQ(log.Rows().front(), rows[6]);
  EXPECT_EQ(log.Rows().back(), rows[2]);
  // A sweep's rows go in ahead of the others, in their own order.
  log.AddAll({rows[10], rows[11]});
  ASSERT_EQ(log.Rows().size(), 5u);
  EXPECT_EQ(log.Rows()[0], rows[10]);
  EXPECT_EQ(log.Rows()[1], rows[11]);
  EXPECT_EQ(log.Rows()[2], rows[6]);
  std::string why;
  ASSERT_TRUE(log.Save(why)) << why;

  // A file with more rows than the log keeps: the newest are read, the file is not damaged.
  RunLog small(path, 3);
  EXPECT_EQ(small.Load(), "");
  ASSERT_EQ(small.Rows().size(), 3u);
  EXPECT_EQ(small.Rows()[2], rows[6]);

  // The whole bound fits in the file's own limit.
  RunLog full(path);
  RunRecord wide = rows.back();
  wide.c.ncols = wide.c.nrows = 5;
  wide.c.layout.clear();
  for (int t = 24; t >= 0; --t) wide.c.layout.push_back(static_cast<std::uint8_t>(t));
  wide.caseno = 999999999;
  wide.loops = 999999999999999999;
  wide.peakrss = 999999999999999999;
  wide.seconds = 999999999.999999;
  wide.c.weight = -2147483647 - 1;
  wide.c.heuristics = kLinear | kLastMoves;
  wide.outcome = Outcome::kAlreadySolved;
  wide.moves = 999999999;
  wide.optimal = {OptimalLength::Kind::kBound, 999999999};
  wide.maxactive = wide.maxchecked = wide.maxdepth = 2147483647;
  ASSERT_LE(RunLogLine(wide).size(), kRunLogLineBytes);
  full.AddAll(std::vector<RunRecord>(kRunLogRows + 10, wide));
  EXPECT_EQ(full.Rows().size(), kRunLogRows);
  ASSERT_TRUE(full.Save(why)) << why;
  EXPECT_LE(fs::file_size(path), kRunLogFileBytes);
  RunLog back(path);
  EXPECT_EQ(back.Load(), "");
  EXPECT_EQ(back.Rows().size(), kRunLogRows);
  EXPECT_EQ(back.Rows()[0], wide);
}

// The optimal length found for a board goes into the rows of that board that lack one, and only
// those: another layout, size or goal keeps its own, and so does a row that has one already.
TEST(RunLogRows, AnOptimalLengthFillsTheRowsOfItsBoardOnly) {
  RunLog log(Folder() + "/runlog.tsv");
  RunRecord a;
  a.c.layout = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};
  RunRecord sameboard = a;  // another weight, the same board
  sameboard.c.weight = 1;
  RunRecord known = a;
  known.optimal = {OptimalLength::Kind::kBound, 1};
  RunRecord otherlayout = a;
  std::swap(otherlayout.c.layout[13], otherlayout.c.layout[14]);
  RunRecord othergoal = a;
  othergoal.c.targettype = 1;
  RunRecord othersize = a;
  othersize.c.ncols = 2;
  othersize.c.nrows = 8;
  log.AddAll({a, sameboard, known, otherlayout, othergoal, othersize});
  const OptimalLength one{OptimalLength::Kind::kExact, 1};
  EXPECT_EQ(log.FillOptimal(a.c, OptimalLength{}), 0u);  // an unknown length fills nothing
  EXPECT_EQ(log.FillOptimal(a.c, one), 2u);
  const std::vector<OptimalLength> want = {one, one, known.optimal, {}, {}, {}};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(log.Rows()[i].optimal, want[i]) << i;
  EXPECT_EQ(log.FillOptimal(a.c, {OptimalLength::Kind::kExact, 3}), 0u);  // filled rows keep theirs
}

TEST(LabTextFile, AFailedWriteLeavesTheOldFileAndNoLitter) {
  const std::string dir = Folder(), path = dir + "/out.csv";
  std::string why;
  ASSERT_TRUE(WriteTextFile(path, "old\n", why)) << why;
  // A folder that does not exist: nothing is made unless asked.
  EXPECT_FALSE(WriteTextFile(dir + "/missing/out.csv", "x", why));
  EXPECT_NE(why.find("missing"), std::string::npos);
  // A name that is a folder cannot be replaced by a file.
  fs::create_directories(dir + "/taken");
  EXPECT_FALSE(WriteTextFile(dir + "/taken", "x", why));
  EXPECT_EQ(Slurp(path), "old\n");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"out.csv", "taken"}));
  // A new file takes the mode any new file takes.
  ASSERT_TRUE(WriteTextFile(path, "new\n", why)) << why;
  EXPECT_EQ(Slurp(path), "new\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace tilora::lab
