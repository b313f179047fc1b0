#include "Comforts.h"

#include "Form1.h"

namespace tilora::ui {

Comforts::Comforts(TForm1& form) : moves(form), form_(form) {
  // Connected before any feature's own handlers, so a new board is attached before they hear of it.
  QObject::connect(&form_.events, &PlayEvents::positionReplaced, this,
                   [this](PositionChange why) { PositionReplaced(why); });
  undo = std::make_unique<UndoControls>(form_, moves);
}

Comforts::~Comforts() = default;

void Comforts::PositionReplaced(PositionChange why) {
  if (why == PositionChange::NewSize && form_.board) moves.Attach(*form_.board);
}

}  // namespace tilora::ui
