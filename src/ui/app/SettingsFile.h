// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file is checked before Qt reads it: only a regular file of at most 1 MB that is
// text (UTF-8 without control characters other than tab, carriage return and line feed) is
// read. Anything else, a FIFO, a folder, a huge or binary file, one that cannot be read, is set
// aside under the first free name of tilora.ini.damaged, tilora.ini.damaged.2, ...,
// tilora.ini.damaged.9, and the program starts with its defaults and says so once. When it cannot
// be set aside, it is left as it is and the settings are neither read nor written that run, so
// the user's file is never lost. The check never waits: a FIFO or a device is never opened
// for reading in a way that blocks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilora::ui {

inline constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

struct SettingsFileCheck {
  enum class State {
    Usable,    // missing (a new one is written) or good
    SetAside,  // renamed to `setaside`; a new one is written
    Unusable   // left in place; nothing is read or written
  };
  State state = State::Usable;
  std::string fault;     // what is wrong with the file, as "is not a regular file"
  std::string setaside;  // the name it now has
  std::string error;     // why it could not be set aside

  // The one message for the user; empty when the file was usable.
  std::string Message(const std::string& path) const;
};

// Text as a settings file holds it: UTF-8 without control characters but tab, CR and LF.
bool IsSettingsText(std::string_view bytes);
// Checks the file at `path` and sets it aside when it cannot be used.
SettingsFileCheck CheckSettingsFile(const std::string& path);
// Sets the file aside with that fault (also for a file that Qt found unreadable).
SettingsFileCheck SetAsideSettingsFile(const std::string& path, const std::string& fault);

}  // namespace tilora::ui
