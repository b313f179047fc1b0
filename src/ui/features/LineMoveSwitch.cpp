// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/LineMoveSwitch.h"

#include <QCheckBox>
#include <QSettings>

#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/play/PlayerMoves.h"
#include "ui/widgets/Controls.h"

namespace tilora::ui {

namespace {
// A checkbox on the play page carries the setting, and each change of it is passed on to
// PlayerMoves, which acts on it. The box is the only copy kept here: Store reads it, and Restore
// and SetOn change it, so a restored value reaches PlayerMoves through the same toggled signal as
// a click.
const QString kLineKey = QStringLiteral("play/linemoves");
}

LineMoveSwitch::LineMoveSwitch(PlayWindow& window, PlayerMoves& moves) : moves_(moves) {
  box = new QCheckBox(QStringLiteral("Move tiles in line"), window.PlayPage());
  PutInPlace(box, "LineMovesBox");
  NarrowToFit(box, box->text(), box->width() - 22);
  box->setToolTip(QStringLiteral("A click on a tile in the blank's row or column slides every tile between them"));
  QObject::connect(box, &QCheckBox::toggled, this, [this](bool on) { moves_.SetLineMoves(on); });
}

bool LineMoveSwitch::On() const { return box->isChecked(); }

void LineMoveSwitch::SetOn(bool on) { box->setChecked(on); }

void LineMoveSwitch::Restore(QSettings& settings) {
  // Without a stored key the box stays as it is. A stored value equal to the box's present state
  // sends nothing, as toggled fires only on a change.
  if (settings.contains(kLineKey)) SetOn(settings.value(kLineKey).toBool());
}

void LineMoveSwitch::Store(QSettings& settings) const { settings.setValue(kLineKey, On()); }

}  // namespace tilora::ui
