// SPDX-License-Identifier: GPL-3.0-or-later
// The window's platform for tests: real event pumping and sleeping, but modal messages are
// recorded instead of shown, so no test ever blocks on a dialog.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "platform/Platform.h"

class UiTestPlatform : public tilora::Platform {
 public:
  UiTestPlatform() { previous_ = tilora::SetPlatform(this); }
  ~UiTestPlatform() override { tilora::SetPlatform(previous_); }

  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (onmessage) onmessage(text);
  }
  // Records the question; answers it with onask when set, cancels otherwise.
  bool AskText(const std::string& prompt, std::string& text) override {
    asked.push_back(prompt);
    return onask ? onask(text) : false;
  }
  // Records the title; answers with onsave when set, cancels otherwise.
  bool AskSaveFile(const std::string& title, const std::string& /*filter*/, std::string& path) override {
    asked.push_back(title);
    return onsave ? onsave(path) : false;
  }
  void ProcessMessages() override {
    ++pumps;
    if (onpump) onpump();
    if (manual) manual->FireDue();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // The clock, in days: the test's own when `clock` is set, the manual clock's when there is one.
  double Now() override { return clock ? clock() : manual ? manual->Days() : tilora::Platform::Now(); }
  std::int64_t Millis() override { return manual ? manual->Read() : tilora::Platform::Millis(); }
  void Sleep(int ms) override {
    if (manual) manual->Pass(ms);
    else if (realsleep && ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
  }
  void Seed(unsigned s) { rng_.seed(s); }

  std::vector<std::string> messages;
  std::function<void(const std::string&)> onmessage;
  std::vector<std::string> asked;
  std::function<bool(std::string&)> onask;
  std::function<bool(std::string&)> onsave;
  std::function<void()> onpump;
  std::function<double()> clock;
  // Time and timers of the test's own (see ManualClock.h), when set.
  ManualClock* manual = nullptr;
  long pumps = 0;
  bool realsleep = false;

 private:
  tilora::Platform* previous_;
};
