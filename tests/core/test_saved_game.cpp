// SPDX-License-Identifier: GPL-3.0-or-later
// The game kept over a restart: a game played on a board, saved and taken back, goes on as it
// would have (its undos and redos too); every damage of the file gives a fresh game with the file
// set aside; a start with the settings reset forgets it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "DataFolder.h"
#include "GameFixture.h"
#include "RecordingPlatform.h"
#include "TestBoard.h"
#include "play/SavedGame.h"
#include "play/UndoHistory.h"

namespace tilora {
namespace {

using test::DataFolder;
using test::FileBytes;
using test::PutFile;

// A game in play on a 5X4 board in the Spiral goal: scrambled, some moves of the player's, one of
// the program's (a hint, which can be undone as well), two undone.
struct PlayedGame {
  test::RecordingPlatform platform;
  test::TestBoard b{5, 4};
  UndoHistory history;
  SavedGame g;
  bool own = true;

  PlayedGame() {
    b.targettype = 2;
    b.ResetToTarget();
    b.SetLayout(*PlayLetters(b.target, 5, 4, test::WalkFromGoal(5, 4, 2, 30, 8)));
    g.cols = 5;
    g.rows = 4;
    g.targettype = 2;
    g.tab = 1;
    g.start = b.cells;
    g.began = {GameStart::Kind::kScramble, 30};
    g.distance = {22, true};
    std::int64_t clock = 0;
    b.OnMoved = [&](SliderCore&, int, int from, int to) {
      for (int d = 0; d < 4; ++d)
        if (Neighbour(to, d, 5, 4) == from) g.played.Add(d, own, clock += 400);
      history.Played({from, to});
    };
    b.FastMoves(b.LineMoves(b.blankpos % 5 == 0 ? b.blankpos + 3 : b.blankpos - b.blankpos % 5));
    own = false;
    b.FastMoves({Neighbour(b.blankpos, b.blankpos / 5 == 0 ? kDown : kUp, 5, 4)});
    own = true;
    b.FastMoves({Neighbour(b.blankpos, b.blankpos % 5 == 0 ? kRight : kLeft, 5, 4)});
    for (int k = 0; k < 2; ++k) {
      // An undo is a move too; it goes into the moves, not into the history's own steps.
      const CellMove u = *history.NextUndo();
      b.OnMoved = [&](SliderCore&, int, int from, int to) {
        for (int d = 0; d < 4; ++d)
          if (Neighbour(to, d, 5, 4) == from) g.played.Add(d, true, clock += 400);
      };
      b.FastMoves({u.from});
      history.Undone();
    }
    g.position = b.cells;
    g.movecount = b.movecount;
    g.clock = SavedGame::Clock::kRunning;
    g.elapsed = clock;
    g.helped = true;
    g.undo = history.UndoMoves();
    g.redo = history.RedoMoves();
  }
};

TEST(SavedGame, AGameSavedAndTakenBackGoesOnAsItWould) {
  const DataFolder dir("saved-roundtrip");
  const std::string path = dir / "data/game.txt";
  PlayedGame p;
  ASSERT_EQ(CheckSavedGame(p.g), "");
  ASSERT_FALSE(p.g.undo.empty());
  ASSERT_EQ(p.g.redo.size(), 2u);
  EXPECT_EQ(SaveGameFile(path, p.g), "");
  const SavedGameLoad l = LoadSavedGame(path);
  ASSERT_TRUE(l.Restored()) << l.fault;
  EXPECT_EQ(l.game, p.g);
  EXPECT_EQ(l.Message(path), "");
  EXPECT_EQ(FileBytes(path), SavedGameText(p.g));

  // A new board and history from the file make the same undos and redos as the old ones.
  test::TestBoard b(l.game.cols, l.game.rows);
  b.targettype = l.game.targettype;
  b.ResetToTarget();
  ASSERT_TRUE(b.SetLayout(l.game.position));
  UndoHistory h;
  h.Restore(l.game.undo, l.game.redo);
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(b.MoveTile(h.NextRedo()->from));
    ASSERT_TRUE(p.b.MoveTile(p.history.NextRedo()->from));
    h.Redone();
    p.history.Redone();
    EXPECT_EQ(b.cells, p.b.cells);
  }
  while (h.CanUndo()) {
    ASSERT_TRUE(b.MoveTile(h.NextUndo()->from));
    h.Undone();
  }
  // All undone: the board is back at the game's start.
  EXPECT_EQ(b.cells, l.game.start);
}

TEST(SavedGame, TheTextIsTheDocumentedOne) {
  SavedGame g;
  g.cols = 2;
  g.rows = 2;
  g.start = {1, 2, 0, 3};
  g.position = {1, 2, 3, 0};
  g.movecount = 1;
  g.clock = SavedGame::Clock::kFinished;
  g.elapsed = 1250;
  g.began = {GameStart::Kind::kPaste, 0};
  g.undo = {{3, 2}};
  g.played.Add(kRight, true, 0);
  EXPECT_EQ(SavedGameText(g),
            "tilora-saved-game 1\nsize 2X2\ngoal standard\ntab 0\nstart (1,2,0,3)\nposition (1,2,3,0)\nmoves 1\n"
            "clock finished 1250\nhelped 0\nbegan paste\ndistance -\nundo 3>2\nredo\nletters R\ntimes 0\nend\n");
  EXPECT_EQ(ReadSavedGameText(SavedGameText(g)), g);
}

// Each line of a good file changed, dropped, doubled or moved: never a game, always a reason.
TEST(SavedGame, EachDamageOfTheFileIsFound) {
  PlayedGame p;
  const std::string good = SavedGameText(p.g);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < good.size();) {
    const std::size_t nl = good.find('\n', at);
    lines.push_back(good.substr(at, nl - at));
    at = nl + 1;
  }
  const auto with = [&](std::size_t k, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == k ? line : lines[i]) + "\n";
    return text;
  };
  const std::string start = lines[4].substr(6), position = lines[5].substr(9);
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "is not a saved game of this version"},
      {"tilora-saved-game 2\n" + good.substr(20), "is not a saved game of this version"},
      {good.substr(0, good.size() - 4), "is not whole"},
      {good.substr(0, good.size() - 1), "ends in the middle of a line"},
      {good + "end\n", "is not whole"},
      {with(1, "size 5x4"), "has a damaged line size"},
      {with(1, "size 11X4"), "has a damaged line size"},
      {with(2, "goal Spiral"), "has a damaged line goal"},
      {with(3, "goal standard"), "has no line tab where it belongs"},
      {with(3, "tab 16"), "has a damaged line tab"},
      {with(3, "tab "), "has a damaged line tab"},
      {with(3, "tab"), "has a damaged line tab"},
      {with(4, "start (1,2,3)"), "has a damaged line start"},
      {with(5, "position " + start.substr(0, start.size() - 1) + ",)"), "has a damaged line position"},
      {with(6, "moves -1"), "has a damaged line moves"},
      {with(7, "clock ticking 5"), "has a damaged line clock"},
      {with(7, "clock running"), "has a damaged line clock"},
      {with(7, "clock waiting 5"), "holds a game that cannot be: its clock is out of range"},
      {with(8, "helped yes"), "has a damaged line helped"},
      {with(9, "began scramble"), "has a damaged line began"},
      {with(10, "distance 2.5"), "has a damaged line distance"},
      {with(11, "undo 3>"), "has a damaged line undo"},
      {with(11, "undo 0>1 "), "has a damaged line undo"},
      {with(11, "undo 0>1"), "holds a game that cannot be: its undo steps do not fit its position"},
      {with(12, "redo 100>1"), "has a damaged line redo"},
      {with(12, "redo 0>1"), "holds a game that cannot be: its redo steps do not fit its position"},
      {with(13, "letters -"), "has damaged lines letters and times"},
      {with(13, "letters " + lines[13].substr(8) + "L"), "has damaged lines letters and times"},
      {with(14, "times 0"), "has damaged lines letters and times"},
      {with(4, "start " + position), "holds a game that cannot be: its moves do not lead from its start to its position"},
      {with(6, "undo") , "has no line moves where it belongs"},
      {with(15, "fin"), "is not whole"},
      {good.substr(0, good.find('\n')) + "\r\n" + good.substr(good.find('\n') + 1), "is not a text file"},
      {std::string("tilora-saved-game 1\n\0", 21), "is not a text file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string fault;
    EXPECT_FALSE(ReadSavedGameText(c.text, &fault).has_value());
    EXPECT_EQ(fault, c.fault);
  }
  // Undo and redo steps that do not fit together are refused too, and so is a position that
  // cannot be reached from its start.
  SavedGame g = p.g;
  std::swap(g.redo.front(), g.redo.back());
  EXPECT_EQ(CheckSavedGame(g), "its redo steps do not fit its position");
  g = p.g;
  g.played = GameMoves{};
  g.played.kept = false;
  EXPECT_EQ(CheckSavedGame(g), "");  // too many moves to keep: only the steps and parity are checked
  std::swap(g.position[0] == 0 ? g.position[1] : g.position[0], g.position[2] == 0 ? g.position[3] : g.position[2]);
  EXPECT_EQ(CheckSavedGame(g), "its position cannot be reached from its start");
}

