// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept between runs: size, goal, play mode, weight text, heuristics, scramble
// count, the window's geometry and the scaling switch, and the records. They live in an ini
// file in the user's config folder (Tilora/tilora.ini). Whatever the file holds that cannot be
// read, a damaged or hand-edited value, keeps its default; nothing in it can stop the start. A
// file that is no settings file at all is set aside before Qt reads it (SettingsFile.h), and a
// kept geometry only places the window as WindowPlacement.h allows.
#pragma once

#include <QSettings>
#include <memory>
#include <string>

namespace tilora {
class RecordBook;
}

namespace tilora::ui {

class ProgramWindow;

class ProgramSettings {
 public:
  // The user's own settings.
  ProgramSettings();
  // The settings in that file (for tests and tools).
  explicit ProgramSettings(const QString& file);

  // The user's settings file: Tilora/tilora.ini in the config folder.
  static QString UserFile();

  QString FileName() const { return file_; }
  // What the user is told once about a file that could not be used; empty when it was usable.
  const std::string& Notice() const { return notice_; }
  // Forgets every setting.
  void Clear();
  // Sets the window's controls from the settings, builds the board they ask for and places the
  // window on the screen.
  void Restore(ProgramWindow& window);
  // Keeps the window's settings and records.
  void Store(ProgramWindow& window);
  void StoreRecords(const RecordBook& records);

 private:
  // Opens the file when it checks out; a file that cannot be used is set aside first.
  void Open();
  QString file_;
  std::string notice_;
  // Null when the file could neither be used nor set aside: nothing is read or written.
  std::unique_ptr<QSettings> settings_;
};

}  // namespace tilora::ui
