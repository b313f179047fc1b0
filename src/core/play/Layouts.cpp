// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/Layouts.h"

namespace tilora {

namespace {

// A piece of the user's text, quoted in a message: short, on one line, printable.
std::string Quoted(std::string_view s) {
  constexpr std::size_t kMost = 24;
  std::string q;
  for (std::size_t i = 0; i < s.size() && i < kMost; ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    // The test uses the unsigned value: where char is signed, bytes of 0x80 and up would be
    // negative, count as below 0x20 and turn into "?".
    q += u < 0x20 || u == 0x7f ? '?' : s[i];
  }
  if (s.size() > kMost) q += "...";
  return "\"" + q + "\"";
}

std::string SizeList() {
  std::string list;
  std::size_t k = 0;
  for (const TBoardSize& s : kBoardSizes) {
    // The separator goes before each number, and ++k runs first, so k is the number's place
    // counted from 1. Three counts a, b and c come out as "a, b or c".
    list += ++k == std::size(kBoardSizes) ? " or " : k > 1 ? ", " : "";
    list += std::to_string(s.cols * s.rows);
  }
  return list;
}

// The result doubles as the success flag: LayoutReading::Ok tests for an empty error, so each real
// fault needs words here. board and cells are lambdas so that the board is named only for faults
// whose message uses it.
std::string Words(const TLayoutText& r) {
  const auto board = [&r] { return "the " + BoardSizeName(r.cols, r.rows) + " board"; };
  const auto cells = [&r] { return r.cols * r.rows; };
  const std::string count = std::to_string(r.count);
  switch (r.fault) {
    case TLayoutFault::kNone: return "";
    case TLayoutFault::kEmpty: return "the text is empty";
    case TLayoutFault::kTooLong:
      return "it is " + std::to_string(r.length) + " characters long, far too long for a layout";
    case TLayoutFault::kNoOpening: return "it does not begin with \"(\"";
    case TLayoutFault::kNoClosing: return "it does not end with \")\"";
    case TLayoutFault::kNoNumbers: return "it has no numbers";
    case TLayoutFault::kMissingNumber: return "a number is missing between two commas or at an end";
    case TLayoutFault::kNotANumber: return Quoted(r.item) + " is not a tile number";
    case TLayoutFault::kUnknownSize: return "there is no such board size";
    case TLayoutFault::kNoSuchSize:
      return "it has " + count + " numbers, and no board has " + count + " cells (a board has " + SizeList() + ")";
    case TLayoutFault::kWrongCount:
      return "it has " + count + " numbers, and " + board() + " has " + std::to_string(cells()) + " cells";
    case TLayoutFault::kNotATile:
      return std::to_string(r.number) + " is not a tile of " + board() + " (its tiles are 1 to " +
             std::to_string(cells() - 1) + ", and 0 is the blank)";
    // Number 0 is the blank, so a repeated 0 gets words of its own instead of being called a tile.
    case TLayoutFault::kTwice:
      return r.number == 0 ? "it has two blanks (0 twice)" : "tile " + std::to_string(r.number) + " appears twice";
  }
  // A fault outside the cases still yields words, so it cannot pass for a good layout.
  return "it is not a layout";
}

// Takes the reader's result by value so the cells can be moved out instead of copied. On a fault
// only the error is filled: size stays -1, cols and rows 0 and cells empty, so callers check Ok
// before using them.
LayoutReading Reading(TLayoutText r) {
  LayoutReading reading;
  reading.error = Words(r);
  if (r.Ok()) {
    reading.size = r.size;
    reading.cols = r.cols;
    reading.rows = r.rows;
    reading.cells = std::move(r.cells);
  }
  return reading;
}

}  // namespace

LayoutReading ReadLayout(std::string_view text, int size) { return Reading(ReadLayoutText(text, size)); }

LayoutReading ReadLayout(std::string_view text, TBoardDims dims) { return Reading(ReadLayoutText(text, dims)); }

}  // namespace tilora
