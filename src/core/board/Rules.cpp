// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Rules.h"

#include <iterator>

namespace tilora {

namespace {

// Works out sizes, goals, parity and moves from its arguments alone, keeping no state between
// calls. Size and goal names are looked up in the constant tables without regard to the case of
// ASCII letters. MakeGoal builds the layout of a pattern, GoalCells turns such a layout round into
// a table by tile, and Parity reduces a layout to one bit that callers compare with the goal's.
// LineMoveCells and StepTable describe where the blank can travel.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

}  // namespace

const TBoardSize* FindBoardSize(std::string_view name) {
  for (const TBoardSize& s : kBoardSizes)
    if (SameLetters(name, s.name)) return &s;
  return nullptr;
}

const TBoardSize* BoardSizeOf(int cols, int rows) {
  for (const TBoardSize& s : kBoardSizes)
    if (s.cols == cols && s.rows == rows) return &s;
  return nullptr;
}

// The table's cell counts (4, 9, 16, 25, 8, 12) all differ, so at most one size can match.
const TBoardSize* BoardSizeOfCells(int cells) {
  for (const TBoardSize& s : kBoardSizes)
    if (s.cols * s.rows == cells) return &s;
  return nullptr;
}

// The index is a distance between pointers, so size must point into kBoardSizes itself, not at a
// copy of an entry.
int SizeIndexOf(const TBoardSize* size) { return size ? static_cast<int>(size - kBoardSizes) : -1; }

std::string BoardSizeName(int cols, int rows) { return std::to_string(cols) + "X" + std::to_string(rows); }

std::optional<TBoardDims> ReadBoardSize(std::string_view text) {
  // One side: "2" to "9" or "10".
  const auto side = [](std::string_view s) -> int {
    if (s.size() == 1 && s[0] >= '2' && s[0] <= '9') return s[0] - '0';
    if (s == "10") return 10;
    return -1;
  };
  const std::size_t x = text.find_first_of("Xx");
  if (x == std::string_view::npos) return std::nullopt;
  // The split is at the first X; a second one, as in "3X3X3", falls into the rows part and makes
  // it unreadable.
  const int cols = side(text.substr(0, x)), rows = side(text.substr(x + 1));
  if (cols < 0 || rows < 0) return std::nullopt;
  return TBoardDims{cols, rows};
}

int FindGoal(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kGoalNames)); ++i)
    if (SameLetters(name, kGoalNames[i])) return i;
  return -1;
}

TGoal MakeGoal(int ncols, int nrows, int targettype) {
  TGoal g;
  const int n = ncols * nrows;
  TBoardRecs& goal = g.cells;
  goal.assign(static_cast<std::size_t>(n), 0);
  // On two rows both patterns run right along the top and back along the bottom, so the result is
  // the same layout under the Zigzag code.
  g.targettype = nrows < 3 && targettype == 2 ? 1 : targettype;
  switch (g.targettype) {
    case 1:  // Zigzag: even rows left to right, odd rows right to left
      for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c)
          goal[r * ncols + c] = static_cast<std::uint8_t>(r % 2 == 0 ? r * ncols + c + 1 : r * ncols + ncols - c);
      // With an even number of rows the last one runs right to left and ends in column 0;
      // otherwise the run ends in the last cell. The loop has put n there, which the final
      // assignment replaces with 0.
      g.blank = nrows % 2 == 0 ? n - ncols : n - 1;
      break;
    case 2: {  // Spiral: clockwise inwards from the top left corner
      static constexpr int dr[4] = {0, 1, 0, -1};
      static constexpr int dc[4] = {1, 0, -1, 0};
      // Starting one column left of the board makes the first step to the right enter cell 0.
      int r = 0, c = -1, dir = 0, k = 1;
      // The first run down is one shorter than the column, since the top row already took the
      // corner. Each run then shortens the next one along the same axis: on 4X4 they are 4, 3, 3,
      // 2, 2, 1, 1, which makes 16 cells.
      int hlen = ncols, vlen = nrows - 1;
      while (k <= n && (hlen > 0 || vlen > 0)) {
        const int len = (dir % 2 == 0) ? hlen : vlen;
        for (int s = 0; s < len && k <= n; ++s, ++k) {
          r += dr[dir];
          c += dc[dir];
          if (k < n) goal[r * ncols + c] = static_cast<std::uint8_t>(k);
          else g.blank = r * ncols + c;
        }
        if (dir % 2 == 0) --hlen;
        else --vlen;
        dir = (dir + 1) % 4;
      }
      break;
    }
    default:  // Standard (also for an unknown pattern code)
      for (int i = 0; i < n - 1; ++i) goal[i] = static_cast<std::uint8_t>(i + 1);
      g.blank = n - 1;
      break;
  }
  goal[g.blank] = 0;
  return g;
}

