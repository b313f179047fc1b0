// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/Program.h"

#include <QWidget>
#include <cstdio>
#include <string>

#include "ui/app/Application.h"
#include "ui/app/ProgramSettings.h"
#include "ui/app/ProgramWindow.h"
#include "ui/app/QtPlatform.h"
#include "ui/app/StartArguments.h"
#include "ui/window/MainWindow.h"

namespace {

// --help and --version: the answer on stdout, 0 when it was written.
int Answer(int argc, char** argv, std::string (*answer)()) {
  // No window and no display: only the application's name and arguments are needed.
  QCoreApplication core(argc, argv);
  const std::string text = answer();
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("tilora: the answer could not be written to the standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(tilora::ui::ProgramWindow&)>& started,
               tilora::Platform* platform) {
  // The program's own arguments first: Qt's option handling never sees them.
  tilora::ui::StartArguments arguments = tilora::ui::TakeStartArguments(argc, argv);
  if (arguments.help) return Answer(argc, argv, tilora::ui::HelpText);
  if (arguments.version) return Answer(argc, argv, tilora::ui::VersionText);
  TApplication app(argc, argv);
  tilora::ui::RefuseLeftovers(arguments, QCoreApplication::arguments().mid(1));
  QtPlatform qtplatform;
  tilora::Platform* previous = tilora::SetPlatform(platform ? platform : &qtplatform);
  int rc = 0;
  {
    const std::unique_ptr<tilora::ui::ProgramWindow> window = tilora::ui::MakeMainWindow();
    tilora::ui::ProgramSettings settings;
    if (arguments.Ok() && arguments.resetsettings) settings.Clear();
    settings.Restore(*window);
    // The game of the last run comes back, unless the settings start afresh.
    if (arguments.Ok() && arguments.resetsettings) window->ForgetGame();
    else window->ResumeGame();
    window->OnRecord([&settings, &window] { settings.StoreRecords(window->Records()); });
    tilora::ui::ApplyStartArguments(*window, arguments);
    window->Widget().show();
    if (!arguments.Ok()) tilora::ShowMessage(arguments.Message());
    // A settings file that could not be used has been set aside: said once, at the start.
    if (!settings.Notice().empty()) tilora::ShowMessage(settings.Notice());
    if (started) started(*window);
    rc = app.exec();
    window->OnRecord(nullptr);
    window->KeepGame();
    settings.Store(*window);
  }
  tilora::SetPlatform(previous);
  return rc;
}
