// SPDX-License-Identifier: GPL-3.0-or-later
// The game in play, kept over a restart: the window saves it when it closes and takes it back at
// its next start. A text file of the user's data folder (the caller names it):
//
//   tilora-saved-game 1
//   size 4X4                 the board's size
//   goal standard            the goal chosen: standard, zigzag or spiral
//   tab 1                    the window's tab the game was on
//   start (1,2,...,0)        the position the game began from
//   position (1,2,...,0)     the position now
//   moves 12                 the move counter
//   clock running 12345      waiting, running or finished, and the milliseconds on the clock
//   helped 0                 1 when the program helped
//   began scramble 80        how the game began (play/GameRecord.h)
//   distance >=52            what is known of the start's distance: 52, >=52 or -
//   undo 14>15 10>14         the undo steps, oldest first: the cell a tile slid from > the cell
//   redo                       it slid into; the redo steps, the next redo last
//   letters LLURd            the moves from the start ("-" when too many were made to keep)
//   times 0,310,280,...      their moments: the first, then the steps between
//   end
//
// Every line is checked, down to the undo and redo steps fitting the position and the moves
// leading from the start to it. A file that is not exactly such a game is set aside as damaged,
// and the program starts a fresh game.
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
#include "play/UndoHistory.h"

namespace tilora {

struct SavedGame {
  static constexpr int kMostTab = 15;
  static constexpr std::size_t kMostSteps = 100000;  // undo steps, and redo steps, each
  static constexpr std::size_t kMostBytes = 4u << 20;

  enum class Clock { kWaiting, kRunning, kFinished };

  int cols = 4, rows = 4;
  int targettype = 0;
  int tab = 0;
  TBoardRecs start;
  TBoardRecs position;
  std::int32_t movecount = 0;
  Clock clock = Clock::kWaiting;
  std::int64_t elapsed = 0;  // ms on the game's clock; 0 while it waits
  bool helped = false;
  GameStart began;
  StartDistance distance;
  std::vector<CellMove> undo;  // oldest first (UndoHistory::UndoMoves)
  std::vector<CellMove> redo;  // the next redo last (UndoHistory::RedoMoves)
  GameMoves played;

  bool operator==(const SavedGame&) const = default;
};

// What is wrong with a saved game, or empty when nothing is.
std::string CheckSavedGame(const SavedGame& g);

// The file's text, and back; a text that is not exactly a saved game gives nullopt, with what is
// wrong in `fault` when it is given.
std::string SavedGameText(const SavedGame& g);
std::optional<SavedGame> ReadSavedGameText(std::string_view text, std::string* fault = nullptr);

struct SavedGameLoad {
  enum class State {
    kNone,       // no saved game: a fresh game
    kRestored,   // `game` holds it
    kSetAside,   // damaged: set aside as `setaside`; a fresh game
    kUnusable,   // damaged and could not be set aside: a fresh game, and the file is replaced at
                 // the next save
  };
  State state = State::kNone;
  SavedGame game;
  std::string fault;
  std::string setaside;
  std::string error;
  bool Restored() const { return state == State::kRestored; }
  // The note for the user; empty when there is nothing to say.
  std::string Message(const std::string& path) const;
};

SavedGameLoad LoadSavedGame(const std::string& path);
// Writes the game (under a temporary name, renamed into place). Empty when done; else why not
// (a game CheckSavedGame refuses is not written).
std::string SaveGameFile(const std::string& path, const SavedGame& g);
// Forgets the saved game (for a start with the settings reset); true when there is none now.
bool RemoveSavedGame(const std::string& path, std::string* error = nullptr);

}  // namespace tilora