TBoardRecs GoalCells(const TBoardRecs& goal) {
  TBoardRecs goalcell(goal.size(), 0);
  for (std::size_t i = 0; i < goal.size(); ++i) {
    if (goal[i] != 0) {
      // A tile number beyond the layout is passed over, which keeps the write inside the table.
      if (goal[i] < goalcell.size()) goalcell[goal[i]] = static_cast<std::uint8_t>(i);
    } else {
      // No cell index reaches 255, as the largest board ends at cell 99.
      goalcell[0] = 255;
    }
  }
  return goalcell;
}

bool IsPermutation(const TBoardRecs& c, int n) {
  if (n < 0 || static_cast<int>(c.size()) != n) return false;
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  for (const std::uint8_t v : c) {
    if (v >= n || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

int BlankOf(const TBoardRecs& c) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] == 0) return static_cast<int>(i);
  return -1;
}

int Parity(const TBoardRecs& c, int ncols) {
  int sum = 0;
  const int n = static_cast<int>(c.size());
  for (int i = 0; i < n; ++i) {
    // On an even width, a vertical move carries a tile past ncols - 1 others, an odd number, which
    // flips the count of pairs; the blank's row changes by one and cancels that. On an odd width
    // the number passed is even, so the row is left out. On 2X2, 1,2,3,0 gives 0 + 2, parity 0,
    // and 2,1,3,0 gives 1 + 2, parity 1.
    if (c[i] == 0) {
      if (ncols % 2 == 0) sum += i / ncols + 1;
      continue;
    }
    for (int j = 0; j < i; ++j)
      if (c[j] > c[i]) ++sum;
  }
  return sum % 2;
}

std::vector<int> LineMoveCells(int cell, int blank, int ncols, int nrows) {
  std::vector<int> cells;
  const int n = ncols * nrows;
  if (ncols < 1 || nrows < 1 || cell < 0 || cell >= n || blank < 0 || blank >= n || cell == blank) return cells;
  int step = 0;
  if (cell / ncols == blank / ncols) step = cell > blank ? 1 : -1;
  else if (cell % ncols == blank % ncols) step = cell > blank ? ncols : -ncols;
  else return cells;
  // The loop needs no bound of its own: cell lies on this line and differs from blank, so the
  // steps must reach it. From blank 0 to cell 3 on 4X4 the result is 1, 2, 3.
  for (int c = blank + step;; c += step) {
    cells.push_back(c);
    if (c == cell) break;
  }
  return cells;
}

TStepTable StepTable(int ncols, int nrows) {
  TStepTable t{};
  // Entries for cells past the board keep -1, so they offer no step in any direction.
  for (auto& row : t) row.fill(-1);
  const int n = ncols * nrows;
  for (int c = 0; c < n && c < kMaxBoardCells; ++c)
    for (int d = 0; d < 4; ++d) t[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)] =
        static_cast<std::int8_t>(Neighbour(c, d, ncols, nrows));
  return t;
}

}  // namespace tilora
