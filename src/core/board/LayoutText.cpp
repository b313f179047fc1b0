// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/LayoutText.h"

#include <vector>

namespace tilora {

namespace {

// Turns the text of a layout into cells through a chain of checks that stops at the first fault.
// Both public readers go through Read, one passing a size index and the other the board's
// dimensions. Read trims the text, splits it at the commas, converts the pieces, settles the board
// size and only then holds the numbers against that board. What was learned before a fault, such
// as the length or the count, stays in the result, while the cells are emptied.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Six digits keep a value below 1000000, so the digit by digit sum in Read cannot overflow an int.
constexpr std::size_t kMostDigits = 6;

// Reads for `given` when there is one; else for the size of that index in kBoardSizes, or with
// index -1 for the size the count gives.
TLayoutText Read(std::string_view text, int size, const TBoardDims* given) {
  TLayoutText r;
  const auto fail = [&r](TLayoutFault f) {
    r.fault = f;
    r.cells.clear();
    return r;
  };
  const std::string_view t = Trimmed(text);
  r.length = t.size();
  if (t.empty()) return fail(TLayoutFault::kEmpty);
  if (t.size() > kLongestLayoutText) return fail(TLayoutFault::kTooLong);
  if (t.front() != '(') return fail(TLayoutFault::kNoOpening);
  if (t.size() < 2 || t.back() != ')') return fail(TLayoutFault::kNoClosing);

  // Every piece first, so that the count is known whatever is wrong with a piece.
  std::string_view body = t.substr(1, t.size() - 2);
  if (Trimmed(body).empty()) return fail(TLayoutFault::kNoNumbers);
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t comma = body.find(',');
    // Without a further comma, substr takes all that is left. A closing comma as in "(1,2,)"
    // leaves one last empty piece, which is reported as a missing number.
    pieces.push_back(Trimmed(body.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 1);
  }
  r.count = static_cast<int>(pieces.size());

  std::vector<int> numbers;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) return fail(TLayoutFault::kMissingNumber);
    bool digits = piece.size() <= kMostDigits;
    for (const char c : piece) digits = digits && c >= '0' && c <= '9';
    if (!digits) {
      r.item = std::string(piece);
      return fail(TLayoutFault::kNotANumber);
    }
    int v = 0;
    for (const char c : piece) v = v * 10 + (c - '0');
    numbers.push_back(v);
  }

  TBoardDims dims;
  if (given) {
    if (!IsPlayableSize(given->cols, given->rows)) return fail(TLayoutFault::kUnknownSize);
    dims = *given;
    // A playable size outside the table, such as 7X5, gives -1 here and is still read by its
    // columns and rows.
    size = SizeIndexOf(BoardSizeOf(dims.cols, dims.rows));
  } else if (size < 0) {
    // Eight pieces, for instance, select 4X2.
    size = SizeIndexOf(BoardSizeOfCells(r.count));
    if (size < 0) return fail(TLayoutFault::kNoSuchSize);
    dims = {kBoardSizes[size].cols, kBoardSizes[size].rows};
  } else if (size >= static_cast<int>(std::size(kBoardSizes))) {
    return fail(TLayoutFault::kUnknownSize);
  } else {
    dims = {kBoardSizes[size].cols, kBoardSizes[size].rows};
  }
  r.size = size;
  r.cols = dims.cols;
  r.rows = dims.rows;
  const int n = dims.Cells();
  if (r.count != n) return fail(TLayoutFault::kWrongCount);

  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int v = numbers[i];
    // The range test comes first because v indexes seen. With exactly n numbers, all below n and
    // none repeated, every tile and the blank must be present, so no search for absent ones is
    // needed.
    if (v >= n || seen[static_cast<std::size_t>(v)]) {
      r.item = std::string(pieces[i]);
      r.number = v;
      return fail(v >= n ? TLayoutFault::kNotATile : TLayoutFault::kTwice);
    }
    seen[static_cast<std::size_t>(v)] = true;
    r.cells.push_back(static_cast<std::uint8_t>(v));
  }
  return r;
}

}  // namespace

TLayoutText ReadLayoutText(std::string_view text, int size) { return Read(text, size, nullptr); }

TLayoutText ReadLayoutText(std::string_view text, TBoardDims dims) { return Read(text, -1, &dims); }

}  // namespace tilora
