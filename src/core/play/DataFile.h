// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own data files (the game history, the saved game): read whole and bounded, never
// waiting on a FIFO or a device; written to a temporary name in the same folder and renamed into
// place, so that a reader sees the old file or the new one and never half of one; set aside under
// another name when they are damaged, so that nothing of the user's is lost. What a file holds is
// checked by its own reader. The files are kept by platform/FileAccess.h; this says what went
// wrong in the words of the game's notes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilora {

struct DataRead {
  enum class State {
    kMissing,  // there is no such file
    kRead,     // bytes holds it
    kFault     // it is not a file that can be read, or too large: fault says which
  };
  State state = State::kMissing;
  std::string bytes;
  std::string fault;  // "is not a regular file", "is larger than 8 MB", "could not be read (...)"
};

// Reads the file at `path` of at most `limit` bytes. A link is followed; one that names nothing
// counts as no file.
DataRead ReadDataFile(const std::string& path, std::size_t limit);

// Writes `bytes` as the file at `path`: into a new file of a temporary name in the same folder
// (the folder is made when it is missing), flushed to the disk, then renamed over `path`. Empty
// when it is done; else why not, and `path` is as it was.
std::string WriteDataFile(const std::string& path, std::string_view bytes);

struct SetAside {
  bool done = false;
  std::string name;   // done: the name the file has now
  std::string error;  // !done: why it could not be set aside
};

// Renames the file at `path` to the first free name of path.damaged, path.damaged.2, ...,
// path.damaged.9. Earlier files of those names are kept.
SetAside SetAsideDataFile(const std::string& path);

// Removes the file at `path`; true when it is gone (also when there was none).
bool RemoveDataFile(const std::string& path, std::string* error = nullptr);

// Text the program writes: printable ASCII, tab and line feed.
bool IsDataText(std::string_view bytes);

}  // namespace tilora
