// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/GameKeeper.h"

#include <QDir>
#include <QStandardPaths>
#include <QTabWidget>

#include "platform/Platform.h"
#include "play/SavedGame.h"
#include "ui/features/GameLog.h"
#include "ui/features/GameTimer.h"
#include "ui/features/UndoControls.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

GameKeeper::GameKeeper(PlayWindow& window, GameTimer& timer, UndoControls& undo, GameLog& log)
    : window_(window), timer_(timer), undo_(undo), log_(log) {}

std::string GameKeeper::DefaultPath() {
  // Named as the settings' folder is, whatever the program's file is called.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tilora");
  return QDir(dir).filePath(QStringLiteral("game.txt")).toStdString();
}

void GameKeeper::Forget(const std::string& path) { RemoveSavedGame(path); }

std::string GameKeeper::Save(const std::string& path) {
  TSliderBoard* b = window_.Board();
  if (!b) return "no board";
  window_.EndBoardDrag();
  SavedGame g;
  g.cols = b->ncols;
  g.rows = b->nrows;
  g.targettype = b->targettype;
  g.tab = std::clamp(window_.Pages()->currentIndex(), 0, SavedGame::kMostTab);
  g.position = b->cells;
  g.start = log_.Start().size() == b->cells.size() ? log_.Start() : b->cells;
  g.movecount = b->movecount;
  const GameTally& game = timer_.Game();
  switch (game.Now()) {
    case GameTally::State::Waiting: g.clock = SavedGame::Clock::kWaiting; break;
    case GameTally::State::Running: g.clock = SavedGame::Clock::kRunning; break;
    case GameTally::State::Finished: g.clock = SavedGame::Clock::kFinished; break;
  }
  g.elapsed = g.clock == SavedGame::Clock::kWaiting ? 0 : game.Millis(Now());
  g.helped = game.Helped();
  g.began = log_.Began();
  g.distance = game.Start();
  g.undo = undo_.History().UndoMoves();
  g.redo = undo_.History().RedoMoves();
  g.played = log_.Played();
  // A game whose parts do not fit together (moves that were not all seen, say) keeps its
  // position without its steps; one that still does not fit is not kept at all.
  if (!CheckSavedGame(g).empty()) {
    g.undo.clear();
    g.redo.clear();
    g.played = GameMoves{};
    g.played.kept = false;
    g.start = g.position;
    g.clock = SavedGame::Clock::kWaiting;
    g.elapsed = 0;
  }
  if (const std::string why = CheckSavedGame(g); !why.empty()) {
    RemoveSavedGame(path);
    return why;
  }
  return SaveGameFile(path, g);
}

bool GameKeeper::Restore(const std::string& path) {
  const SavedGameLoad load = LoadSavedGame(path);
  if (const std::string note = load.Message(path); !note.empty()) ShowMessage(note);
  if (!load.Restored()) return false;
  const SavedGame& g = load.game;
  TSliderBoard* b = window_.Board();
  if (!b || b->ncols != g.cols || b->nrows != g.rows) window_.SelectBoardSize(g.cols, g.rows);
  b = window_.Board();
  if (!b) return false;
  if (b->targettype != g.targettype) window_.SelectGoal(g.targettype);
  // The start first, kept as the starting position; then the position the game had reached.
  if (!b->SetLayout(g.start)) return false;
  window_.SaveStart();
  if (!b->SetLayout(g.position)) return false;
  window_.BeginGameHere(g.movecount);
  window_.Events().Replaced(PositionChange::Pasted);
  // What the new position's announcement set up is replaced by the game's own.
  const GameTally::State state = g.clock == SavedGame::Clock::kRunning    ? GameTally::State::Running
                                 : g.clock == SavedGame::Clock::kFinished ? GameTally::State::Finished
                                                                          : GameTally::State::Waiting;
  const std::int32_t steps = g.played.kept ? static_cast<std::int32_t>(g.played.letters.size()) : g.movecount;
  timer_.Resume(g.start, g.began, state, g.elapsed, g.movecount, steps, g.helped, g.distance);
  undo_.Resume(g.undo, g.redo);
  log_.Resume(g.began, g.start, g.played);
  if (g.tab < window_.Pages()->count()) window_.Pages()->setCurrentIndex(g.tab);
  return true;
}

}  // namespace tilora::ui
