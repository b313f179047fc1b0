// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tilora {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and its parents; the part that failed in `failed`, errno 0 when it is there
// but no folder.
bool MakeFolders(const std::string& dir, std::string& failed, int& error) {
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      failed = part;
      error = errno;
      return false;
    }
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    failed = dir;
    error = 0;
    return false;
  }
  return true;
}

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t FileCreationMask() {
  std::FILE* f = std::fopen("/proc/self/status", "re");
  unsigned mask = 022;
  if (f) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(f);
  }
  return static_cast<mode_t>(mask & 0777);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileWrite ReplaceFile(const std::string& path, std::string_view bytes, FileMode mode, bool makefolder) {
  FileWrite w;
  w.folder = FolderOf(path);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.empty()) {
    w.fault = FileWrite::Fault::kNoName;
    return w;
  }
  if (makefolder && !MakeFolders(w.folder, w.folder, w.error)) {
    w.fault = FileWrite::Fault::kFolder;
    return w;
  }
  w.temp = (w.folder == "/" ? "" : w.folder) + "/." + name + ".XXXXXX";
  const int fd = mkostemp(w.temp.data(), O_CLOEXEC);
  if (fd < 0) {
    w.fault = FileWrite::Fault::kTemp;
    w.error = errno;
    return w;
  }
  // mkostemp makes the file for its owner alone.
  if (mode == FileMode::kUsual) fchmod(fd, 0666 & ~FileCreationMask());
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) ok = false, error = errno;
  if (!ok) w.fault = FileWrite::Fault::kWrite;
  if (ok && std::rename(w.temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
    w.fault = FileWrite::Fault::kRename;
  }
  if (!ok) {
    w.error = error;
    unlink(w.temp.c_str());
  }
  return w;
}

FileRead ReadFileWithin(const std::string& path, std::size_t limit) {
  FileRead r;
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return r;
    r.state = FileRead::State::kUnreadable;
    r.error = errno;
    return r;
  }
  r.opened = true;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    r.state = FileRead::State::kNotRegular;
    return r;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  char buf[65536];
  r.state = FileRead::State::kRead;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.state = FileRead::State::kUnreadable;
      r.error = errno;
      r.bytes.clear();
      break;
    }
    if (n == 0) break;
    const std::size_t room = limit - r.bytes.size();
    r.bytes.append(buf, std::min(room, static_cast<std::size_t>(n)));
    if (static_cast<std::size_t>(n) > room) {
      r.state = FileRead::State::kTooLarge;
      break;
    }
  }
  close(fd);
  return r;
}

FileSetAside SetAsideDamaged(const std::string& path, int names) {
  FileSetAside s;
  for (int n = 1; n <= names; ++n) {
    const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (lstat(name.c_str(), &st) == 0) continue;  // an earlier one is kept
    s.name = name;
    if (errno != ENOENT) {
      s.error = errno;
      s.looking = true;
      return s;
    }
    if (std::rename(path.c_str(), name.c_str()) != 0) {
      s.error = errno;
      return s;
    }
    s.done = true;
    return s;
  }
  return s;
}

}  // namespace tilora
