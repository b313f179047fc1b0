// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/GameLog.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include "platform/Platform.h"
#include "ui/features/GameTimer.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

GameLog::GameLog(PlayWindow& window, const GameTimer& timer, std::string historypath)
    : window_(window), timer_(timer), path_(std::move(historypath)) {
  PlayEvents& e = window_.Events();
  // Connected after the timer's own handlers: the game's tally has taken each event by now.
  QObject::connect(&e, &PlayEvents::positionReplaced, this,
                   [this](PositionChange why) { window_.Guard([this, why] { Begin(why); }); });
  QObject::connect(&e, &PlayEvents::tileMoved, this, [this](int, int from, int to, MoveOrigin origin) {
    window_.Guard([this, from, to, origin] { Moved(from, to, origin); });
  });
  if (const TSliderBoard* b = window_.Board()) start_ = b->cells;
}

GameLog::~GameLog() = default;

std::string GameLog::DefaultPath() {
  // Named as the settings' folder is, whatever the program's file is called.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tilora");
  return QDir(dir).filePath(QStringLiteral("history.txt")).toStdString();
}

GameHistory& GameLog::History() {
  if (!history_) {
    history_ = std::make_unique<GameHistory>(path_);
    const std::string note = history_->Load().Message(path_);
    if (!note.empty()) ShowMessage(note);
  }
  return *history_;
}

void GameLog::Resume(const GameStart& began, const TBoardRecs& start, const GameMoves& played) {
  began_ = began;
  start_ = start;
  played_ = played;
  finished_ = false;
}

void GameLog::Begin(PositionChange why) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  switch (why) {
    case PositionChange::Scramble: began_ = {GameStart::Kind::kScramble, window_.ScrambleMoves()}; break;
    case PositionChange::Shuffle: began_ = {GameStart::Kind::kShuffle, 0}; break;
    case PositionChange::SetupExchange:
    case PositionChange::CheatExchange: began_ = {GameStart::Kind::kSetup, 0}; break;
    case PositionChange::Pasted: began_ = {GameStart::Kind::kPaste, 0}; break;
    // Back at the start of the game before: it is played again. A reset, a new size or goal
    // begin at the goal, which no finished game comes from.
    default: began_ = {GameStart::Kind::kAgain, 0}; break;
  }
  start_ = b->cells;
  played_.Clear();
  finished_ = false;
}

void GameLog::Moved(int fromcell, int tocell, MoveOrigin origin) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  // The blank went from the tile's new cell to its old one.
  int direction = -1;
  for (int d = 0; d < 4; ++d)
    if (Neighbour(tocell, d, b->ncols, b->nrows) == fromcell) direction = d;
  if (direction < 0) return;
  const GameTally& game = timer_.Game();
  const bool own = ByPlayer(origin) && origin != MoveOrigin::Hint;
  played_.Add(direction, own, game.Millis(Now()));
  if (finished_ || game.Now() != GameTally::State::Finished) return;
  finished_ = true;
  if (ByPlayer(origin) && origin != MoveOrigin::Hint) Finished();
}

void GameLog::Finished() {
  const TSliderBoard* b = window_.Board();
  const GameTally& game = timer_.Game();
  if (!b || start_ == b->target) return;
  HistoryRow row;
  row.when = QDateTime::currentSecsSinceEpoch();
  row.cols = b->ncols;
  row.rows = b->nrows;
  row.targettype = b->targettype;
  row.start = began_;
  row.layout = start_;
  row.millis = game.Millis(Now());
  row.moves = game.Moves();
  row.distance = game.Start();
  row.helped = game.Helped();
  row.played = played_;
  std::string error;
  if (History().Add(row, &error)) {
    Q_EMIT gameAdded();
  } else if (!told_ && History().Writable()) {
    // Told once a run: the game itself is over and nothing else depends on the file.
    told_ = true;
    ShowMessage("The game could not be added to the history: " + error);
  }
}

}  // namespace tilora::ui
