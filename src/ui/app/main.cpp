// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the application, the window's platform, the one window, the event loop.
#include "ui/app/Program.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
