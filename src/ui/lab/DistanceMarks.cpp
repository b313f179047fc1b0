// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/DistanceMarks.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <algorithm>

#include "board/Rules.h"
#include "lab/TileMarks.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// Hangs a label on each tile of the Play board and keeps its text and colour current. The check
// box holds the on/off state; its toggle and the window's move and position events all lead to
// Update, which drops, rebuilds or refreshes the labels. Restore and Store carry the box's state
// through the settings.
const QString kDistancesKey = QStringLiteral("lab/showdistances");

}  // namespace

DistanceMarks::DistanceMarks(PlayWindow& window, QCheckBox* box) : window_(window), box_(box) {
  // Unchecked before the connections exist, so this does not reach Update.
  box_->setChecked(false);
  QObject::connect(box_, &QCheckBox::toggled, this, [this] { Update(); });
  QObject::connect(&window_.Events(), &PlayEvents::tileMoved, this, [this] { Update(); });
  QObject::connect(&window_.Events(), &PlayEvents::positionReplaced, this, [this] { Update(); });
}

DistanceMarks::~DistanceMarks() { Drop(); }

bool DistanceMarks::On() const { return box_->isChecked(); }

void DistanceMarks::SetOn(bool on) { box_->setChecked(on); }

void DistanceMarks::Restore(QSettings& settings) {
  // Without a stored key the box stays as it is.
  if (settings.contains(kDistancesKey)) SetOn(settings.value(kDistancesKey).toBool());
}

void DistanceMarks::Store(QSettings& settings) const { settings.setValue(kDistancesKey, On()); }

void DistanceMarks::Drop() {
  // The labels are children of the tiles, so a deleted tile takes its label along; the QPointer is
  // then null and the delete does nothing.
  for (QPointer<QLabel>& m : marks_) delete m.data();
  marks_.clear();
}

void DistanceMarks::Update() {
  TSliderBoard* b = window_.Board();
  if (!On() || !b) {
    Drop();
    board_ = b;
    return;
  }
  // Labels are rebuilt only for another board or cell count. Entry 0, the blank, stays null: 16
  // cells give 16 entries and 15 labels.
  if (board_ != b || marks_.size() != static_cast<std::size_t>(b->Cells())) {
    Drop();
    board_ = b;
    marks_.resize(static_cast<std::size_t>(b->Cells()));
    for (int t = 1; t < b->Cells(); ++t) {
      auto* l = new QLabel(b->tiles[static_cast<std::size_t>(t)]);
      l->setObjectName(QStringLiteral("DistanceMark"));
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      marks_[static_cast<std::size_t>(t)] = l;
    }
  }
  const lab::TileMarks m = lab::MarkTiles(b->cells, b->ncols, b->nrows, MakeGoal(b->ncols, b->nrows, b->targettype).cells);
  if (m.distance.empty()) return;
  for (int t = 1; t < b->Cells(); ++t) {
    QLabel* l = marks_[static_cast<std::size_t>(t)];
    if (!l) continue;
    const bool conflict = m.conflict[static_cast<std::size_t>(t)];
    QFont f = l->font();
    // A sixth of the tile, at least 8 pixels: 90 gives 15, 40 gives 8 rather than 6.
    f.setPixelSize(std::max(8, b->tilesize / 6));
    f.setBold(conflict);
    l->setFont(f);
    l->setStyleSheet(conflict ? QStringLiteral("color: #c00000; background: transparent;")
                              : QStringLiteral("color: #00308f; background: transparent;"));
    l->setText(QString::number(m.distance[static_cast<std::size_t>(t)]) + (conflict ? QStringLiteral("*") : QString()));
    l->setToolTip(conflict ? QStringLiteral("In a Linear Conflict pair") : QString());
    l->move(3, 2);
    l->adjustSize();
    l->show();
  }
}

}  // namespace tilora::ui
