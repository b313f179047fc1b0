// SPDX-License-Identifier: GPL-3.0-or-later
// The history of finished games: its rows and file read back as written, every kind of damage
// found and set aside with the good rows kept, the file's bounds, the speed-solvers' averages on
// a table of times, the CSV export and the moves of a replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"
#include "GameFixture.h"
#include "TestBoard.h"
#include "RecordingPlatform.h"
#include "platform/TextFields.h"
#include "play/GameHistory.h"

namespace tilora {
namespace {

using test::DataFolder;
using test::FileBytes;
using test::FinishedGame;
using test::PutFile;

// Rows of every kind: sizes from 2X2 to 10X10, the three goals, each way of starting, distances
// exact, bounds and unknown, helped games, a game whose moves were not kept.
std::vector<HistoryRow> SampleRows() {
  std::vector<HistoryRow> rows = {FinishedGame(4, 4, 0, 30, 1),  FinishedGame(2, 2, 1, 3, 2),
                                  FinishedGame(7, 5, 2, 60, 3),  FinishedGame(10, 10, 0, 120, 4),
                                  FinishedGame(3, 3, 2, 12, 5, 400, 2), FinishedGame(4, 2, 2, 9, 6),
                                  FinishedGame(2, 10, 1, 25, 7)};
  rows[0].distance = {24, true};
  rows[1].start = {GameStart::Kind::kShuffle, 0};
  rows[2].start = {GameStart::Kind::kSetup, 0};
  rows[2].distance = {40, false};
  rows[3].start = {GameStart::Kind::kPaste, 0};
  rows[4].start = {GameStart::Kind::kLayout, 0};
  rows[4].distance = {12, true};  // helped: more than it counted
  rows[5].start = {GameStart::Kind::kAgain, 0};
  rows[6].played = GameMoves{};
  rows[6].played.kept = false;
  return rows;
}

TEST(GameHistory, RowsAndTheFileReadBackAsWritten) {
  const DataFolder dir("history-roundtrip");
  const std::vector<HistoryRow> rows = SampleRows();
  for (const HistoryRow& r : rows) {
    ASSERT_EQ(CheckHistoryRow(r), "") << HistoryLine(r);
    const std::optional<HistoryRow> back = ReadHistoryLine(HistoryLine(r));
    ASSERT_TRUE(back.has_value()) << HistoryLine(r);
    EXPECT_EQ(*back, r);
  }
  GameHistory h(dir / "data/history.txt");
  EXPECT_EQ(h.Load().state, HistoryLoad::State::kNew);
  for (const HistoryRow& r : rows) {
    std::string error;
    ASSERT_TRUE(h.Add(r, &error)) << error;
  }
  EXPECT_EQ(h.Rows(), rows);
  const std::string text = FileBytes(dir / "data/history.txt");
  EXPECT_EQ(text.substr(0, 17), "tilora-history 1\n");
  EXPECT_EQ(text.substr(17, text.find('\n', 17) - 17), HistoryLine(rows[0]));
  GameHistory again(dir / "data/history.txt");
  const HistoryLoad l = again.Load();
  EXPECT_EQ(l.state, HistoryLoad::State::kRead);
  EXPECT_EQ(l.kept, static_cast<int>(rows.size()));
  EXPECT_EQ(l.Message(again.Path()), "");
  EXPECT_EQ(again.Rows(), rows);
  // The fields of one row, as the file has them.
  const HistoryRow& r = rows[0];
  EXPECT_EQ(HistoryLine(r).substr(0, 37), "1714571113\t4X4\tstandard\tscramble 30\t(");
}

// One line of a good file changed: the rows' every check.
TEST(GameHistory, EachDamageOfARowIsFound) {
  const HistoryRow good = FinishedGame(3, 3, 0, 4, 9);
  const std::string line = HistoryLine(good);
  const auto fields = [&](std::initializer_list<std::pair<int, std::string>> changes) {
    std::vector<std::string> f;
    for (const std::string_view v : SplitFields(line, '\t')) f.emplace_back(v);
    for (const auto& [k, value] : changes) f[static_cast<std::size_t>(k)] = value;
    std::string out;
    for (const std::string& s : f) out += (out.empty() ? "" : "\t") + s;
    return out;
  };
  const auto field = [&](int k, const std::string& value) { return fields({{k, value}}); };
  ASSERT_TRUE(ReadHistoryLine(line).has_value()) << line;
  TBoardRecs swapped = good.layout;  // two tiles exchanged: the goal is out of reach
  for (std::size_t i = 0, j = 0; i < swapped.size(); ++i)
    if (swapped[i] != 0) {
      if (j != 0) {
        std::swap(swapped[i], swapped[j - 1]);
        break;
      }
      j = i + 1;
    }
  std::string astray = good.played.letters;  // the last move undoes the one before
  astray.back() = ReverseLetter(astray[astray.size() - 2]);
  const std::string bad[] = {
      "",
      "garbage",
      line + "\t",
      line.substr(0, line.rfind('\t')),
      field(0, "-1"),
      field(0, "0123"),
      field(0, "999999999999"),
      field(1, "3x3"),
      field(1, "11X3"),
      field(1, "4X4"),
      field(2, "Standard"),
      field(2, "diagonal"),
      field(3, "scramble 0"),
      field(3, "scramble 04"),
      field(3, "scrambled"),
      field(4, "( 1,2,3,4,5,6,7,8,0)"),
      field(4, "(1,2,3,4,5,6,7,0)"),
      field(4, SliderCore::CellsToText(swapped)),
      field(5, "-5"),
      field(5, "1e3"),
      field(5, "99999999999999"),
      field(6, "5"),   // more moves counted than made
      field(6, ""),
      field(7, "7"),   // fewer moves than the start's distance, unhelped
      field(7, ">="),
      field(7, "=>3"),
      field(8, "2"),
      field(9, "DRUX"),
      field(9, "DR"),      // fewer letters than moments
      field(9, "DDDD"),    // off the board
      field(9, astray),    // does not end at the goal
      field(10, "0,1,1"),
      field(10, "0,1,-1,1"),
      field(10, "0,1,1,1,"),
      field(10, "-"),
      field(9, "-"),
  };
  for (const std::string& b : bad) EXPECT_FALSE(ReadHistoryLine(b).has_value()) << b;
  // Changed to what a game can be, it reads: its distance known, a bound, helped with fewer
  // moves than the distance, its moves not kept.
  for (const std::string& fine : {field(7, "4"), field(7, ">=4"), fields({{7, "7"}, {8, "1"}}), fields({{9, "-"}, {10, "-"}})})
    EXPECT_TRUE(ReadHistoryLine(fine).has_value()) << fine;
}

TEST(GameHistory, ADamagedFileIsSetAsideAndItsGoodRowsKept) {
  const DataFolder dir("history-damaged");
  const std::string path = dir / "history.txt";
  const std::vector<HistoryRow> rows = SampleRows();
  const std::string good = "tilora-history 1\n" + HistoryLine(rows[0]) + "\n" + HistoryLine(rows[1]) + "\n";
  const struct {
    std::string bytes;
    const char* fault;
    int kept;
  } cases[] = {
      {good + "garbage\n", "has a damaged line", 2},
      {good + "x\n\ny\n", "has 3 damaged lines", 2},
      {"tilora-history 1\n" + HistoryLine(rows[0]) + "\n" + HistoryLine(rows[1]).substr(0, 60) + "\n", "has a damaged line", 1},
      {"tilora-history 2\n" + HistoryLine(rows[0]) + "\n", "is not a game history of this version", 1},
      {HistoryLine(rows[0]) + "\n" + HistoryLine(rows[1]) + "\n", "is not a game history of this version", 2},
      {"", "is empty", 0},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not a game history of this version", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    PutFile(path, c.bytes);
    GameHistory h(path);
    const HistoryLoad l = h.Load();
    EXPECT_EQ(l.state, HistoryLoad::State::kSetAside);
    EXPECT_EQ(l.fault, c.fault);
    EXPECT_EQ(l.kept, c.kept);
    EXPECT_EQ(static_cast<int>(h.Rows().size()), c.kept);
    EXPECT_EQ(FileBytes(l.setaside), c.bytes);  // nothing of the user's is lost
    EXPECT_NE(l.Message(path).find("set aside as " + l.setaside), std::string::npos) << l.Message(path);
    // The good rows are in a new file at once; without any, there is none until a game ends.
    GameHistory again(path);
    const HistoryLoad l2 = again.Load();
    EXPECT_EQ(l2.state, c.kept > 0 ? HistoryLoad::State::kRead : HistoryLoad::State::kNew);
    EXPECT_EQ(again.Rows(), h.Rows());
    EXPECT_TRUE(h.Add(rows[2]));
    std::filesystem::remove(l.setaside);
    std::filesystem::remove(path);
  }
  // Not a file that can be read: a folder, one too large (it is never read in).
  std::filesystem::create_directory(path);
  GameHistory folder(path);
  EXPECT_EQ(folder.Load().fault, "is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged"));
  std::filesystem::resize_file((PutFile(path, ""), path), GameHistory::kMostBytes + 1);
  GameHistory huge(path);
  EXPECT_EQ(huge.Load().fault, "is larger than 8 MB");
}

TEST(GameHistory, ADamagedFileThatCannotBeSetAsideIsLeftAsItIs) {
  const DataFolder dir("history-readonly");
  const std::string path = dir / "history.txt";
  for (int n = 1; n <= 9; ++n) PutFile(path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)), "older");
  const std::vector<HistoryRow> rows = SampleRows();
  const std::string bytes = "tilora-history 1\n" + HistoryLine(rows[0]) + "\nbroken\n";
  PutFile(path, bytes);
  GameHistory h(path);
  const HistoryLoad l = h.Load();
  EXPECT_EQ(l.state, HistoryLoad::State::kReadOnly);
  EXPECT_EQ(h.Rows().size(), 1u);
  EXPECT_FALSE(h.Writable());
  std::string error;
  EXPECT_FALSE(h.Add(rows[1], &error));
  EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_NE(l.Message(path).find("could not be set aside"), std::string::npos);
}

