// SPDX-License-Identifier: GPL-3.0-or-later
// The timer and the records of games played by hand. A game runs from a start position to the
// goal: its clock starts at the first move and stops at the goal, its moves are counted (an
// undo takes one off), and it makes a record only when it began from a position of its own
// (scrambled, set up or pasted, or that same position again) that was far enough from the goal
// (see play/TypicalLengths.h), and the solver did not help. Records keep the best time and the
// fewest moves for each size and goal, with the optimal length of that game's start.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/SliderCore.h"

namespace tilora {

// Whole seconds as "m:ss"; the minutes grow past 59 ("75:02").
std::string ClockText(double seconds);

// What the optimal solver found about a start: its optimal length, or a lower bound of it.
struct StartDistance {
  std::int32_t moves = -1;  // -1: nothing known
  bool exact = false;       // false: a lower bound (5X5, or learnt after the first moves)
  bool Known() const { return moves >= 0; }
  bool operator==(const StartDistance&) const = default;
};

struct Best {
  std::int64_t millis = -1;  // best time; -1 when none
  std::int32_t moves = -1;   // fewest moves; -1 when none
  StartDistance optimal;     // of the start of the game with the fewest moves
  bool Has() const { return millis >= 0 && moves >= 0; }
};

class RecordBook {
 public:
  // Records are kept per size and goal, as in "4X4 Standard".
  static std::string Key(std::string_view size, std::string_view goal);
  Best Find(const std::string& key) const;

  struct Bettered {
    bool time = false;
    bool moves = false;
    bool Any() const { return time || moves; }
  };
  // A finished game's figures; each that beats the record (or is the first) becomes it. The
  // start's distance goes with the fewest moves.
  Bettered Offer(const std::string& key, std::int64_t millis, std::int32_t moves, StartDistance start = {});
  // An entry read back from storage; false, and nothing kept, for figures no game can make.
  bool Restore(const std::string& key, std::int64_t millis, std::int32_t moves, StartDistance start = {});
  const std::map<std::string, Best>& Entries() const { return best_; }

  // An entry as the settings keep it: "millis,moves,optimal,exact" (exact 1, or 0 for a lower
  // bound), or "millis,moves" when the start's distance is not known.
  static std::string EntryText(const Best& b);
  // Such a text read back (also the two-figure entries kept before the distance was); false,
  // and nothing kept, for one that is damaged.
  bool RestoreText(const std::string& key, std::string_view text);

  // "Best 1:23, 45 moves (optimal 41)" (a lone move is "1 move"; "(optimal at least 41)" for a
  // lower bound; without the part in brackets when the start's distance is not known).
  static std::string Line(const Best& b);

 private:
  std::map<std::string, Best> best_;
};

class GameTally {
 public:
  enum class State { Waiting, Running, Finished };
  // Why a finished game does or does not go to the records.
  enum class Standing {
    Counts,
    Helped,     // the solver helped
    NotItsOwn,  // it did not begin from a position of its own (or began at the goal)
    TooNear,    // its start was not shown to be far enough from the goal
  };

  // What a start needs for a record: a scramble of at least `scramble` moves, or at least
  // `length` moves from the goal. Both 0 (as at first): any start of its own will do.
  void Require(int scramble, int length);
  int RequiredLength() const { return needlength_; }
  // A new game from `start`: the clock waits for the first move. `fresh` says the position was
  // just made (scrambled, set up, pasted), `scrambled` how many scramble moves made it (0 when
  // it was not scrambled); a game from the goal itself makes no record.
  void Begin(const TBoardRecs& start, bool fresh, const TBoardRecs& goal, int scrambled = 0);
  // A move of the player's at time `now` (in days): the first starts the clock. delta is +1,
  // or -1 for an undo. Nothing once the game is finished.
  void Move(double now, int delta);
  // A move the player did not make (the solver's): it counts only toward how far the position
  // may have gone from the start.
  void OtherMove();
  // The optimal solver found the position `at` that the game has reached to be `moves` from the
  // goal (a lower bound when !exact). At the start itself this is the start's distance;
  // elsewhere, less the moves made since the start, a lower bound of it. Nothing once the game
  // is finished: a game is judged by what was known when it ended.
  void Distance(const TBoardRecs& at, int moves, bool exact);
  // The solver helped while the board showed `at`: this game makes no record, and neither does
  // a later game from its start or from `at`.
  void Help(const TBoardRecs& at);
  // The board reached its goal at `now`: the clock stops (a game the solver finished before the
  // first move took no time). True when this finished the game.
  bool Finish(double now);
  // Takes back a game kept over a restart, after Begin from its start: the clock in `state` with
  // `elapsed` ms on it at `now` (a running clock runs on from there), `moves` of the player's,
  // `steps` moves in all since the start, the help and what is known of the start's distance.
  void Resume(State state, double now, std::int64_t elapsed, std::int32_t moves, std::int32_t steps, bool helped,
              StartDistance start);

  State Now() const { return state_; }
  double Seconds(double now) const;
  std::int64_t Millis(double now) const;
  std::int32_t Moves() const { return moves_; }
  bool Helped() const { return helped_; }
  // What is known of the start's distance from the goal.
  StartDistance Start() const { return startdistance_; }
  Standing Judge() const;
  // A finished game that goes to the records: it began from a position of its own, far enough
  // from the goal, and the solver did not help.
  bool Countable() const { return Judge() == Standing::Counts; }

 private:
  State state_ = State::Waiting;
  double started_ = 0;
  double stopped_ = 0;
  std::int32_t moves_ = 0;
  std::int32_t steps_ = 0;  // every move since the start, undos and the solver's included
  bool helped_ = false;
  bool eligible_ = false;
  int needscramble_ = 0;
  int needlength_ = 0;
  int scrambled_ = 0;
  StartDistance startdistance_;
  TBoardRecs start_;
  TBoardRecs fresh_;  // the last position made by a scramble, setup or paste
  int freshscrambled_ = 0;
  StartDistance freshdistance_;
  std::vector<TBoardRecs> helpedat_;  // positions the solver has helped from, newest last
};

}  // namespace tilora
