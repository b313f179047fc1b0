// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/Records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tilora {

namespace {

// Keeps the best figures for each key and follows one game at a time to tell its time, its moves
// and whether it counts. RecordBook holds the shortest time and the fewest moves, and its stored
// texts come back through Restore. GameTally is set up by Begin, fed by Move, OtherMove, Distance
// and Help, and closed by Finish; Judge weighs what they gathered. Its clock starts at the first
// Move, and a finished game ignores further moves and distances until Begin or Resume sets a new
// state. The moments passed as `now` are in days, hence this factor.
constexpr double kSecondsPerDay = 86400.0;
// Figures no game reaches: a record read back beyond them is damaged.
constexpr std::int64_t kMostMillis = 1000LL * 60 * 60 * 24 * 365;
constexpr std::int32_t kMostMoves = 100000000;
// How many helped positions GameTally remembers; beyond that the oldest is forgotten.
constexpr std::size_t kHelpedKept = 16;

}  // namespace

// Fractions are cut and minutes are not split into hours: 75.9 gives "1:15" and 3725 gives
// "62:05".
std::string ClockText(double seconds) {
  if (!(seconds > 0)) seconds = 0;  // also for a clock that went backwards
  // The cap keeps the value within int64, since converting a larger double would be undefined.
  const auto whole = static_cast<std::int64_t>(std::min(seconds, 1e12));
  const std::int64_t s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

std::string RecordBook::Key(std::string_view size, std::string_view goal) {
  return std::string(size) + " " + std::string(goal);
}

// A missing key gives an empty Best and, unlike operator[], adds no entry to the book.
Best RecordBook::Find(const std::string& key) const {
  const auto it = best_.find(key);
  return it == best_.end() ? Best{} : it->second;
}

// Time and moves are judged apart, so the two figures of one entry may come from different games.
// A negative figure means none yet, and an equal one betters nothing. Impossible input returns
// before best_[key] could create an entry.
RecordBook::Bettered RecordBook::Offer(const std::string& key, std::int64_t millis, std::int32_t moves,
                                       StartDistance start) {
  Bettered b;
  if (millis < 0 || moves < 0) return b;
  Best& r = best_[key];
  if (r.millis < 0 || millis < r.millis) {
    r.millis = millis;
    b.time = true;
  }
  if (r.moves < 0 || moves < r.moves) {
    r.moves = moves;
    // The distance belongs to the game with the fewest moves, so it changes with that figure and
    // not with the time. One above the moves, such as 70 for a game of 60, is dropped.
    r.optimal = start.Known() && start.moves <= moves ? start : StartDistance{};
    b.moves = true;
  }
  return b;
}

// Puts the entry in place of what the key held, without comparing the two as Offer does.
bool RecordBook::Restore(const std::string& key, std::int64_t millis, std::int32_t moves, StartDistance start) {
  if (key.empty() || millis < 0 || millis > kMostMillis || moves < 1 || moves > kMostMoves) return false;
  // No game takes fewer moves than its start's optimal length.
  if (start.moves < -1 || start.moves > moves) return false;
  if (!start.Known()) start = StartDistance{};
  best_[key] = Best{millis, moves, start};
  return true;
}

// A best of 65432 ms and 60 moves with an exact distance of 52 gives "65432,60,52,1"; a lower
// bound ends in 0, and an unknown distance leaves just the first two figures.
std::string RecordBook::EntryText(const Best& b) {
  std::string text = std::to_string(b.millis) + "," + std::to_string(b.moves);
  if (b.optimal.Known()) text += "," + std::to_string(b.optimal.moves) + (b.optimal.exact ? ",1" : ",0");
  return text;
}

bool RecordBook::RestoreText(const std::string& key, std::string_view text) {
  // Whole numbers in decimal, blanks around them allowed, nothing else.
  std::vector<std::int64_t> figures;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view field = text.substr(0, comma);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The parse must end exactly at the field's end, so "12x" fails, as does a number too large
    // for int64. A fifth figure is refused here, and a comma at the end leaves an empty field,
    // which fails too.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() || figures.size() == 4) return false;
    figures.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The distance and its exact flag come as a pair, so three figures are no entry.
  if (figures.size() != 2 && figures.size() != 4) return false;
  if (figures[1] > kMostMoves) return false;
  StartDistance start;
  if (figures.size() == 4) {
    if (figures[2] < 0 || figures[2] > kMostMoves || (figures[3] != 0 && figures[3] != 1)) return false;
    start = StartDistance{static_cast<std::int32_t>(figures[2]), figures[3] == 1};
  }
  return Restore(key, figures[0], static_cast<std::int32_t>(figures[1]), start);
}

// 65432 ms, 60 moves and a bound of 52 read "Best 1:05, 60 moves (optimal at least 52)".
std::string RecordBook::Line(const Best& b) {
  if (!b.Has()) return {};
  std::string line = "Best " + ClockText(static_cast<double>(b.millis) / 1000.0) + ", " + std::to_string(b.moves) +
                     (b.moves == 1 ? " move" : " moves");
  if (b.optimal.Known())
    line += std::string(" (optimal ") + (b.optimal.exact ? "" : "at least ") + std::to_string(b.optimal.moves) + ")";
  return line;
}

void GameTally::Require(int scramble, int length) {
  needscramble_ = std::max(0, scramble);
  needlength_ = std::max(0, length);
}

// A start that is not fresh can still equal the last fresh one, as when a game is begun again; it
// then regains its scramble count and known distance. fresh_ must be updated before it is compared
// below.
void GameTally::Begin(const TBoardRecs& start, bool fresh, const TBoardRecs& goal, int scrambled) {
  state_ = State::Waiting;
  started_ = stopped_ = 0;
  moves_ = 0;
  steps_ = 0;
  if (fresh) {
    // The same position made again keeps what is known of its distance.
    if (start != fresh_) freshdistance_ = StartDistance{};
    fresh_ = start;
    freshscrambled_ = std::max(0, scrambled);
  }
  start_ = start;
  // A start already at the goal is never eligible.
  eligible_ = start != goal && start == fresh_;
  // Back to a start of its own: what made it and what is known of it still hold.
  scrambled_ = eligible_ ? freshscrambled_ : 0;
  startdistance_ = eligible_ ? freshdistance_ : StartDistance{};
  // Starting again from a position where help was given, or from the start of a helped game, does
  // not wipe out the help.
  helped_ = std::find(helpedat_.begin(), helpedat_.end(), start) != helpedat_.end();
}

void GameTally::Move(double now, int delta) {
  if (state_ == State::Finished) return;
  if (state_ == State::Waiting) {
    state_ = State::Running;
    started_ = now;
  }
  // delta may be negative to take moves back, but the count stops at 0. steps_ grows regardless,
  // because Distance needs every change of the board.
  moves_ = std::max(0, moves_ + delta);
  ++steps_;
}

void GameTally::OtherMove() {
  // Counts the step without starting the clock or adding to the player's moves.
  if (state_ != State::Finished) ++steps_;
}

void GameTally::Distance(const TBoardRecs& at, int moves, bool exact) {
  if (state_ == State::Finished || moves < 0) return;
  StartDistance d;
  if (at == start_) {
    d = StartDistance{moves, exact};
  } else {
    // Each move since the start takes the position at most one move nearer the goal.
    if (moves - steps_ < 0) return;
    // A position 50 moves from the goal after 3 steps means the start was at least 47 away. The
    // way taken may not have been the shortest, so this is only a bound.
    d = StartDistance{moves - steps_, false};
  }
  StartDistance& known = startdistance_;
  if (known.exact) return;
  // An exact length replaces any bound; a bound replaces only a lower one.
  if (d.exact || !known.Known() || d.moves > known.moves) known = d;
  // Stored with the fresh start too, so that Begin can give it back when the same position is
  // played again.
  if (start_ == fresh_) freshdistance_ = known;
}

// The order decides the answer: help outweighs everything, then the start must be eligible. A long
// enough scramble counts without a known distance; otherwise the distance must reach needlength_,
// and a length of 0 lets any eligible start count.
GameTally::Standing GameTally::Judge() const {
  if (helped_) return Standing::Helped;
  if (!eligible_) return Standing::NotItsOwn;
  if (needscramble_ > 0 && scrambled_ >= needscramble_) return Standing::Counts;
  if (needlength_ == 0 || (startdistance_.Known() && startdistance_.moves >= needlength_)) return Standing::Counts;
  return Standing::TooNear;
}

void GameTally::Help(const TBoardRecs& at) {
  helped_ = true;
  const auto remember = [this](const TBoardRecs& p) {
    if (p.empty() || std::find(helpedat_.begin(), helpedat_.end(), p) != helpedat_.end()) return;
    helpedat_.push_back(p);
    if (helpedat_.size() > kHelpedKept) helpedat_.erase(helpedat_.begin());
  };
  // Both are kept, so a later game from either the start or the place of the help begins as
  // helped.
  remember(start_);
  remember(at);
}

// True only for the call that ends the game, so a repeated call neither moves the end time nor
// reports a second finish.
bool GameTally::Finish(double now) {
  if (state_ == State::Finished) return false;
  // A game the solver finished before the player's first move took no time.
  stopped_ = state_ == State::Running ? now : started_;
  state_ = State::Finished;
  return true;
}

// Leaves start_ and eligible_ alone, so Begin with the game's start has to come first; called
// afterwards it would wipe the restored figures.
void GameTally::Resume(State state, double now, std::int64_t elapsed, std::int32_t moves, std::int32_t steps,
                       bool helped, StartDistance start) {
  state_ = state;
  const double days = static_cast<double>(std::clamp<std::int64_t>(elapsed, 0, kMostMillis)) / 1000.0 / kSecondsPerDay;
  // The start is set back from now: 90000 ms gives 90/86400 of a day, so the clock goes on from 90
  // seconds.
  started_ = state == State::Waiting ? 0 : now - days;
  stopped_ = state == State::Finished ? now : 0;
  moves_ = std::clamp(moves, 0, kMostMoves);
  steps_ = std::max(0, steps);
  // Only ever sets the flag, so help that Begin found for this start is not cleared.
  if (helped) helped_ = true;
  if (start.Known() && !startdistance_.exact) startdistance_ = start;
}

double GameTally::Seconds(double now) const {
  switch (state_) {
    case State::Waiting: return 0;
    // A clock set back during the game gives 0 instead of a negative time.
    case State::Running: return std::max(0.0, (now - started_) * kSecondsPerDay);
    case State::Finished: return std::max(0.0, (stopped_ - started_) * kSecondsPerDay);
  }
  return 0;
}

std::int64_t GameTally::Millis(double now) const {
  // Rounds to the nearest millisecond, 12.3456 s giving 12346. The cap comes before the
  // multiplication so that llround stays within its range.
  return static_cast<std::int64_t>(std::llround(std::min(Seconds(now), 1e12) * 1000.0));
}

}  // namespace tilora
