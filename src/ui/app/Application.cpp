// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/Application.h"

#include <exception>

#include "platform/Platform.h"

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    tilora::ShowMessage(e.what());
  } catch (...) {
    tilora::ShowMessage("Unexpected error");
  }
  return false;
}
