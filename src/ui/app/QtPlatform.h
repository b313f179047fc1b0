// SPDX-License-Identifier: GPL-3.0-or-later
// The platform seam in the window: Qt message boxes, Qt's event pump, QThread sleeps.
#pragma once

#include "platform/Platform.h"

class QtPlatform : public tilora::Platform {
 public:
  void ShowMessage(const std::string& text) override;
  bool AskText(const std::string& prompt, std::string& text) override;
  bool AskSaveFile(const std::string& title, const std::string& filter, std::string& path) override;
  void ProcessMessages() override;
  void Sleep(int ms) override;
};
