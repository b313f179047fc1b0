// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tilora::ui {

namespace {

constexpr int kSetAsideNames = 9;

std::string ErrorText(int error) { return std::strerror(error); }

// The fault of the file at `path`, or empty when it can be read; `missing` when there is none.
std::string FileFault(const std::string& path, bool& missing) {
  missing = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      missing = true;
      return {};
    }
    return "could not be read (" + ErrorText(errno) + ")";
  }
  // A link is followed to what it names; one that names nothing is as good as no file.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      missing = true;
      return {};
    }
    return "could not be read (" + ErrorText(errno) + ")";
  }
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > kMaxSettingsBytes) return "is larger than 1 MB";
  // Opened without waiting, in case it has been replaced by a FIFO or a device meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "could not be read (" + ErrorText(errno) + ")";
  std::string fault;
  std::string bytes;
  if (::fstat(fd, &st) != 0) {
    fault = "could not be read (" + ErrorText(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    fault = "is not a regular file";
  } else {
    // At most one byte more than the limit: a file that has grown since is seen to be too large.
    bytes.resize(kMaxSettingsBytes + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fault = "could not be read (" + ErrorText(errno) + ")";
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (fault.empty() && got > kMaxSettingsBytes) fault = "is larger than 1 MB";
    if (fault.empty() && !IsSettingsText(bytes)) fault = "is not a text file";
  }
  ::close(fd);
  return fault;
}

}  // namespace

bool IsSettingsText(std::string_view b) {
  std::size_t i = 0;
  while (i < b.size()) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++i;
      continue;
    }
    std::size_t more = 0;
    char32_t cp = 0, least = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (b.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto cc = static_cast<unsigned char>(b[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and numbers beyond Unicode are not UTF-8.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::string SettingsFileCheck::Message(const std::string& path) const {
  switch (state) {
    case State::Usable: return {};
    case State::SetAside:
      return "The settings file " + path + " " + fault + "; it has been set aside as " + setaside +
             ", and Tilora starts with its default settings.";
    case State::Unusable:
      return "The settings file " + path + " " + fault + " and could not be set aside (" + error +
             "); Tilora starts with its default settings and leaves the file as it is.";
  }
  return {};
}

SettingsFileCheck SetAsideSettingsFile(const std::string& path, const std::string& fault) {
  SettingsFileCheck check;
  check.fault = fault;
  check.state = SettingsFileCheck::State::Unusable;
  const std::string base = path.substr(path.find_last_of('/') + 1);
  check.error = base + ".damaged to " + base + ".damaged." + std::to_string(kSetAsideNames) + " are all taken";
  for (int n = 1; n <= kSetAsideNames; ++n) {
    const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) continue;  // an earlier one is kept
    if (errno != ENOENT) {
      check.error = ErrorText(errno);
      break;
    }
    if (std::rename(path.c_str(), name.c_str()) != 0) {
      check.error = ErrorText(errno);
      break;
    }
    check.state = SettingsFileCheck::State::SetAside;
    check.setaside = name;
    check.error.clear();
    break;
  }
  return check;
}

SettingsFileCheck CheckSettingsFile(const std::string& path) {
  bool missing = false;
  const std::string fault = FileFault(path, missing);
  if (missing || fault.empty()) return {};
  return SetAsideSettingsFile(path, fault);
}

}  // namespace tilora::ui
