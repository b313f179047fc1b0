// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomLayouts.h"

#include <random>
#include <string>

#include "Output.h"
#include "board/Shuffle.h"
#include "board/SliderCore.h"

namespace tilora::cli {

int PrintRandomLayouts(const Options& o) {
  std::mt19937 g(o.haveseed ? o.seed : ClockSeed());
  constexpr std::size_t kChunk = 1 << 16;
  std::string text;
  for (int k = 0; k < o.count; ++k) {
    text += SliderCore::CellsToText(ShuffledLayout(o.single.ncols, o.single.nrows, o.single.targettype, g));
    text += '\n';
    if (text.size() >= kChunk) {
      WriteOut(text);
      text.clear();
    }
  }
  if (!text.empty()) WriteOut(text);
  return 0;
}

}  // namespace tilora::cli
