// SPDX-License-Identifier: GPL-3.0-or-later
// The history of finished games: one row for every game that ended at its goal, kept in a text
// file of the user's data folder (the caller names it), with its figures, its averages in the
// manner of speed-solvers, a CSV export and the moves to replay a game at the pace it was played.
//
// The file: a first line "tilora-history 1", then one row a line, oldest first, its fields
// separated by tabs:
//   when (seconds since 1970-01-01 UTC), size ("4X4"), goal ("standard"), start ("scramble 80"),
//   start layout ("(1,2,...,0)"), time (ms), moves, distance ("52", ">=52" or "-"), helped (0 or
//   1), move letters ("-" when not kept), move moments (ms: the first, then the steps between).
// Every row is checked (see CheckHistoryRow), down to its moves playing from its start to its
// goal. A file with anything else in it is set aside as damaged and its good rows are kept. It
// holds at most kMostRows rows and kMostBytes bytes: the oldest rows give up their moves first,
// then the oldest rows go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"
#include "play/GameRecord.h"
#include "play/Records.h"

namespace tilora {

struct HistoryRow {
  std::int64_t when = 0;        // when the game ended: seconds since 1970-01-01 UTC
  int cols = 4, rows = 4;       // the board's size
  int targettype = 0;           // the goal chosen: 0 Standard, 1 Zigzag, 2 Spiral
  GameStart start;              // how the game began
  TBoardRecs layout;            // the position it began from
  std::int64_t millis = 0;      // the game's time on its clock
  std::int32_t moves = 0;       // the moves it counted
  StartDistance distance;       // the start's optimal length, or a lower bound, when known
  bool helped = false;          // the program moved tiles or gave a hint
  GameMoves played;             // every move from the start, with its moment

  // The start's optimal length (or its bound) over the moves: 1 is a perfect game. nullopt when
  // the distance is not known or no move was counted.
  std::optional<double> Efficiency() const;
  // Moves a second; nullopt for a game of no time.
  std::optional<double> TilesPerSecond() const;
  bool operator==(const HistoryRow&) const = default;
};

// What is wrong with a row, or empty when nothing is: a playable size and a goal of 0 to 2, a
// start layout of that size with the goal's parity, figures within what a game can reach, no
// fewer moves than the start's distance unless the game was helped, and moves kept that play from
// the start to the goal, at least as many as were counted.
std::string CheckHistoryRow(const HistoryRow& row);

// A row as the file's line (without its line end), and back; nullopt for a line that is not
// exactly such a row.
std::string HistoryLine(const HistoryRow& row);
std::optional<HistoryRow> ReadHistoryLine(std::string_view line);

// Which rows a view shows: one size (cols 0: all) and one goal (-1: all).
struct HistoryFilter {
  int cols = 0, rows = 0;
  int targettype = -1;
  bool Shows(const HistoryRow& row) const;
};

// The speed-solvers' mean of the last `count` values (oldest first): the best and the worst of
// them dropped, the rest averaged. nullopt while there are fewer than `count` values (and for a
// count under 3).
std::optional<double> TrimmedMean(const std::vector<double>& values, std::size_t count);

struct HistorySummary {
  int games = 0;                  // rows the filter shows
  int counted = 0;                // of them, the ones not helped: the ones the figures are over
  std::optional<double> best;     // the shortest time in ms
  std::optional<double> mean5;    // TrimmedMean of the times of the last 5 counted games
  std::optional<double> mean12;   // and of the last 12
  std::optional<double> fewest;   // the fewest moves
};
// The figures of the rows a filter shows, in the file's order (the order the games ended, not the
// order of a sorted view). Helped games are listed but make no figure, as they make no record.
HistorySummary Summarize(const std::vector<HistoryRow>& rows, const HistoryFilter& filter = {});

// The rows as CSV (RFC 4180: fields with a comma, a quote or a line end in quotes, quotes
// doubled, lines ended by CR LF), with a header line: date (UTC, ISO 8601), size, goal, start,
// layout, seconds, moves, distance, distance_exact, efficiency, tiles_per_second, helped, letters.
std::string HistoryCsv(const std::vector<HistoryRow>& rows);
// One field as RFC 4180 writes it.
std::string CsvField(std::string_view text);
// "2024-05-01T13:45:12Z".
std::string UtcDateText(std::int64_t when);

// One move of a replay: the tile in `cell` slides into the blank, `at` ms after the game's clock
// started.
struct ReplayStep {
  int cell = 0;
  char letter = 'L';  // upper case: the player's own move
  std::int64_t at = 0;
  bool own = true;
};
// The moves of a row as the board makes them from its start layout; empty when it keeps none.
std::vector<ReplayStep> ReplaySteps(const HistoryRow& row);

struct HistoryLoad {
  enum class State {
    kNew,       // no file yet: the history is empty
    kRead,      // every row read
    kSetAside,  // damaged: set aside as `setaside`; its good rows are kept and the file written anew
    kReadOnly,  // damaged and could not be set aside: its good rows are shown, nothing is written
  };
  State state = State::kNew;
  std::string fault;     // what was wrong with the file
  std::string setaside;  // kSetAside: its name now
  std::string error;     // kReadOnly: why it could not be set aside
  int kept = 0;          // rows read
  int dropped = 0;       // lines that were not rows
  // The note for the user; empty when there is nothing to say.
  std::string Message(const std::string& path) const;
};

class GameHistory {
 public:
  static constexpr std::size_t kMostRows = 10000;
  static constexpr std::size_t kMostBytes = 8u << 20;

  // The history kept in the file at `path` (the caller's data folder; the folder is made when the
  // first row is saved).
  explicit GameHistory(std::string path);

  // Reads the file, replacing the rows held.
  HistoryLoad Load();
  // Adds the row of a finished game and saves the file. False, and nothing changes, for a row
  // CheckHistoryRow refuses; false with the row kept when the file cannot be written (or is
  // read-only after a damaged load). Why in `error`.
  bool Add(const HistoryRow& row, std::string* error = nullptr);
  // Writes the rows held, within the file's bounds. False with why in `error`.
  bool Save(std::string* error = nullptr);

  const std::vector<HistoryRow>& Rows() const { return rows_; }
  const std::string& Path() const { return path_; }
  bool Writable() const { return writable_; }

 private:
  std::string path_;
  std::vector<HistoryRow> rows_;
  bool writable_ = true;
};

// The file's text for those rows (the header first); the rows are bounded first, as Save does.
std::string HistoryText(std::vector<HistoryRow>& rows);

}  // namespace tilora
