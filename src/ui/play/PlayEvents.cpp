// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/play/PlayEvents.h"

namespace tilora::ui {

void PlayEvents::SetBusy(Work w, bool underway) {
  const unsigned before = underway_;
  if (underway) underway_ |= Bit(w);
  else underway_ &= ~Bit(w);
  // Setting a bit already set, or clearing one already clear, emits nothing, so listeners hear
  // changes only.
  if (underway_ != before) Q_EMIT busyChanged(w, underway);
}

}  // namespace tilora::ui
