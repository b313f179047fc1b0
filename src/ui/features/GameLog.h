// SPDX-License-Identifier: GPL-3.0-or-later
// The game under way as the history and the saved game keep it: how it began, the position it
// began from and every move since with its moment on the game's clock. A game that ends at its
// goal by a player's move (the "You did it!" of a click or a key) is written to the game history
// (play/GameHistory.h) in the user's data folder.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "board/Rules.h"
#include "play/GameHistory.h"
#include "ui/play/PlayEvents.h"

namespace tilora::ui {

class GameTimer;
class PlayWindow;

class GameLog : public QObject {
  Q_OBJECT

 public:
  // The history is kept in the file at `historypath`, read when it is first needed.
  GameLog(PlayWindow& window, const GameTimer& timer, std::string historypath);
  ~GameLog() override;

  const GameStart& Began() const { return began_; }
  const TBoardRecs& Start() const { return start_; }
  const GameMoves& Played() const { return played_; }
  // Takes over a game restored from a saved game: its start, how it began, its moves.
  void Resume(const GameStart& began, const TBoardRecs& start, const GameMoves& played);

  // The history, read from its file the first time (a damaged file is told once).
  GameHistory& History();
  // The user's history file: history.txt in the data folder.
  static std::string DefaultPath();

 Q_SIGNALS:
  // A finished game has been added to the history.
  void gameAdded();

 private:
  void Begin(PositionChange why);
  void Moved(int fromcell, int tocell, MoveOrigin origin);
  void Finished();

  PlayWindow& window_;
  const GameTimer& timer_;
  std::string path_;
  std::unique_ptr<GameHistory> history_;
  GameStart began_;
  TBoardRecs start_;
  GameMoves played_;
  bool finished_ = false;
  bool told_ = false;  // a failure to write the history has been told
};

}  // namespace tilora::ui