TEST(SavedGame, ADamagedFileGivesAFreshGameAndIsSetAside) {
  const DataFolder dir("saved-damaged");
  const std::string path = dir / "game.txt";
  EXPECT_EQ(LoadSavedGame(path).state, SavedGameLoad::State::kNone);
  PutFile(path, "tilora-saved-game 1\nsize 4X4\n");
  const SavedGameLoad l = LoadSavedGame(path);
  EXPECT_EQ(l.state, SavedGameLoad::State::kSetAside);
  EXPECT_EQ(l.fault, "is not whole");
  EXPECT_EQ(l.setaside, path + ".damaged");
  EXPECT_EQ(FileBytes(path + ".damaged"), "tilora-saved-game 1\nsize 4X4\n");
  EXPECT_EQ(l.Message(path), "The saved game " + path + " is not whole; it has been set aside as " + path +
                                 ".damaged, and a new game begins.");
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(LoadSavedGame(path).fault, "is not a regular file");
  // With every name for a damaged file taken the file stays, and the next save replaces it.
  for (int n = 3; n <= 9; ++n) PutFile(path + ".damaged." + std::to_string(n), "older");
  PutFile(path, "garbage\n");
  const SavedGameLoad stuck = LoadSavedGame(path);
  EXPECT_EQ(stuck.state, SavedGameLoad::State::kUnusable);
  PlayedGame p;
  EXPECT_EQ(SaveGameFile(path, p.g), "");
  EXPECT_TRUE(LoadSavedGame(path).Restored());
  // A game that cannot be is not written.
  SavedGame bad = p.g;
  bad.tab = 99;
  EXPECT_EQ(SaveGameFile(path, bad), "the game cannot be saved: its tab is none of the window's");
  EXPECT_TRUE(LoadSavedGame(path).Restored());
}

TEST(SavedGame, ResettingTheSettingsForgetsTheGame) {
  const DataFolder dir("saved-reset");
  const std::string path = dir / "game.txt";
  PlayedGame p;
  ASSERT_EQ(SaveGameFile(path, p.g), "");
  EXPECT_TRUE(RemoveSavedGame(path));
  EXPECT_EQ(LoadSavedGame(path).state, SavedGameLoad::State::kNone);
  EXPECT_TRUE(RemoveSavedGame(path));
}

}  // namespace
}  // namespace tilora