TEST(GameHistory, ARowThatCannotBeIsNotAdded) {
  const DataFolder dir("history-refused");
  GameHistory h(dir / "history.txt");
  HistoryRow r = FinishedGame(4, 4, 0, 10, 3);
  r.played.letters.back() = r.played.letters.back() == 'L' ? 'R' : 'L';
  std::string error;
  EXPECT_FALSE(h.Add(r, &error));
  EXPECT_EQ(error, "the game cannot go into the history: its moves do not lead from its start to its goal");
  EXPECT_TRUE(h.Rows().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "history.txt"));
}

TEST(GameHistory, TheFileKeepsToItsBounds) {
  // More games than a file holds: the oldest go.
  std::vector<HistoryRow> many(GameHistory::kMostRows + 3, FinishedGame(2, 2, 0, 2, 1));
  for (std::size_t i = 0; i < many.size(); ++i) many[i].when = static_cast<std::int64_t>(i);
  std::string text = HistoryText(many);
  EXPECT_EQ(many.size(), GameHistory::kMostRows);
  EXPECT_EQ(many.front().when, 3);

  // Games with their moves beyond the bytes: the oldest give up their moves, and all are kept.
  HistoryRow longgame = FinishedGame(3, 3, 0, 2, 1);
  longgame.played = GameMoves{};
  std::string letters;
  for (std::size_t i = 0; i + 2 < GameMoves::kMost; i += 2) letters += "LR";
  letters += test::WayBack(test::WalkFromGoal(3, 3, 0, 2, 1));
  for (std::size_t i = 0; i < letters.size(); ++i)
    longgame.played.Add(DirectionOf(letters[i]), true, static_cast<std::int64_t>(i) * 1000);
  longgame.moves = static_cast<std::int32_t>(letters.size());
  ASSERT_EQ(CheckHistoryRow(longgame), "");
  std::vector<HistoryRow> big(80, longgame);
  text = HistoryText(big);
  EXPECT_LE(text.size(), GameHistory::kMostBytes);
  ASSERT_EQ(big.size(), 80u);
  std::size_t stripped = 0;
  while (stripped < big.size() && !big[stripped].played.kept) ++stripped;
  EXPECT_GT(stripped, 0u);
  for (std::size_t i = stripped; i < big.size(); ++i) EXPECT_TRUE(big[i].played.kept) << i;
  // One row fewer stripped would not fit.
  EXPECT_GT(text.size() + HistoryLine(longgame).size() - HistoryLine(big[0]).size(), GameHistory::kMostBytes);
}

