// SPDX-License-Identifier: GPL-3.0-or-later
// The application object of the program and its tools.
#pragma once

#include <QApplication>

// The last net for an error that escapes a handler. The handlers catch their own errors at
// their edge (an error crossing Qt's frames cannot unwind cleanly), so this only runs for
// something thrown outside them.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};
