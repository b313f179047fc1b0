// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/TextFile.h"

#include <cstring>
#include <utility>

#include "platform/FileAccess.h"

namespace tilora::lab {

namespace {

std::string Reason(int err, const std::string& what) { return what + ": " + std::strerror(err); }

}  // namespace

bool WriteTextFile(const std::string& path, std::string_view text, std::string& why, bool makefolder) {
  const FileWrite w = ReplaceFile(path, text, FileMode::kUsual, makefolder);
  switch (w.fault) {
    case FileWrite::Fault::kNone: return true;
    case FileWrite::Fault::kNoName: why = "no file name in " + path; break;
    case FileWrite::Fault::kFolder:
      why = w.error ? Reason(w.error, "cannot make the folder " + w.folder) : w.folder + " is not a folder";
      break;
    case FileWrite::Fault::kTemp: why = Reason(w.error, "cannot write in " + w.folder); break;
    case FileWrite::Fault::kWrite: why = Reason(w.error, "cannot write " + w.temp); break;
    case FileWrite::Fault::kRename: why = Reason(w.error, "cannot rename " + w.temp + " to " + path); break;
  }
  return false;
}

ReadState ReadTextFile(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
  FileRead f = ReadFileWithin(path, limit);
  text = std::move(f.bytes);
  switch (f.state) {
    case FileRead::State::kRead: return ReadState::kRead;
    case FileRead::State::kMissing: return ReadState::kMissing;
    case FileRead::State::kTooLarge: return ReadState::kTooLarge;
    case FileRead::State::kNotRegular: why = path + " is not a regular file"; return ReadState::kNotRegular;
    case FileRead::State::kUnreadable: break;
  }
  why = Reason(f.error, (f.opened ? "cannot read " : "cannot open ") + path);
  return ReadState::kUnreadable;
}

bool SetAside(const std::string& path, std::string& setaside, std::string& why) {
  constexpr int kNames = 9;
  const FileSetAside f = SetAsideDamaged(path, kNames);
  if (f.done) setaside = f.name;
  else if (f.looking) why = Reason(f.error, "cannot look at " + f.name);
  else if (f.error) why = Reason(f.error, "cannot rename " + path + " to " + f.name);
  else why = path + ".damaged to " + path + ".damaged." + std::to_string(kNames) + " are all taken";
  return f.done;
}

}  // namespace tilora::lab
