// SPDX-License-Identifier: GPL-3.0-or-later
// The game kept over a restart (play/SavedGame.h): when the program ends, the board's size, goal
// and position, the game's start and how it began, the move counter, the clock, the undo and
// redo steps, the moves with their moments and the help go to a file in the user's data folder;
// the next start takes them back, on the tab the game was on. A damaged file is set aside (and
// said so), and the game starts fresh; so does a start with the settings reset.
#pragma once

#include <string>

namespace tilora::ui {

class GameLog;
class GameTimer;
class PlayWindow;
class UndoControls;

class GameKeeper {
 public:
  GameKeeper(PlayWindow& window, GameTimer& timer, UndoControls& undo, GameLog& log);

  // Writes the game under way to the file; an empty string when done, else why not.
  std::string Save(const std::string& path);
  // Takes the game back from the file; true when one was restored. A damaged file is told.
  bool Restore(const std::string& path);
  // Forgets the saved game.
  static void Forget(const std::string& path);
  // The user's file: game.txt in the data folder.
  static std::string DefaultPath();

 private:
  PlayWindow& window_;
  GameTimer& timer_;
  UndoControls& undo_;
  GameLog& log_;
};

}  // namespace tilora::ui
