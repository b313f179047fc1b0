// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tilora: --size 4X4 (any size from 2X2 to 10X10), --goal spiral, --layout "(1,2,...,0)",
// --reset-settings, and --help and --version, which answer on stdout before any window opens.
// QCommandLineParser knows the options, reads their values and writes the help. They are taken
// out of argv before Qt sees it, so Qt's own options never swallow them or their values;
// whatever Qt does not take either is refused. Anything wrong gives one message, and the window
// then opens as if no argument had been given.
#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace tilora::ui {

class ProgramWindow;

struct StartArguments {
  int size = -1;  // index of the board size in the size list, -1 when not given or none of its
  int cols = 0, rows = 0;  // the size given, of any playable size; 0 when not given
  int goal = -1;  // pattern code, -1 when not given
  std::optional<std::string> layout;
  bool resetsettings = false;
  bool help = false;     // --help: the help is written and the program ends
  bool version = false;  // --version: the version is written and the program ends
  std::vector<std::string> faults;  // one line for each argument that is wrong

  bool Ok() const { return faults.empty(); }
  // The one message for the faults, with the usage.
  std::string Message() const;
};

// Takes the program's own arguments out of argc and argv (argv[0] and everything else stay,
// in their order).
StartArguments TakeStartArguments(int& argc, char** argv);
// The arguments that neither the program nor Qt took are faults.
void RefuseLeftovers(StartArguments& arguments, const QStringList& leftovers);
// Sets the window up as the arguments ask; nothing when there is a fault.
void ApplyStartArguments(ProgramWindow& window, const StartArguments& arguments);

// What --help writes: the usage with the program's name from the application, the options.
std::string HelpText();
// What --version writes.
std::string VersionText();

}  // namespace tilora::ui
