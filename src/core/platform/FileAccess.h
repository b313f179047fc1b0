// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind the program's own files (the game history, the saved game, the run log
// and the laboratory's exports). A file is replaced whole: written to a temporary name in its
// folder, flushed to the disk and renamed into place, so a reader sees the old file or the new
// one and never part of one. A file is read within a bound, never waiting on a FIFO or a device.
// A damaged file is set aside under a free name. Each caller words the failures for its users.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilora {

struct FileWrite {
  enum class Fault {
    kNone,
    kNoName,  // the path ends in its folder
    kFolder,  // `folder` could not be made (error set) or is no folder (error 0)
    kTemp,    // no temporary file could be made in `folder`
    kWrite,   // writing or flushing `temp` failed
    kRename,  // `temp` could not be renamed over the path
  };
  Fault fault = Fault::kNone;
  int error = 0;       // the failed step's errno
  std::string folder;  // the file's folder ("." for a bare name); kFolder: the part that failed
  std::string temp;    // the temporary file
};
enum class FileMode {
  kOwnerOnly,  // readable and writable by its owner alone
  kUsual,      // as a new file of the process would be (0666 less the umask)
};
// Replaces the file at `path` by `bytes`; with `makefolder` its folder is made first, with its
// parents (each for its owner alone). On any failure `path` is as it was and the temporary file
// is gone.
FileWrite ReplaceFile(const std::string& path, std::string_view bytes, FileMode mode, bool makefolder);

struct FileRead {
  enum class State {
    kRead,        // bytes holds the whole file
    kMissing,     // there is no file (or a link that names nothing)
    kTooLarge,    // longer than the bound: bytes holds its first `limit` bytes
    kNotRegular,  // a folder, a FIFO, a device...
    kUnreadable,  // opening (opened false) or reading it failed with `error`
  };
  State state = State::kMissing;
  std::string bytes;
  int error = 0;
  bool opened = false;
};
// Reads at most `limit` bytes of the file at `path`.
FileRead ReadFileWithin(const std::string& path, std::size_t limit);

struct FileSetAside {
  bool done = false;
  // done: the file's new name; else the name that failed (empty when every name was taken).
  std::string name;
  int error = 0;
  bool looking = false;  // the failure was looking whether `name` is free, not the rename
};
// Renames the file at `path` to the first free name of path.damaged, path.damaged.2, ...,
// path.damaged.<names>. Earlier files of those names are kept.
FileSetAside SetAsideDamaged(const std::string& path, int names);

}  // namespace tilora
