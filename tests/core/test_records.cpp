// SPDX-License-Identifier: GPL-3.0-or-later
// The timer text, the record book and the tally of one game: when the clock runs, what counts
// as a move, and which games may make a record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "TestBoard.h"
#include "play/Records.h"

namespace tilora {
void PrintTo(const StartDistance& d, std::ostream* os) { *os << d.moves << (d.exact ? " exact" : " at least"); }
}  // namespace tilora

namespace {

using tilora::Best;
using tilora::GameTally;
using tilora::RecordBook;
using tilora::StartDistance;
using tilora::TBoardRecs;
using tilora::test::Config;

constexpr double kDay = 86400.0;
double At(double seconds) { return 45000.0 + seconds / kDay; }  // a date-time in days

TEST(ClockText, MinutesAndSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},      {0.99, "0:00"},   {59.9, "0:59"},  {60, "1:00"},
               {83.5, "1:23"},   {600, "10:00"},   {4502, "75:02"}, {-5, "0:00"},
               {std::numeric_limits<double>::quiet_NaN(), "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(tilora::ClockText(c.seconds), c.text) << c.seconds;
}

TEST(RecordBook, KeepsTheBestTimeAndTheFewestMovesApart) {
  RecordBook book;
  const std::string key = RecordBook::Key("4X4", "Standard");
  EXPECT_EQ(key, "4X4 Standard");
  EXPECT_FALSE(book.Find(key).Has());
  RecordBook::Bettered b = book.Offer(key, 83000, 45);
  EXPECT_TRUE(b.time && b.moves);
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 1:23, 45 moves");
  b = book.Offer(key, 90000, 40);  // slower, but fewer moves
  EXPECT_FALSE(b.time);
  EXPECT_TRUE(b.moves);
  b = book.Offer(key, 83000, 40);  // a tie betters nothing
  EXPECT_FALSE(b.Any());
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 1:23, 40 moves");
  EXPECT_FALSE(book.Find(RecordBook::Key("4X4", "Spiral")).Has());
  EXPECT_EQ(RecordBook::Line(Best{5000, 1, {}}), "Best 0:05, 1 move");
  EXPECT_EQ(RecordBook::Line(Best{}), "");
}

// The optimal length of the start goes with the fewest moves, and is shown beside them.
TEST(RecordBook, TheFewestMovesKeepTheirStartsOptimalLength) {
  RecordBook book;
  const std::string key = RecordBook::Key("4X4", "Standard");
  book.Offer(key, 41000, 52, StartDistance{48, true});
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 0:41, 52 moves (optimal 48)");
  book.Offer(key, 39000, 60, StartDistance{30, true});  // faster only: the moves' start stays
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 0:39, 52 moves (optimal 48)");
  book.Offer(key, 90000, 50, StartDistance{46, false});
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 0:39, 50 moves (optimal at least 46)");
  book.Offer(key, 90000, 49, StartDistance{});  // a long scramble before anything was known
  EXPECT_EQ(RecordBook::Line(book.Find(key)), "Best 0:39, 49 moves");
}

// Entries as the settings keep them, and the older ones without the start's length.
TEST(RecordBook, EntriesReadBackAndDamagedOnesRefused) {
  const struct {
    const char* text;
    bool kept;
    const char* line;  // as shown once read back
  } cases[] = {
      {"83000,45", true, "Best 1:23, 45 moves"},
      {" 83000 , 45 ", true, "Best 1:23, 45 moves"},
      {"83000,45,41,1", true, "Best 1:23, 45 moves (optimal 41)"},
      {"83000,45,41,0", true, "Best 1:23, 45 moves (optimal at least 41)"},
      {"83000,45,45,1", true, "Best 1:23, 45 moves (optimal 45)"},
      {"83000,45,46,1", false, ""},  // fewer moves than the optimal length
      {"83000,45,41,2", false, ""},
      {"83000,45,-1,1", false, ""},
      {"83000,45,41", false, ""},
      {"83000,45,41,1,7", false, ""},
      {"83000,45,,1", false, ""},
      {"83000,0x2D", false, ""},
      {"83000,45x", false, ""},
      {"-5,3", false, ""},
      {"1000,0", false, ""},
      {"", false, ""},
      {"99999999999999999999,3", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordBook book;
    EXPECT_EQ(book.RestoreText("3X3 Standard", c.text), c.kept);
    EXPECT_EQ(RecordBook::Line(book.Find("3X3 Standard")), c.line);
    EXPECT_EQ(book.Entries().size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    // Written out and read back, the same record.
    RecordBook again;
    EXPECT_TRUE(again.RestoreText("3X3 Standard", RecordBook::EntryText(book.Find("3X3 Standard"))));
    EXPECT_EQ(RecordBook::Line(again.Find("3X3 Standard")), c.line);
  }
  EXPECT_EQ(RecordBook::EntryText(Best{83000, 45, {}}), "83000,45");
  EXPECT_EQ(RecordBook::EntryText(Best{83000, 45, {41, false}}), "83000,45,41,0");
}

TEST(RecordBook, RestoresOnlyFiguresAGameCanMake) {
  RecordBook book;
  EXPECT_TRUE(book.Restore("3X3 Zigzag", 12345, 31));
  EXPECT_FALSE(book.Restore("3X3 Spiral", -1, 31));
  EXPECT_FALSE(book.Restore("3X3 Spiral", 1000, 0));
  EXPECT_FALSE(book.Restore("3X3 Spiral", 1000LL * 86400 * 366 * 2, 5));
  EXPECT_FALSE(book.Restore("", 1000, 5));
  EXPECT_EQ(book.Entries().size(), 1u);
  EXPECT_EQ(book.Find("3X3 Zigzag").moves, 31);
}

const TBoardRecs kGoal = Config({1, 2, 3, 0});
const TBoardRecs kScrambled = Config({3, 1, 0, 2});
const TBoardRecs kLater = Config({3, 1, 2, 0});

TEST(GameTally, TheClockRunsFromTheFirstMoveToTheGoal) {
  GameTally g;
  g.Begin(kScrambled, true, kGoal);
  EXPECT_EQ(g.Now(), GameTally::State::Waiting);
  EXPECT_EQ(g.Seconds(At(500)), 0);
  g.Move(At(10), +1);
  EXPECT_EQ(g.Now(), GameTally::State::Running);
  EXPECT_DOUBLE_EQ(std::round(g.Seconds(At(40))), 30);
  g.Move(At(20), +1);
  g.Move(At(25), -1);  // an undo takes a move off
  g.Move(At(30), +1);
  EXPECT_TRUE(g.Finish(At(83.5)));
  EXPECT_FALSE(g.Finish(At(90)));
  g.Move(At(100), +1);  // after the goal nothing counts
  EXPECT_EQ(g.Moves(), 2);
  EXPECT_EQ(g.Millis(At(1000)), 73500);
  EXPECT_TRUE(g.Countable());
}

// A game kept over a restart runs on from the time it had, waiting, running or finished.
TEST(GameTally, AResumedGameRunsOnFromItsTime) {
  const struct {
    GameTally::State state;
    double later;         // seconds after the resume that the clock is read
    std::int64_t millis;  // what it shows
  } cases[] = {{GameTally::State::Waiting, 5, 0},
               {GameTally::State::Running, 5, 17000},
               {GameTally::State::Finished, 5, 12000}};
  for (const auto& c : cases) {
    GameTally g;
    g.Begin(kScrambled, true, kGoal, 100);
    g.Resume(c.state, At(100), c.state == GameTally::State::Waiting ? 0 : 12000, 7, 9, false, StartDistance{3, true});
    EXPECT_EQ(g.Now(), c.state);
    EXPECT_EQ(g.Millis(At(100 + c.later)), c.millis);
    EXPECT_EQ(g.Moves(), 7);
    EXPECT_EQ(g.Start(), (StartDistance{3, true}));
    EXPECT_FALSE(g.Helped());
  }
  GameTally g;
  g.Begin(kScrambled, true, kGoal);
  g.Resume(GameTally::State::Running, At(0), 1000, 1, 1, true, {});
  EXPECT_TRUE(g.Helped());
  g.Move(At(1), +1);
  EXPECT_EQ(g.Moves(), 2);
}

TEST(GameTally, WhichGamesMakeARecord) {
  const struct {
    const char* name;
    std::vector<std::string> steps;  // the positions games begin from, and help
    bool countable;
  } cases[] = {
      {"scrambled", {"fresh"}, true},
      {"from the goal", {"goal"}, false},
      {"helped", {"fresh", "help"}, false},
      {"back to its start", {"fresh", "back"}, true},
      {"back to a position reached in play", {"fresh", "mid"}, false},
      {"the start the solver solved, again", {"fresh", "help", "back"}, false},
      {"a new position after help", {"fresh", "help", "fresh other"}, true},
      {"pasted where the solver was asked", {"fresh", "help at later", "fresh later"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameTally g;
    for (const std::string& s : c.steps) {
      if (s == "fresh") g.Begin(kScrambled, true, kGoal);
      else if (s == "fresh other") g.Begin(Config({0, 3, 2, 1}), true, kGoal);
      else if (s == "fresh later") g.Begin(kLater, true, kGoal);
      else if (s == "back") g.Begin(kScrambled, false, kGoal);
      else if (s == "mid") g.Begin(kLater, false, kGoal);
      else if (s == "goal") g.Begin(kGoal, false, kGoal);
      else if (s == "help") g.Help(kScrambled);
      else if (s == "help at later") g.Help(kLater);
    }
    EXPECT_EQ(g.Countable(), c.countable);
  }
}

// A start counts when it was scrambled far enough or shown to be far enough from the goal (here
// a scramble of 20, or 5 moves), by what the solver has found when the game ends: at the start
// its count, after some moves that count less the moves made.
TEST(GameTally, AStartFarEnoughFromTheGoal) {
  using Step = std::function<void(GameTally&)>;
  const Step pasted = [](GameTally& g) { g.Begin(kScrambled, true, kGoal); };
  const Step pastedother = [](GameTally& g) { g.Begin(kLater, true, kGoal); };
  const Step reached = [](GameTally& g) { g.Begin(kLater, false, kGoal); };  // a start reached in play
  const Step back = [](GameTally& g) { g.Begin(kScrambled, false, kGoal); };
  const auto scrambled = [](int moves) { return [moves](GameTally& g) { g.Begin(kScrambled, true, kGoal, moves); }; };
  const auto start = [](int moves, bool exact) {
    return [moves, exact](GameTally& g) { g.Distance(kScrambled, moves, exact); };
  };
  const auto later = [](int moves) { return [moves](GameTally& g) { g.Distance(kLater, moves, true); }; };
  const Step move = [](GameTally& g) { g.Move(At(1), +1); };
  const Step undo = [](GameTally& g) { g.Move(At(2), -1); };
  const Step solver = [](GameTally& g) { g.OtherMove(); };
  const Step finish = [](GameTally& g) { g.Finish(At(3)); };
  using S = GameTally::Standing;
  const struct {
    const char* name;
    std::vector<Step> steps;
    S standing;
    StartDistance known;
  } cases[] = {
      {"a scramble of 20", {scrambled(20)}, S::Counts, {}},
      {"a scramble of 19", {scrambled(19)}, S::TooNear, {}},
      {"a scramble of 19, 5 away", {scrambled(19), start(5, true)}, S::Counts, {5, true}},
      {"pasted, 4 away", {pasted, start(4, true)}, S::TooNear, {4, true}},
      {"pasted, at least 5 away", {pasted, start(5, false)}, S::Counts, {5, false}},
      {"pasted, nothing known", {pasted}, S::TooNear, {}},
      {"two moves, then 7 away", {pasted, move, move, later(7)}, S::Counts, {5, false}},
      {"three moves, then 7 away", {pasted, move, move, move, later(7)}, S::TooNear, {4, false}},
      {"an undo is a move too", {pasted, move, undo, later(6)}, S::TooNear, {4, false}},
      {"so is the solver's", {pasted, move, solver, later(6)}, S::TooNear, {4, false}},
      {"back at the start after moves", {pasted, move, move, start(5, true)}, S::Counts, {5, true}},
      {"the best bound is kept", {pasted, move, later(9), move, move, later(4)}, S::Counts, {8, false}},
      {"an exact length stays", {pasted, start(6, true), move, later(9)}, S::Counts, {6, true}},
      {"known only after the finish", {pasted, move, finish, later(9)}, S::TooNear, {}},
      {"back to a start known far", {pasted, start(8, true), reached, back}, S::Counts, {8, true}},
      {"back to a long scramble", {scrambled(25), move, back}, S::Counts, {}},
      {"the same layout again", {pasted, start(8, true), pasted}, S::Counts, {8, true}},
      {"another layout", {pasted, start(8, true), pastedother}, S::TooNear, {}},
      {"a start reached in play", {pasted, start(8, true), reached, later(9)}, S::NotItsOwn, {9, true}},
      {"helped", {scrambled(40), [](GameTally& g) { g.Help(kScrambled); }}, S::Helped, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameTally g;
    g.Require(20, 5);
    for (const Step& s : c.steps) s(g);
    EXPECT_EQ(g.Judge(), c.standing);
    EXPECT_EQ(g.Countable(), c.standing == S::Counts);
    EXPECT_EQ(g.Start(), c.known);
  }
}

TEST(GameTally, ASolverFinishBeforeAnyMoveTakesNoTime) {
  GameTally g;
  g.Begin(kScrambled, true, kGoal);
  g.Help(kScrambled);
  EXPECT_TRUE(g.Finish(At(30)));
  EXPECT_EQ(g.Millis(At(60)), 0);
  EXPECT_TRUE(g.Helped());
}

}  // namespace
