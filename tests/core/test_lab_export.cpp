// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory's exports: CSV quoting and column order, and JSON with numbers, nulls and
// strings where they belong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab/Export.h"

namespace tilora::lab {
namespace {

// Pins the exact text of the CSV and JSON exports, from single fields through rows to whole
// documents. Korf1 supplies a solved row with its figures filled in, and the tests change copies
// of it to reach empty, bounded and optimal-solver fields. It leaves size, goal and outcome at the
// record's defaults, which the expected text shows as 4X4, standard and solved. Whole documents
// are compared with the same row functions joined together, so the row literals carry the detail.
RunRecord Korf1() {
  RunRecord r;
  r.caseno = 5;
  r.c.layout = {13, 6, 8, 12, 15, 14, 0, 10, 11, 7, 4, 5, 9, 1, 3, 2};
  r.c.weight = 20;
  r.c.heuristics = kLinear | kCorner;
  r.moves = 71;
  r.optimal = {OptimalLength::Kind::kExact, 57};
  r.loops = 672048;
  r.maxactive = 586578;
  r.maxchecked = 671791;
  r.maxdepth = 71;
  r.seconds = 0.9085754;
  r.peakrss = 99844096;
  return r;
}

TEST(LabCsv, QuotesOnlyFieldsThatNeedIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A comma, a quote, a line feed or a carriage return brings on quoting, and inner quotes are
  // doubled. A lone quote therefore becomes four: two around the field and two for itself.
  const Case cases[] = {
      {"", ""},
      {"solved", "solved"},
      {"(1,2,3,0)", "\"(1,2,3,0)\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {">=52", ">=52"},
      {"a;b\tc", "a;b\tc"},  // neither a semicolon nor a tab is a separator here
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(LabCsv, HeaderAndRowsHaveTheColumnsInTheirOrder) {
  EXPECT_EQ(CsvHeader(),
            "case,size,goal,weight,heuristics,layout,outcome,moves,optimal,excess_percent,loops,maxactive,maxchecked,"
            "maxdepth,seconds,peak_rss_bytes\n");
  // The excess is (71 - 57) / 57, or 24.56 percent, and 0.9085754 seconds is written with six
  // decimals. Heuristics and layout are quoted for their commas.
  EXPECT_EQ(CsvRow(Korf1()),
            "5,4X4,standard,20,\"linear,corner\",\"(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)\",solved,71,57,24.56,672048,"
            "586578,671791,71,0.908575,99844096\n");
  RunRecord budget = Korf1();
  // The copy still holds 71 moves, but this outcome has no solution, so moves and excess are left
  // empty while the search figures stay.
  budget.outcome = Outcome::kMemoryBudget;
  budget.optimal = {OptimalLength::Kind::kBound, 52};
  budget.c.heuristics = kAllHeuristics;
  EXPECT_EQ(CsvRow(budget),
            "5,4X4,standard,20,all,\"(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)\",memory-budget,,>=52,,672048,586578,"
            "671791,71,0.908575,99844096\n");
  EXPECT_EQ(ToCsv({}), CsvHeader());
  EXPECT_EQ(ToCsv({Korf1(), budget}), CsvHeader() + CsvRow(Korf1()) + CsvRow(budget));
}

TEST(LabJson, NumbersStayNumbersAndEmptyFieldsAreNull) {
  EXPECT_EQ(JsonRow(Korf1()),
            "{\"case\":5,\"size\":\"4X4\",\"goal\":\"standard\",\"weight\":20,\"heuristics\":\"linear,corner\","
            "\"layout\":\"(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)\",\"outcome\":\"solved\",\"moves\":71,\"optimal\":57,"
            "\"excess_percent\":24.56,\"loops\":672048,\"maxactive\":586578,\"maxchecked\":671791,\"maxdepth\":71,"
            "\"seconds\":0.908575,\"peak_rss_bytes\":99844096}");
  RunRecord optimal = Korf1();
  optimal.caseno = 0;
  optimal.solver = Solver::kOptimal;
  optimal.moves = 60;
  // A weight other than zero shows that the null below comes from the solver and not from the
  // value. The three max figures are also still set in the record and must be null.
  optimal.c.weight = -3;
  optimal.optimal = {OptimalLength::Kind::kBound, 57};
  // Against a bound, the optimal length and the excess become strings, since ">=57" and "<=5.26"
  // are no JSON numbers; 3 / 57 is 5.26 percent.
  EXPECT_EQ(JsonRow(optimal),
            "{\"case\":null,\"size\":\"4X4\",\"goal\":\"standard\",\"weight\":null,\"heuristics\":\"optimal\","
            "\"layout\":\"(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)\",\"outcome\":\"solved\",\"moves\":60,"
            "\"optimal\":\">=57\",\"excess_percent\":\"<=5.26\",\"loops\":672048,\"maxactive\":null,\"maxchecked\":null,"
            "\"maxdepth\":null,\"seconds\":0.908575,\"peak_rss_bytes\":99844096}");
  // The same weight under the default solver is written as a number.
  RunRecord negative = Korf1();
  negative.c.weight = -3;
  EXPECT_NE(JsonRow(negative).find("\"weight\":-3,"), std::string::npos);
  EXPECT_EQ(ToJson({}), "[]\n");
  // Rows are separated by a comma and a line feed, with no comma after the last one.
  EXPECT_EQ(ToJson({Korf1(), optimal}), "[\n" + JsonRow(Korf1()) + ",\n" + JsonRow(optimal) + "\n]\n");
}

TEST(LabJson, StringsEscapeQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01\x1f\x7f"), "\"a\\\"b\\\\c\\u000a\\u0001\\u001f\x7f\"");
}

}  // namespace
}  // namespace tilora::lab
