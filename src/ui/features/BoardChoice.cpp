// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/BoardChoice.h"

#include <QPushButton>
#include <random>

#include "board/Shuffle.h"
#include "platform/Platform.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

BoardChoice::BoardChoice(PlayWindow& window) : window_(window) {
  sizebutton = MakePlacedButton(window_.PlayPage(), "CustomSizeBtn", QStringLiteral("Custom size..."));
  sizebutton->setToolTip(QStringLiteral("A board of any size from 2X2 to 10X10, columns by rows, such as 7X5"));
  shufflebutton = MakePlacedButton(window_.PlayPage(), "ShuffleBtn", QStringLiteral("Shuffle"));
  shufflebutton->setToolTip(QStringLiteral("A new game from a random position that can be solved"));
  for (QPushButton* b : {sizebutton, shufflebutton}) NarrowToFit(b, b->text(), b->width() - 8);
  QObject::connect(sizebutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { AskSize(); }); });
  QObject::connect(shufflebutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { Shuffle(); }); });
  // Both buttons follow the busy state, so they are disabled while a command or solve keeps the
  // window busy.
  QObject::connect(&window_.Events(), &PlayEvents::busyChanged, this, [this] { Refresh(); });
}

void BoardChoice::AskSize() {
  const TSliderBoard* b = window_.Board();
  // Tested here too, as this can be called without going through the button, which is disabled
  // while busy.
  if (window_.Events().Busy() || !b) return;
  std::string text = BoardSizeName(b->ncols, b->nrows);
  if (AskText("Board size: columns X rows, each from 2 to 10, for example 7X5", text)) TakeSize(text);
}

bool BoardChoice::TakeSize(const std::string& text) {
  const std::optional<TBoardDims> dims = ReadBoardSize(text);
  if (!dims) {
    // The message quotes at most 20 characters: a text of 25 shows its first 20 and then "...".
    // Control characters become '?' so that a line break cannot split the message. The cast to
    // unsigned char keeps bytes above 0x7F from counting as negative and being replaced too.
    std::string shown = text.substr(0, 20);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    ShowMessage("Not a board size: '" + shown + (text.size() > 20 ? "...'" : "'") +
                ". Give columns X rows, each from 2 to 10, for example 7X5.");
    return false;
  }
  const TBoardDims d = *dims;
  // The size is captured by value because the command may run after this function has returned.
  // True therefore means that the size was accepted, not that the board is already built.
  window_.Command([this, d] { window_.SelectBoardSize(d.cols, d.rows); });
  return true;
}

void BoardChoice::Shuffle() {
  if (window_.Events().Busy()) return;
  window_.Command([this] { ShuffleNow(); });
}

void BoardChoice::ShuffleNow() {
  TSliderBoard* b = window_.Board();
  // Checked when the command runs, not only when it was asked for, since the board or its moves
  // may have changed in between.
  if (!b || window_.MovesUnderWay()) return;
  window_.EndBoardDrag();
  // The generator is seeded from the platform's random numbers, so a test or a storm that fixes
  // those gets the same positions.
  std::seed_seq seed{Random(1 << 16), Random(1 << 16), Random(1 << 16)};
  std::mt19937 g(seed);
  // A refused layout ends here, before the counter, the saved start or the statistics are touched,
  // so the game under way keeps them.
  if (!b->SetLayout(ShuffledLayout(b->ncols, b->nrows, b->targettype, g))) return;
  // A new game, as a scramble starts one: the counter at 0, this position its start, the last
  // solve's Replay gone.
  window_.BeginGameHere(0);
  window_.SaveStart();
  window_.ShowStatistics();
  // Sent last, so listeners find the new layout, counter and start already in place.
  window_.Events().Replaced(PositionChange::Shuffle);
}

void BoardChoice::Refresh() {
  const bool idle = !window_.Events().Busy();
  sizebutton->setEnabled(idle);
  shufflebutton->setEnabled(idle);
}

}  // namespace tilora::ui
