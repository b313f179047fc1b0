// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/Comforts.h"

#include <QSettings>

#include "ui/play/PlayTabPlaces.h"
#include "ui/window/Form1.h"

namespace tilora::ui {

Comforts::Comforts(TForm1& form) : moves(form), form_(form) {
  // Connected before any feature's own handlers, so a new board is attached before they hear of it.
  QObject::connect(&form_.events, &PlayEvents::positionReplaced, this,
                   [this](PositionChange why) { PositionReplaced(why); });
  undo = std::make_unique<UndoControls>(form_, moves);
  keyboard = std::make_unique<KeyboardPlay>(form_, moves);
  layouts = std::make_unique<LayoutTransfer>(form_);
  timer = std::make_unique<GameTimer>(form_);
  scaling = std::make_unique<BoardScaling>(form_);
  access = std::make_unique<BoardAccess>(form_);
  optimal = std::make_unique<OptimalPlay>(form_, moves);
  // The moves to go tell the records how far each game's start was from the goal.
  QObject::connect(optimal.get(), &OptimalPlay::distanceKnown, timer.get(), &GameTimer::DistanceKnown);
}

Comforts::~Comforts() = default;

void Comforts::Restore(QSettings& settings) { scaling->Restore(settings); }

void Comforts::Store(QSettings& settings) { scaling->Store(settings); }

void Comforts::PositionReplaced(PositionChange why) {
  if (why == PositionChange::NewSize && form_.board) AttachBoard(*form_.board);
}

void Comforts::AttachBoard(TSliderBoard& board) {
  moves.Attach(board);
  keyboard->Attach(board);
  layouts->Attach(board);
  scaling->Apply();
  access->Attach(board);
  ChainFocus();
}

void Comforts::ChainFocus() {
  QWidget* previous = form_.ReplayBtn;
  auto chain = [&previous](QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus) return;
    QWidget::setTabOrder(previous, w);
    previous = w;
  };
  chain(form_.board);
  for (const PlayTabPlace& p : kPlayTabPlaces) chain(PlacedControl(form_.TabSheet2, p.name));
}

}  // namespace tilora::ui
