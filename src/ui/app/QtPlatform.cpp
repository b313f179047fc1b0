// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

// The box is modal and exec() returns only when it is closed, yet its own event loop keeps timers
// and repaints running meanwhile.
void QtPlatform::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tilora"), QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

bool QtPlatform::AskText(const std::string& prompt, std::string& text) {
  bool ok = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Tilora"),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(text), &ok);
  // The text passed in is what the field first shows; cancelling leaves it untouched.
  if (ok) text = answer.toStdString();
  return ok;
}

bool QtPlatform::AskSaveFile(const std::string& title, const std::string& filter, std::string& path) {
  const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                                      QString::fromStdString(path), QString::fromStdString(filter));
  // Qt returns an empty name when the dialog is cancelled, so the path, which also served as the
  // proposal, changes only after a choice.
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

// User input is included, so handlers can run before this returns.
void QtPlatform::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtPlatform::Sleep(int ms) {
  // A negative number cast to unsigned would become an enormous sleep.
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}
