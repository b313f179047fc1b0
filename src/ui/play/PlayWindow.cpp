// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/play/PlayWindow.h"

#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

void PlayWindow::BeginGameHere(int moves) {
  TSliderBoard* b = Board();
  if (!b) return;
  b->replaystep = 0;
  b->playmode = ChosenPlayMode();
  HideReplay();
  // Must come before ShowMoveCount, which shows the board's own count; 0 begins a game without
  // moves.
  b->movecount = moves;
  ShowMoveCount();
}

}  // namespace tilora::ui
