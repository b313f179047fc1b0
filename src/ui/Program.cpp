#include "Program.h"

#include "Application.h"
#include "Form1.h"
#include "QtPlatform.h"
#include "StartArguments.h"

int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& started) {
  // The program's own arguments first: Qt's option handling never sees them.
  tilora::ui::StartArguments arguments = tilora::ui::TakeStartArguments(argc, argv);
  TApplication app(argc, argv);
  tilora::ui::RefuseLeftovers(arguments, QCoreApplication::arguments().mid(1));
  QtPlatform platform;
  tilora::SetPlatform(&platform);
  int rc = 0;
  {
    TForm1 form;
    Form1 = &form;
    tilora::ui::ApplyStartArguments(form, arguments);
    form.show();
    if (!arguments.Ok()) tilora::ShowMessage(arguments.Message());
    if (started) started(form);
    rc = app.exec();
    Form1 = nullptr;
  }
  tilora::SetPlatform(nullptr);
  return rc;
}
