// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/QtPlatform.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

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
  if (ok) text = answer.toStdString();
  return ok;
}

void QtPlatform::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtPlatform::Sleep(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}
