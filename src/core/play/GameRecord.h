// SPDX-License-Identifier: GPL-3.0-or-later
// What the game history and the saved game both keep of a game: how it started, the moves made on
// the board with their moments, and the texts these are written as. Every text is read back
// strictly: anything that is not exactly what the writer makes is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"
#include "play/Records.h"

namespace tilora {

// Figures no game reaches: a file that holds more is damaged.
inline constexpr std::int64_t kMostGameMillis = 1000LL * 60 * 60 * 24 * 365;
inline constexpr std::int32_t kMostGameMoves = 100000000;

// How a game began.
struct GameStart {
  enum class Kind {
    kShuffle,   // a uniformly random position (board/Shuffle.h)
    kScramble,  // `moves` random moves from the goal
    kSetup,     // tiles exchanged in setup mode
    kPaste,     // a layout pasted
    kLayout,    // a layout given at the start of the program
    kAgain,     // the start of an earlier game, played again
  };
  Kind kind = Kind::kShuffle;
  std::int32_t moves = 0;  // kScramble: how many, 1 or more; 0 for the others
  bool operator==(const GameStart&) const = default;
};

// "shuffle", "scramble 100", "setup", "paste", "layout" or "again".
std::string GameStartText(const GameStart& s);
std::optional<GameStart> ReadGameStart(std::string_view text);

// A start's distance from the goal: "52" (its optimal length), ">=52" (a lower bound) or "-"
// (not known).
std::string DistanceText(const StartDistance& d);
std::optional<StartDistance> ReadDistance(std::string_view text);

// The moves made on the board during a game, from its start: every move, the player's own and the
// program's (a hint, a solution played), undos too, each with its moment on the game's clock.
// Played from the start they give the board as it is, and for a finished game its goal.
struct GameMoves {
  // The most moves kept: a game with more keeps none (and says so), so what is kept always plays
  // from the start.
  static constexpr std::size_t kMost = 20000;

  bool kept = true;                 // false once the game has had more than kMost moves
  std::string letters;              // the way the blank went: L U R D the player's, l u r d the program's
  std::vector<std::int64_t> times;  // each move's moment in milliseconds, never decreasing

  // A move in `direction` (kLeft to kDown) at `at` ms; `own` when the player made it.
  void Add(int direction, bool own, std::int64_t at);
  void Clear() { *this = GameMoves{}; }
  // The player's own moves: the upper-case letters.
  std::size_t OwnCount() const;
  bool operator==(const GameMoves&) const = default;
};

// The letters as the files keep them: "-" when not kept, else the letters (possibly none).
std::string MoveLettersText(const GameMoves& m);
// The moments as the files keep them: the first, then each one's distance from the one before,
// separated by commas.
std::string MoveTimesText(const GameMoves& m);
// Both read back and checked together (letters only from "LURDlurd", as many moments as
// letters, none decreasing, none past kMostGameMillis, at most kMost of them).
std::optional<GameMoves> ReadGameMoves(std::string_view letters, std::string_view times);

// The board after the letters (either case) are played from `start` on a board of cols x rows;
// nullopt when one would take the blank off the board, or `start` has no blank.
std::optional<TBoardRecs> PlayLetters(const TBoardRecs& start, int cols, int rows, std::string_view letters);

// A layout as the files keep it, the window's text form, read for a board of cols x rows;
// nullopt unless it is exactly what CellsToText writes for a layout of that size.
std::optional<TBoardRecs> ReadLayoutField(std::string_view text, int cols, int rows);

// Whole numbers as the files keep them: decimal digits only, no sign, no leading zeros, at most
// `most`; nullopt otherwise.
std::optional<std::int64_t> ReadWhole(std::string_view text, std::int64_t most);

}  // namespace tilora
