// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic keys: P reports the board's parity, C exchanges two tiles (which changes the
// parity) and colours the board by whether it can still reach its goal.
#include <cstdio>

#include "ui/window/Form1.h"

void TForm1::FormKeyPress(QChar key) {
  if (paritycount == 0 && cheatcount == 0) MemoClear();
  const QChar upper = key.toUpper();
  if (upper == QLatin1Char('P')) {
    ++paritycount;
    MemoAdd("Parity=" + std::to_string(board->GetParity(board->cells)));
  }
  if (upper == QLatin1Char('C')) {
    ++cheatcount;
    MemoAdd("Cheat count " + std::to_string(cheatcount));
    ExchangeForCheat();
    board->SetColour(board->GetParity(board->cells) == board->targetparity ? tilora::clGreen : tilora::clRed);
    char line[64];
    std::snprintf(line, sizeof line, "Cheat count %d,  Parity=%d", static_cast<int>(cheatcount),
                  board->GetParity(board->cells));
    MemoAdd(line);
    board->RepaintBoard();
    events.Replaced(tilora::ui::PositionChange::CheatExchange);
  }
}

// Draws cells numbered from 1 until a cell p and a neighbour q in the row-by-row order (r 0
// and 1) or in the column (r 2 and 3) both hold a tile, then swaps the two tiles at once. The
// blank, the move counter, the goal and the saved starting position stay as they are.
void TForm1::ExchangeForCheat() {
  EndBoardDrag();
  // The four relations by draw: the next and the previous cell in number, the cell above and
  // the cell below.
  static constexpr int kRelations[4] = {tilora::kRight, tilora::kLeft, tilora::kUp, tilora::kDown};
  const int n = board->Cells();
  int p = 0;
  int q = 0;
  for (;;) {
    p = tilora::Random(n - 1) + 1;
    q = p + tilora::StepOffset(kRelations[tilora::Random(4)], board->ncols);
    if (q >= 1 && q <= n && board->cells[p - 1] != 0 && board->cells[q - 1] != 0) break;
  }
  const int s = board->cells[p - 1];
  const int t = board->cells[q - 1];
  const int sl = board->tileleft[s];
  const int st = board->tiletop[s];
  board->PlaceTile(s, board->tileleft[t], board->tiletop[t]);
  board->PlaceTile(t, sl, st);
  std::swap(board->cells[p - 1], board->cells[q - 1]);
}
