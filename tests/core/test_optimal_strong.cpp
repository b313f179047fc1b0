// SPDX-License-Identifier: GPL-3.0-or-later
// The strong databases, on 4X3 (whose 8-3 one builds in a second; 4X4's and 5X5's follow the same
// code with larger numbers, and stay out of the tests): built only when asked for, then used by
// every call that fits its memory budget, with the lengths the default database gives; a file
// that does not check out costs a note and the default database, never a build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "OptimalFixture.h"
#include "Positions.h"
#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "optimal/Partition.h"
#include "optimal/Puzzle.h"

namespace tilora::optimal {
namespace {

using test::MovesToGo;

namespace fs = std::filesystem;

Options Strong(const std::string& dir, std::vector<std::string>* notes = nullptr) {
  Options o = test::InFolder(dir, notes);
  o.strong = true;
  return o;
}

std::string FileOf(const std::string& dir, int goal) {
  return dir + "/4x3-" + GoalName(goal) + "-8-3.tpdb";
}

// A folder with the strong databases of the goals asked for so far, each built once for all the
// tests of this program.
const std::string& Built(int goal) {
  static const std::string dir = test::FreshFolder("strong-built");
  static bool done[3] = {};
  if (!done[goal]) {
    EXPECT_EQ(PrepareDatabase(4, 3, goal, Strong(dir)).how, DatabaseReport::How::kBuilt);
    done[goal] = true;
  }
  return dir;
}

// A folder of its own with a copy of that one's database of the goal (and the folder's key).
std::string CopyOfBuilt(const std::string& name, int goal) {
  const std::string dir = test::FreshFolder(name), from = Built(goal);
  fs::create_directories(dir);
  fs::copy_file(FileOf(from, goal), FileOf(dir, goal));
  fs::copy_file(from + "/tables.key", dir + "/tables.key");
  return dir;
}

TEST(OptimalStrong, BuiltOnlyWhenAskedForThenUsedByEveryCall) {
  ForgetDatabases();
  const std::string dir = test::FreshFolder("strong");
  const Puzzle& p = PuzzleFor(4, 3, 0);
  std::mt19937 rng(12u);
  const Problem pr{4, 3, 0, RandomSolvable(p, rng)};
  const Solution before = SolveOptimal(pr, test::InFolder(dir));
  EXPECT_EQ(before.database, "4X3 standard 6-5");
  EXPECT_FALSE(fs::exists(FileOf(dir, 0))) << "never built unasked";
  StrongTable t = StrongTableFor(4, 3, 0, test::InFolder(dir));
  EXPECT_TRUE(t.exists);
  EXPECT_FALSE(t.ready);
  EXPECT_EQ(t.database, "4X3 standard 8-3");
  EXPECT_EQ(t.bytes, 9'979'860u);
  EXPECT_GT(t.buildbytes, t.bytes);
  EXPECT_GT(t.buildseconds, 0);

  const DatabaseReport built = PrepareDatabase(4, 3, 0, Strong(dir));
  EXPECT_EQ(built.how, DatabaseReport::How::kBuilt);
  EXPECT_EQ(built.database, "4X3 standard 8-3");
  EXPECT_EQ(built.file, FileOf(dir, 0));
  EXPECT_TRUE(StrongTableFor(4, 3, 0, test::InFolder(dir)).ready);
  const Solution after = SolveOptimal(pr, test::InFolder(dir));
  EXPECT_EQ(after.database, "4X3 standard 8-3");
  EXPECT_EQ(after.path.size(), before.path.size());
  // A new run reads it from its file.
  ForgetDatabases();
  EXPECT_EQ(PrepareDatabase(4, 3, 0, Strong(dir)).how, DatabaseReport::How::kLoaded);
  EXPECT_EQ(MovesToGo(pr, test::InFolder(dir)).moves, static_cast<int>(before.path.size()));
  EXPECT_EQ(GetHint(pr, test::InFolder(dir)).move, after.path[0]);
  // A memory budget it does not fit leaves it out.
  Options small = test::InFolder(dir);
  small.maxmemory = 2u << 20;
  EXPECT_EQ(SolveOptimal(pr, small).database, "4X3 standard 6-5");
  // Boards without one.
  EXPECT_FALSE(StrongTableFor(3, 3, 0).exists);
  EXPECT_EQ(PrepareDatabase(2, 2, 0, Strong(dir)).how, DatabaseReport::How::kNone);
  EXPECT_THROW(SolveOptimal(Problem{3, 3, 0, PuzzleFor(3, 3, 0).goal}, Strong(dir)), std::invalid_argument);
}

// Every goal's: a build each, so out of the sanitizers' pass.
TEST(OptimalStrongHeavy, TheSameLengthsAsTheDefaultDatabaseOnEveryGoal) {
  for (int goal = 0; goal < 3; ++goal) {
    const std::string& dir = Built(goal);
    const Puzzle& p = PuzzleFor(4, 3, goal);
    std::mt19937 rng(40u + static_cast<unsigned>(goal));
    for (int i = 0; i < 40; ++i) {
      const Problem pr{4, 3, goal, RandomSolvable(p, rng)};
      Options strong = test::InFolder(dir), plain = strong;
      plain.partition = "6-5";
      const Solution a = SolveOptimal(pr, strong), b = SolveOptimal(pr, plain);
      ASSERT_EQ(a.database, p.name + " 8-3");
      ASSERT_EQ(a.outcome, b.outcome);
      EXPECT_EQ(a.path.size(), b.path.size()) << p.name << " " << SliderCore::CellsToText(pr.cells);
      EXPECT_TRUE(test::ReachesGoal(pr, a.path));
    }
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OptimalStrong, AFileThatDoesNotCheckOutCostsANoteAndTheDefaultDatabaseNotABuild) {
  const std::string dir = CopyOfBuilt("strong-damaged", 1);
  ForgetDatabases();
  const std::string file = FileOf(dir, 1), good = Slurp(file);
  std::string bad = good;
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x21);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
  ForgetDatabases();
  std::mt19937 rng(3u);
  const Problem pr{4, 3, 1, RandomWalk(PuzzleFor(4, 3, 1), 30, rng)};
  std::vector<std::string> notes;
  const Solution s = SolveOptimal(pr, test::InFolder(dir, &notes));
  EXPECT_EQ(s.outcome, Outcome::kSolved);
  EXPECT_EQ(s.database, "4X3 zigzag 6-5");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find(file + " was not used (damaged (its checksum does not match)); the 4X3 zigzag 8-3 pattern "
                                 "database is used again once it is built anew"),
            std::string::npos)
      << notes[0];
  EXPECT_EQ(Slurp(file), bad) << "left as it was, not built again";
  // Not read again while it stays as it is: no second note.
  notes.clear();
  EXPECT_EQ(SolveOptimal(pr, test::InFolder(dir, &notes)).database, "4X3 zigzag 6-5");
  EXPECT_FALSE(StrongTableFor(4, 3, 1, test::InFolder(dir)).ready);
  EXPECT_TRUE(notes.empty());
  // Asked for, it is built again, and used.
  notes.clear();
  EXPECT_EQ(PrepareDatabase(4, 3, 1, Strong(dir, &notes)).how, DatabaseReport::How::kBuilt);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("building the 4X3 zigzag 8-3 pattern database again"), std::string::npos) << notes[0];
  EXPECT_EQ(Slurp(file), good);
  EXPECT_EQ(SolveOptimal(pr, test::InFolder(dir)).database, "4X3 zigzag 8-3");
  // A file put there by another run is read.
  ForgetDatabases();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
  EXPECT_EQ(SolveOptimal(pr, test::InFolder(dir)).database, "4X3 zigzag 6-5");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
  EXPECT_EQ(SolveOptimal(pr, test::InFolder(dir)).database, "4X3 zigzag 8-3");
}

}  // namespace
}  // namespace tilora::optimal
