// SPDX-License-Identifier: GPL-3.0-or-later
// The run log: the laboratory's rows, newest first, kept across runs of the program in one file
// whose path the caller gives (the window: a file in its data folder; tests: their own).
//
// Bound: kRunLogRows rows. A sweep of 8 weights by 8 heuristic sets adds 64, so the log holds
// the last 150 such sweeps, or years of single solves; the file then takes at most about 2 MB
// and reads in milliseconds, and a table of that many rows still sorts at once. Adding past the
// bound drops the oldest rows.
//
// The file is text, one row a line:
//   line 1      "tilora-runlog 1" (the format and its version)
//   each other  the row's columns without excess_percent (it follows from moves and optimal),
//               as ColumnText writes them (weight and heuristics "" and "optimal" for the
//               optimal solver), separated by tabs, then a tab and the FNV-1a checksum of the
//               line before it in eight lowercase hexadecimal digits
// Every line is checked on reading: its field count, each field's form and range, its layout
// (a permutation of the size's cells) and its checksum; a line of more than kRunLogLineBytes is
// damaged too. A file that is not a run log (another header, another version, not a regular
// file, more than kRunLogFileBytes) is never trusted: it is set aside as path.damaged (or
// .damaged.2 ... .damaged.9 when that is taken) and the log starts empty. A run log with damaged
// lines is set aside the same way, its good rows are kept and written back at once. When a file
// cannot be set aside it is left as it is, and the log is not written this run, so nothing of
// the user's is lost. Each case says so in one note.
//
// Saving writes the whole file under a temporary name and renames it (lab/TextFile.h). Two
// programs sharing one file each write their own rows; the last to save wins.
//
// Not for several threads at once: the window keeps it on its own thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab/RunRecord.h"

namespace tilora::lab {

inline constexpr std::size_t kRunLogRows = 10000;
inline constexpr std::size_t kRunLogLineBytes = 512;
inline constexpr std::size_t kRunLogFileBytes = kRunLogRows * kRunLogLineBytes + 64;
inline constexpr const char* kRunLogHeader = "tilora-runlog 1";

class RunLog {
 public:
  explicit RunLog(std::string path, std::size_t maxrows = kRunLogRows);

  // Reads the file, replacing the rows held. Returns the note for the user ("" when the file
  // was whole or missing).
  std::string Load();
  // Writes the rows to the file; false with the reason in `why` (the rows stay as they are).
  bool Save(std::string& why);

  // Puts a row first; the oldest rows beyond the bound go.
  void Add(RunRecord r);
  // Puts the rows first, in their order (the first of them ends up first).
  void AddAll(const std::vector<RunRecord>& rows);
  void Clear();
  // Fills in the optimal length of every row of that board (its size, goal and layout) that has
  // none yet; the number of rows changed.
  std::size_t FillOptimal(const LabCase& board, const OptimalLength& optimal);

  const std::vector<RunRecord>& Rows() const { return rows_; }
  const std::string& Path() const { return path_; }
  std::size_t MaxRows() const { return maxrows_; }
  // False while a file that could not be set aside is in the way (Save then refuses).
  bool Writable() const { return writable_; }

 private:
  std::string path_;
  std::size_t maxrows_;
  std::vector<RunRecord> rows_;
  bool writable_ = true;
};

// The file's text for the rows (at most kRunLogRows of them are written).
std::string RunLogText(const std::vector<RunRecord>& rows);
// One row's line (without its line end), and the row of a line; nullopt for a damaged line.
std::string RunLogLine(const RunRecord& r);
std::optional<RunRecord> ParseRunLogLine(std::string_view line);

}  // namespace tilora::lab
