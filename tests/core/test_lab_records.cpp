// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory's rows: their words, the optimal length and excess texts, the columns' texts
// for each kind of row, and sorting by a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lab/RunRecord.h"

namespace tilora::lab {
namespace {

// Checks how run records become words, column texts and sort order. Words and optimal lengths are
// written and read back, and near misses must be refused. Row fills in every search figure
// whatever the outcome, so an empty cell in the expected texts comes from the column rules and not
// from a record without data. Exact and Bound make the two known kinds of optimal length; a Row
// made without one has an unknown length. The sorting test works on the same rows and follows them
// by their case numbers.
RunRecord Row(Outcome outcome, std::int32_t moves, OptimalLength optimal = {}) {
  RunRecord r;
  r.c.ncols = r.c.nrows = 3;
  r.c.layout = {8, 6, 7, 2, 5, 4, 3, 0, 1};
  r.c.weight = 10;
  r.outcome = outcome;
  r.moves = moves;
  r.optimal = optimal;
  r.loops = 3199;
  r.maxactive = 1762;
  r.maxchecked = 3191;
  r.maxdepth = 31;
  r.seconds = 0.25;
  r.peakrss = 4096;
  return r;
}

constexpr OptimalLength Exact(int n) { return {OptimalLength::Kind::kExact, n}; }
constexpr OptimalLength Bound(int n) { return {OptimalLength::Kind::kBound, n}; }

TEST(LabWords, EveryWordNamesOneThingAndReadsBack) {
  std::vector<std::string> seen;
  for (const Outcome o : kOutcomes) {
    const std::string w = OutcomeWord(o);
    EXPECT_EQ(OutcomeOfWord(w), o) << w;
    // Two outcomes sharing a word could not both be read back.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), w), 0) << w;
    seen.push_back(w);
  }
  for (const char* bad : {"", "Solved", "solved ", "budget", "stopped"}) EXPECT_FALSE(OutcomeOfWord(bad)) << bad;

  // The index is the set itself, with linear as 1, lastmoves as 2 and corner as 4. Set 5 is 1 + 4,
  // "linear,corner", and the full set 7 has the single word "all" instead of three names.
  const char* const sets[] = {"none",   "linear",        "lastmoves",        "linear,lastmoves",
                              "corner", "linear,corner", "lastmoves,corner", "all"};
  for (HeuristicSet s = 0; s <= kAllHeuristics; ++s) {
    EXPECT_EQ(HeuristicSetWord(s), sets[s]);
    EXPECT_EQ(HeuristicSetOfWord(sets[s]), s);
  }
  // Only the words written are read: the file is checked, not interpreted.
  for (const char* bad : {"", "linear,linear,lastmoves,corner", "corner,linear", "LINEAR", "linear,lastmoves,corner"})
    EXPECT_FALSE(HeuristicSetOfWord(bad)) << bad;

  for (int g = 0; g < 3; ++g) EXPECT_EQ(GoalOfWord(GoalWord(g)), g);
  // Goals are read by exact case, and -1 stands for a word that is no goal.
  EXPECT_EQ(GoalOfWord("Standard"), -1);
}

TEST(LabWords, OptimalLengthsReadBackAndNothingElseDoes) {
  // The unknown length takes part as well: its text is empty, which is why "" is not among the
  // refused texts below.
  const OptimalLength lengths[] = {{}, Exact(0), Exact(57), Bound(52), Exact(123456789)};
  for (const OptimalLength& o : lengths) EXPECT_EQ(OptimalOfText(OptimalText(o)), o) << OptimalText(o);
  EXPECT_EQ(OptimalText(Bound(52)), ">=52");
  // Nine digits are read and ten are refused, even though 1234567890 would fit in a 32-bit int.
  for (const char* bad : {">=", "=52", "> =5", "-1", "5x", " 5", "1234567890", "<=5"})
    EXPECT_FALSE(OptimalOfText(bad)) << bad;
}

TEST(LabWords, ExcessIsInHundredthsRoundedHalfUpAndMarksABound) {
  struct Case {
    Outcome outcome;
    std::int32_t moves;
    OptimalLength optimal;
    const char* text;
  };
  // In hundredths of a percent the excess is 10000 * (moves - optimal) / optimal. For 71 against
  // 57 that is 2456.1, shown as 24.56; for 4001 against 4000 it is 2.5, which rounds to 3 and
  // shows as 0.03. The cancelled row has both numbers but stays empty, because its outcome is not
  // a solution.
  const Case cases[] = {
      {Outcome::kSolved, 71, Exact(57), "24.56"},      // 24.5614...
      {Outcome::kSolved, 57, Exact(57), "0.00"},
      {Outcome::kSolved, 9, Exact(8), "12.50"},
      {Outcome::kSolved, 3, Exact(8), "-62.50"},        // a solution shorter than "optimal": shown as it is
      {Outcome::kSolved, 201, Exact(200), "0.50"},
      {Outcome::kSolved, 4001, Exact(4000), "0.03"},    // 0.025: half a hundredth goes up
      {Outcome::kSolved, 67, Exact(60), "11.67"},       // 11.666...
      {Outcome::kSolved, 2, Exact(3), "-33.33"},
      {Outcome::kSolved, 130, Bound(100), "<=30.00"},   // the true excess is at most this
      {Outcome::kAlreadySolved, 0, Exact(0), ""},       // nothing to divide by
      {Outcome::kSolved, 40, {}, ""},                   // optimal length unknown
      {Outcome::kNodeBudget, 0, Exact(57), ""},         // no solution found
      {Outcome::kCancelled, 12, Exact(10), ""},
  };
  for (const Case& c : cases) {
    RunRecord r = Row(c.outcome, c.moves, c.optimal);
    EXPECT_EQ(ExcessText(r), c.text) << c.moves << " of " << OptimalText(c.optimal);
    // The table column must give the same text as the direct call.
    EXPECT_EQ(ColumnText(r, Column::kExcess), c.text);
  }
}

TEST(LabColumns, EachKindOfRowWritesItsColumns) {
  RunRecord weighted = Row(Outcome::kSolved, 31, Exact(31));
  weighted.caseno = 7;
  weighted.c.heuristics = kLinear | kCorner;
  RunRecord optimal = Row(Outcome::kSolved, 31, Exact(31));
  optimal.solver = Solver::kOptimal;
  RunRecord stopped = Row(Outcome::kNodeBudget, 0);
  RunRecord error = Row(Outcome::kError, 0);

  const auto texts = [](const RunRecord& r) {
    std::vector<std::string> t;
    // Walks the columns by index up to kColumns, so a column added or moved changes the vector and
    // fails the comparisons below.
    for (int i = 0; i < kColumns; ++i) t.push_back(ColumnText(r, ColumnAt(i)));
    return t;
  };
  const std::string layout = "(8,6,7,2,5,4,3,0,1)";
  EXPECT_EQ(texts(weighted), (std::vector<std::string>{"7", "3X3", "standard", "10", "linear,corner", layout, "solved", "31",
                                                       "31", "0.00", "3199", "1762", "3191", "31", "0.250000", "4096"}));
  // An optimal run has no weight and no max figures to show, although Row set them, and "optimal"
  // takes the place of the heuristic set.
  EXPECT_EQ(texts(optimal), (std::vector<std::string>{"", "3X3", "standard", "", "optimal", layout, "solved", "31", "31",
                                                      "0.00", "3199", "", "", "", "0.250000", "4096"}));
  // A run stopped by its budget keeps its search figures and loses only moves and excess; its
  // optimal length is empty because none was given.
  EXPECT_EQ(texts(stopped), (std::vector<std::string>{"", "3X3", "standard", "10", "none", layout, "node-budget", "", "",
                                                      "", "3199", "1762", "3191", "31", "0.250000", "4096"}));
  // After an error everything past the outcome is empty, loops, time and memory included.
  EXPECT_EQ(texts(error), (std::vector<std::string>{"", "3X3", "standard", "10", "none", layout, "error", "", "", "", "",
                                                    "", "", "", "", ""}));
}

TEST(LabColumns, SortingGoesByValueWithEmptyCellsLast) {
  std::vector<RunRecord> rows;
  const std::int32_t moves[] = {9, 100, 31, 0, 31};
  const Outcome outcomes[] = {Outcome::kSolved, Outcome::kSolved, Outcome::kSolved, Outcome::kNodeBudget,
                              Outcome::kSolved};
  for (int i = 0; i < 5; ++i) {
    rows.push_back(Row(outcomes[i], moves[i]));
    rows.back().caseno = i + 1;
  }
  // Holds rows by reference, so each call reads the order left by the latest sort.
  const auto order = [&rows] {
    std::vector<int> o;
    for (const RunRecord& r : rows) o.push_back(r.caseno);
    return o;
  };
  // As numbers, 9 before 31 before 100; the two rows of 31 keep their order; the run without a
  // solution has no moves and comes last in both directions.
  SortRecords(rows, Column::kMoves, true);
  EXPECT_EQ(order(), (std::vector<int>{1, 3, 5, 2, 4}));
  SortRecords(rows, Column::kMoves, false);
  // Simply reversing the ascending order would put row 4 first and 5 before 3. Ties keep their
  // order in this direction too.
  EXPECT_EQ(order(), (std::vector<int>{2, 3, 5, 1, 4}));
  SortRecords(rows, Column::kOutcome, true);
  // This sort starts from 2, 3, 5, 1, 4. Only row 4 has another word, so it moves to the front and
  // the rest stay as they were.
  EXPECT_EQ(order(), (std::vector<int>{4, 2, 3, 5, 1}));  // "node-budget" before "solved"

  // An exact length and a bound of the same number: the exact one first.
  std::vector<RunRecord> lengths = {Row(Outcome::kSolved, 60, Bound(52)), Row(Outcome::kSolved, 60, Exact(52)),
                                    Row(Outcome::kSolved, 60, Exact(50))};
  SortRecords(lengths, Column::kOptimal, true);
  EXPECT_EQ(OptimalText(lengths[0].optimal), "50");
  EXPECT_EQ(OptimalText(lengths[1].optimal), "52");
  EXPECT_EQ(OptimalText(lengths[2].optimal), ">=52");
  // The bound row has 60 moves against 52, and 8 / 52 is 15.3846 percent. Its cell is still a
  // number, so it can be sorted by value, and the tight tolerance shows that it holds the rounded
  // 15.38.
  const Cell bound = ColumnCell(lengths[2], Column::kExcess);
  EXPECT_EQ(bound.kind, Cell::Kind::kNumber);
  EXPECT_NEAR(bound.number, 15.38, 1e-9);
}

}  // namespace
}  // namespace tilora::lab
