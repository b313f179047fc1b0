// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tilora {

namespace {

constexpr int kSetAsideNames = 9;

std::string ErrorText(int error) { return std::strerror(error); }

std::string Megabytes(std::size_t limit) {
  const std::size_t mb = limit >> 20;
  return mb > 0 && (limit & ((std::size_t{1} << 20) - 1)) == 0 ? std::to_string(mb) + " MB"
                                                                 : std::to_string(limit) + " bytes";
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

DataRead ReadDataFile(const std::string& path, std::size_t limit) {
  DataRead r;
  const auto fault = [&r](std::string why) {
    r.state = DataRead::State::kFault;
    r.fault = std::move(why);
    r.bytes.clear();
    return r;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return r;  // no file, or a link that names nothing
    return fault("could not be read (" + ErrorText(errno) + ")");
  }
  if (!S_ISREG(st.st_mode)) return fault("is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > limit) return fault("is larger than " + Megabytes(limit));
  // Opened without waiting, in case it has been replaced by a FIFO or a device meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return r;
    return fault("could not be read (" + ErrorText(errno) + ")");
  }
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = "could not be read (" + ErrorText(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
  } else {
    // One byte more than the limit: a file that has grown since is seen to be too large.
    r.bytes.resize(limit + 1);
    std::size_t got = 0;
    while (got < r.bytes.size()) {
      const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "could not be read (" + ErrorText(errno) + ")";
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    if (why.empty() && got > limit) why = "is larger than " + Megabytes(limit);
  }
  ::close(fd);
  if (!why.empty()) return fault(why);
  r.state = DataRead::State::kRead;
  return r;
}

std::string WriteDataFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows in mkstemp below
  }
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot write in " + (folder.empty() ? std::string(".") : folder.string()) + " (" + ErrorText(errno) + ")";
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return "cannot write " + path + " (" + ErrorText(err) + ")";
  }
  return {};
}

SetAside SetAsideDataFile(const std::string& path) {
  SetAside s;
  const std::string base = path.substr(path.find_last_of('/') + 1);
  s.error = base + ".damaged to " + base + ".damaged." + std::to_string(kSetAsideNames) + " are all taken";
  for (int n = 1; n <= kSetAsideNames; ++n) {
    const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) continue;  // an earlier one is kept
    if (errno != ENOENT) {
      s.error = ErrorText(errno);
      break;
    }
    if (std::rename(path.c_str(), name.c_str()) != 0) {
      s.error = ErrorText(errno);
      break;
    }
    s.done = true;
    s.name = name;
    s.error.clear();
    break;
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
