// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/GameRecord.h"

#include <utility>

#include "board/LayoutText.h"
#include "board/SliderCore.h"

namespace tilora {

namespace {

// Turns the facts kept of a game into short texts and reads them back strictly, and replays kept
// moves on a layout. Each writer has a reader that refuses other spellings by returning nullopt,
// and the number readers share ReadWhole for digits and upper limits. GameMoves::Add gathers
// letters and moments in step, MoveLettersText and MoveTimesText write them as two fields, and
// ReadGameMoves needs both fields to rebuild them. ReadGameMoves checks form only; whether the
// letters fit a board shows when PlayLetters runs them.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string GameStartText(const GameStart& s) {
  switch (s.kind) {
    case GameStart::Kind::kShuffle: return "shuffle";
    case GameStart::Kind::kScramble: return "scramble " + std::to_string(s.moves);
    case GameStart::Kind::kSetup: return "setup";
    case GameStart::Kind::kPaste: return "paste";
    case GameStart::Kind::kLayout: return "layout";
    case GameStart::Kind::kAgain: return "again";
  }
  // Reached only by a kind outside the enumeration; the cases above return for each named one.
  return "shuffle";
}

std::optional<GameStart> ReadGameStart(std::string_view text) {
  using Kind = GameStart::Kind;
  if (text == "shuffle") return GameStart{Kind::kShuffle, 0};
  if (text == "setup") return GameStart{Kind::kSetup, 0};
  if (text == "paste") return GameStart{Kind::kPaste, 0};
  if (text == "layout") return GameStart{Kind::kLayout, 0};
  if (text == "again") return GameStart{Kind::kAgain, 0};
  constexpr std::string_view kScramble = "scramble ";
  if (text.substr(0, kScramble.size()) == kScramble) {
    // The limit is the largest int32, so the cast below cannot lose digits; "scramble 0" is
    // refused by the test for 1 or more.
    const std::optional<std::int64_t> n = ReadWhole(text.substr(kScramble.size()), 2147483647);
    if (n && *n >= 1) return GameStart{Kind::kScramble, static_cast<std::int32_t>(*n)};
  }
  return std::nullopt;
}

std::string DistanceText(const StartDistance& d) {
  if (!d.Known()) return "-";
  return (d.exact ? "" : ">=") + std::to_string(d.moves);
}

std::optional<StartDistance> ReadDistance(std::string_view text) {
  if (text == "-") return StartDistance{};
  // ">=52" gives 52 with exact false, "52" gives 52 with exact true. The prefix is cut off first
  // because ReadWhole takes digits only.
  const bool bound = text.substr(0, 2) == ">=";
  const std::optional<std::int64_t> n = ReadWhole(bound ? text.substr(2) : text, kMostGameMoves);
  if (!n) return std::nullopt;
  return StartDistance{static_cast<std::int32_t>(*n), !bound};
}

// Once kept is false every later call returns at once, so a long game cannot start collecting
// again halfway; Clear makes it true again.
void GameMoves::Add(int direction, bool own, std::int64_t at) {
  if (!kept || direction < 0 || direction > 3) return;
  if (letters.size() >= kMost) {
    // Part of a game would not play from its start: none of it is kept.
    letters.clear();
    times.clear();
    kept = false;
    return;
  }
  if (at < 0) at = 0;
  if (at > kMostGameMillis) at = kMostGameMillis;
  // This comes after the clamp to kMostGameMillis: the last moment already lies within the range,
  // so raising to it cannot leave the range. Equal moments are allowed.
  if (!times.empty() && at < times.back()) at = times.back();  // a clock that went back
  letters += own ? kMoveLetters[direction] : Lower(kMoveLetters[direction]);
  times.push_back(at);
}

std::size_t GameMoves::OwnCount() const {
  std::size_t n = 0;
  for (const char c : letters) n += c >= 'A' && c <= 'Z';
  return n;
}

std::string MoveLettersText(const GameMoves& m) { return m.kept ? m.letters : "-"; }

// Moments 120, 200, 200 become "120,80,0". A kept game without moves gives an empty text, which
// differs from "-".
std::string MoveTimesText(const GameMoves& m) {
  if (!m.kept) return "-";
  std::string text;
  std::int64_t before = 0;
  for (std::size_t i = 0; i < m.times.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(m.times[i] - before);
    before = m.times[i];
  }
  return text;
}

std::optional<GameMoves> ReadGameMoves(std::string_view letters, std::string_view times) {
  GameMoves m;
  if (letters == "-" || times == "-") {
    // Both fields must say "-" together; one alone would leave letters without moments or the
    // reverse.
    if (letters != times) return std::nullopt;
    m.kept = false;
    return m;
  }
  if (letters.size() > GameMoves::kMost) return std::nullopt;
  for (const char c : letters)
    if (DirectionOf(Upper(c)) < 0) return std::nullopt;
  m.letters = std::string(letters);
  std::int64_t at = 0;
  while (!times.empty()) {
    const std::size_t comma = times.find(',');
    const std::optional<std::int64_t> step = ReadWhole(times.substr(0, comma), kMostGameMillis);
    // Comparing with what is left of the limit refuses the step before it is added. The count is
    // checked here too, so a long times field stops at the first moment too many.
    if (!step || *step > kMostGameMillis - at || m.times.size() >= letters.size()) return std::nullopt;
    at += *step;
    m.times.push_back(at);
    if (comma == std::string_view::npos) break;
    times.remove_prefix(comma + 1);
    // Without this test "120," would end the loop as if it were "120".
    if (times.empty()) return std::nullopt;  // a comma at the end
  }
  // Catches too few moments; too many were refused in the loop. Two empty fields pass as a kept
  // game of no moves.
  if (m.times.size() != m.letters.size()) return std::nullopt;
  return m;
}

std::optional<TBoardRecs> PlayLetters(const TBoardRecs& start, int cols, int rows, std::string_view letters) {
  TBoardRecs c = start;
  const int n = cols * rows;
  if (cols < 1 || rows < 1 || static_cast<int>(c.size()) != n) return std::nullopt;
  int blank = BlankOf(c);
  if (blank < 0) return std::nullopt;
  for (const char letter : letters) {
    const int next = Neighbour(blank, DirectionOf(Upper(letter)), cols, rows);
    if (next < 0) return std::nullopt;
    // The blank and its neighbour change places, so `blank` must follow to `next` before the next
    // letter is played.
    std::swap(c[static_cast<std::size_t>(blank)], c[static_cast<std::size_t>(next)]);
    blank = next;
  }
  return c;
}

std::optional<TBoardRecs> ReadLayoutField(std::string_view text, int cols, int rows) {
  TLayoutText r = ReadLayoutText(text, TBoardDims{cols, rows});
  // Writing the cells again and comparing refuses a text that the reader accepts but CellsToText
  // would spell differently.
  if (!r.Ok() || SliderCore::CellsToText(r.cells) != text) return std::nullopt;
  return std::move(r.cells);
}

std::optional<std::int64_t> ReadWhole(std::string_view text, std::int64_t most) {
  // Eighteen digits stay below 10^18, which fits int64, so the sum below cannot overflow before it
  // is compared with `most`. "0" passes, "05" does not.
  if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > most) return std::nullopt;
  return n;
}

}  // namespace tilora