TEST(GameHistory, MeansOfFiveAndTwelveDropTheBestAndTheWorst) {
  const struct {
    std::vector<double> times;
    std::size_t count;
    std::optional<double> mean;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 5, 3},
      {{5, 1, 4, 2, 3}, 5, 3},
      {{10, 20, 30, 40, 1000}, 5, 30},        // one slow game does not count
      {{1000, 10, 20, 30, 40, 50}, 5, 30},    // only the last five
      {{7, 7, 7, 7, 7}, 5, 7},
      {{1, 2, 3, 4}, 5, std::nullopt},        // not yet five
      {{}, 5, std::nullopt},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, 6.5},
      {{100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, 6.5},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, std::nullopt},
      {{1, 2}, 2, std::nullopt},              // no mean of fewer than three
  };
  for (const auto& c : cases) EXPECT_EQ(TrimmedMean(c.times, c.count), c.mean) << c.times.size() << " " << c.count;
}

TEST(GameHistory, TheFiguresAreOverTheRowsTheFilterShows) {
  std::vector<HistoryRow> rows;
  // Alternating sizes; the 4X4 Standard games take 10, 20, ... 140 s; one helped game is fast.
  for (int i = 0; i < 14; ++i) {
    HistoryRow r = FinishedGame(4, 4, 0, 6, static_cast<unsigned>(i));
    r.millis = (i + 1) * 10000;
    rows.push_back(r);
    HistoryRow other = FinishedGame(3, 3, 0, 6, static_cast<unsigned>(i));
    other.millis = 1000;
    rows.push_back(other);
  }
  HistoryRow helped = FinishedGame(4, 4, 0, 6, 99, 250, 2);
  helped.millis = 1;
  rows.push_back(helped);
  HistoryRow zigzag = FinishedGame(4, 4, 1, 6, 98);
  zigzag.millis = 2;
  rows.push_back(zigzag);

  const HistorySummary s = Summarize(rows, {4, 4, 0});
  EXPECT_EQ(s.games, 15);
  EXPECT_EQ(s.counted, 14);
  EXPECT_EQ(s.best, 10000);
  // The last five: 100 to 140 s, so 110, 120, 130: 120 s; the last twelve: 30 to 140 s, so 40 to 130.
  EXPECT_EQ(s.mean5, 120000);
  EXPECT_EQ(s.mean12, 85000);
  EXPECT_EQ(s.fewest, 6);
  const HistorySummary all = Summarize(rows);
  EXPECT_EQ(all.games, 30);
  EXPECT_EQ(all.best, 2);
  const HistorySummary few = Summarize(rows, {4, 4, 1});
  EXPECT_EQ(few.games, 1);
  EXPECT_EQ(few.mean5, std::nullopt);
}

