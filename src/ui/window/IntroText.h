// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the Introduction tab: what the puzzle is, parity, the keys, sizes and goals,
// scrambling, solving and going back to the start. 35 lines in nine paragraphs.
#pragma once

namespace tilora::ui {

const char* IntroText();

}  // namespace tilora::ui
