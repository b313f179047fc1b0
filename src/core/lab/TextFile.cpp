// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tilora::lab {

namespace {

std::string Reason(int err, const std::string& what) { return what + ": " + std::strerror(err); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& dir, std::string& why) {
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = Reason(errno, "cannot make the folder " + part);
      return false;
    }
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = dir + " is not a folder";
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

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteTextFile(const std::string& path, std::string_view text, std::string& why, bool makefolder) {
  const std::string dir = FolderOf(path);
  if (makefolder && !MakeFolders(dir, why)) return false;
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.empty()) {
    why = "no file name in " + path;
    return false;
  }
  std::string temp = (dir == "/" ? "" : dir) + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    why = Reason(errno, "cannot write in " + dir);
    return false;
  }
  // mkostemp makes the file for its owner alone; it gets the mode a new file would have.
  fchmod(fd, 0666 & ~FileCreationMask());
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) why = Reason(err, "cannot write " + temp);
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = Reason(errno, "cannot rename " + temp + " to " + path);
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

ReadState ReadTextFile(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
  text.clear();
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadState::kMissing;
    why = Reason(errno, "cannot open " + path);
    return ReadState::kUnreadable;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    why = path + " is not a regular file";
    return ReadState::kNotRegular;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  char buf[65536];
  bool more = false;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason(errno, "cannot read " + path);
      close(fd);
      text.clear();
      return ReadState::kUnreadable;
    }
    if (n == 0) break;
    const std::size_t room = limit - text.size();
    text.append(buf, std::min(room, static_cast<std::size_t>(n)));
    if (static_cast<std::size_t>(n) > room) {
      more = true;
      break;
    }
  }
  close(fd);
  return more ? ReadState::kTooLarge : ReadState::kRead;
}

bool SetAside(const std::string& path, std::string& setaside, std::string& why) {
  constexpr int kNames = 9;
  for (int n = 1; n <= kNames; ++n) {
    const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (lstat(name.c_str(), &st) == 0) continue;  // an earlier one is kept
    if (errno != ENOENT) {
      why = Reason(errno, "cannot look at " + name);
      return false;
    }
    if (std::rename(path.c_str(), name.c_str()) != 0) {
      why = Reason(errno, "cannot rename " + path + " to " + name);
      return false;
    }
    setaside = name;
    return true;
  }
  why = path + ".damaged to " + path + ".damaged." + std::to_string(kNames) + " are all taken";
  return false;
}

}  // namespace tilora::lab