TEST(GameHistory, CsvQuotesWhatNeedsItAndWritesNumbersTheSameEverywhere) {
  const struct {
    const char* text;
    const char* field;
  } fields[] = {{"plain", "plain"}, {"", ""}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
                {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"(1,2,3,0)", "\"(1,2,3,0)\""}};
  for (const auto& f : fields) EXPECT_EQ(CsvField(f.text), f.field);
  EXPECT_EQ(UtcDateText(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(UtcDateText(1714571112), "2024-05-01T13:45:12Z");
  EXPECT_EQ(UtcDateText(253402300799), "9999-12-31T23:59:59Z");

  HistoryRow r = FinishedGame(2, 2, 0, 3, 0, 1000);  // three moves in two seconds
  r.when = 1714571112;
  r.distance = {3, true};
  HistoryRow bound = r;
  bound.distance = {2, false};
  bound.millis = 0;
  bound.helped = true;
  const std::string csv = HistoryCsv({r, bound});
  const std::string header =
      "date,size,goal,start,layout,seconds,moves,distance,distance_exact,efficiency,tiles_per_second,helped,letters\r\n";
  const std::string layout = "\"" + SliderCore::CellsToText(r.layout) + "\"";
  EXPECT_EQ(csv, header + "2024-05-01T13:45:12Z,2X2,Standard,scramble 3," + layout + ",2.000,3,3,yes,1.000,1.500,no," +
                     r.played.letters + "\r\n" + "2024-05-01T13:45:12Z,2X2,Standard,scramble 3," + layout +
                     ",0.000,3,2,no,0.667,,yes," + r.played.letters + "\r\n");
  EXPECT_EQ(r.Efficiency(), 1.0);
  EXPECT_EQ(r.TilesPerSecond(), 1.5);
  EXPECT_EQ(bound.TilesPerSecond(), std::nullopt);
}

// A replay makes the game's moves again from its start, at their moments, and ends at the goal.
TEST(GameHistory, AReplayMakesTheGamesMovesAtTheirMoments) {
  test::RecordingPlatform platform;
  const HistoryRow r = FinishedGame(5, 4, 2, 14, 4, 300, 3);
  const std::vector<ReplayStep> steps = ReplaySteps(r);
  ASSERT_EQ(steps.size(), r.played.letters.size());
  test::TestBoard b(5, 4);
  b.targettype = 2;
  b.ResetToTarget();
  ASSERT_TRUE(b.SetLayout(r.layout));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].at, static_cast<std::int64_t>(i) * 300);
    EXPECT_EQ(steps[i].own, i >= 3);
    EXPECT_EQ(steps[i].letter, r.played.letters[i] & ~0x20);
    ASSERT_TRUE(b.MoveTile(steps[i].cell)) << i;
  }
  EXPECT_EQ(b.cells, b.target);
  HistoryRow none = r;
  none.played = GameMoves{};
  none.played.kept = false;
  EXPECT_TRUE(ReplaySteps(none).empty());
}

}  // namespace
}  // namespace tilora
