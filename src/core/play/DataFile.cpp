// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/DataFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/FileAccess.h"

namespace tilora {

namespace {

constexpr int kSetAsideNames = 9;

std::string ErrorText(int error) { return std::strerror(error); }

std::string Megabytes(std::size_t limit) {
  const std::size_t mb = limit >> 20;
  return mb > 0 && (limit & ((std::size_t{1} << 20) - 1)) == 0 ? std::to_string(mb) + " MB"
                                                                 : std::to_string(limit) + " bytes";
}

}  // namespace

DataRead ReadDataFile(const std::string& path, std::size_t limit) {
  DataRead r;
  FileRead f = ReadFileWithin(path, limit);
  switch (f.state) {
    case FileRead::State::kMissing: return r;
    case FileRead::State::kRead:
      r.state = DataRead::State::kRead;
      r.bytes = std::move(f.bytes);
      return r;
    case FileRead::State::kTooLarge: r.fault = "is larger than " + Megabytes(limit); break;
    case FileRead::State::kNotRegular: r.fault = "is not a regular file"; break;
    case FileRead::State::kUnreadable: r.fault = "could not be read (" + ErrorText(f.error) + ")"; break;
  }
  r.state = DataRead::State::kFault;
  return r;
}

std::string WriteDataFile(const std::string& path, std::string_view bytes) {
  const FileWrite w = ReplaceFile(path, bytes, FileMode::kOwnerOnly, true);
  switch (w.fault) {
    case FileWrite::Fault::kNone: return {};
    case FileWrite::Fault::kFolder:
    case FileWrite::Fault::kTemp: return "cannot write in " + w.folder + " (" + ErrorText(w.error ? w.error : ENOTDIR) + ")";
    case FileWrite::Fault::kNoName: return "cannot write " + path + " (" + ErrorText(EISDIR) + ")";
    case FileWrite::Fault::kWrite:
    case FileWrite::Fault::kRename: break;
  }
  return "cannot write " + path + " (" + ErrorText(w.error) + ")";
}

SetAside SetAsideDataFile(const std::string& path) {
  const FileSetAside f = SetAsideDamaged(path, kSetAsideNames);
  SetAside s;
  s.done = f.done;
  if (f.done) s.name = f.name;
  else if (f.error) s.error = ErrorText(f.error);
  else {
    const std::string base = path.substr(path.find_last_of('/') + 1);
    s.error = base + ".damaged to " + base + ".damaged." + std::to_string(kSetAsideNames) + " are all taken";
  }
  return s;
}

bool RemoveDataFile(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  if (error) *error = "cannot remove " + path + " (" + ErrorText(errno) + ")";
  return false;
}

bool IsDataText(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto u = static_cast<unsigned char>(ch);
    if ((u < 0x20 && ch != '\t' && ch != '\n') || u >= 0x7f) return false;
  }
  return true;
}

}  // namespace tilora
