// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window, made for the program's start.
#pragma once

#include <memory>

#include "ui/app/ProgramWindow.h"

namespace tilora::ui {

// The window Form1, with its first board; not shown yet.
std::unique_ptr<ProgramWindow> MakeMainWindow();

}  // namespace tilora::ui
