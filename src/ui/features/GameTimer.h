// SPDX-License-Identifier: GPL-3.0-or-later
// The timer and the records on the Play tab: "Time m:ss" under the move counter, and under the
// memo the best time and fewest moves for the board's size and goal, with the optimal length of
// that game's start ("Best 1:23, 45 moves (optimal 41)"), or after a solve whether it made a
// record and why not. What the optimal solver counts for the board (the moves to go) tells how
// far each game's start was from the goal.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "play/GameRecord.h"
#include "play/Records.h"
#include "ui/app/Timer.h"
#include "ui/play/PlayEvents.h"

class QLabel;

namespace tilora::ui {

class PlayWindow;

class GameTimer : public QObject {
  Q_OBJECT

 public:
  explicit GameTimer(PlayWindow& window);

  // The records key of the board as it is now ("4X4 Standard", by the goal actually built).
  std::string Key() const;
  const GameTally& Game() const { return game_; }
  RecordBook& Records() { return records_; }
  // Shows the clock and the record line as they are now.
  void Refresh();
  // The optimal solver's count for the board as it is: `moves` from the goal, a lower bound when
  // !exact.
  void DistanceKnown(const TBoardRecs& cells, int moves, bool exact);
  // Takes back a game kept over a restart that began from `start` as `began` says (the board
  // shows where it has got to).
  void Resume(const TBoardRecs& start, const GameStart& began, GameTally::State state, std::int64_t elapsed,
              std::int32_t moves, std::int32_t steps, bool helped, StartDistance distance);

  QLabel* timelabel = nullptr;
  QLabel* recordlabel = nullptr;
  // Runs when a game has made a record, so it can be kept at once.
  std::function<void()> OnRecord;

 private:
  void Begin(PositionChange why);
  void Moved(MoveOrigin origin);
  void Help();
  void ShowRecordLine(const std::string& line);
  std::string TooNearLine() const;

  PlayWindow& window_;
  GameTally game_;
  RecordBook records_;
  Timer tick_;
  // What the record line says after a finished game, until the next game begins.
  std::string verdict_;
};

}  // namespace tilora::ui
