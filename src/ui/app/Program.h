// SPDX-License-Identifier: GPL-3.0-or-later
// The program's run: --help and --version answered without a window; otherwise the Qt platform
// installed, the settings read, the one window shown, the event loop until the window closes.
// Shared by tilora and the tools and tests that drive its window.
#pragma once

#include <functional>

namespace tilora {
class Platform;
namespace ui {
class ProgramWindow;
}
}  // namespace tilora

// Runs the program; `started` (may be empty) runs once the window is shown, before the loop.
// `platform` (may be null: Qt's message boxes and event pump) is the window's platform.
int RunProgram(int argc, char** argv, const std::function<void(tilora::ui::ProgramWindow&)>& started = {},
               tilora::Platform* platform = nullptr);
