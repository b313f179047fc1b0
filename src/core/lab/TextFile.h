// SPDX-License-Identifier: GPL-3.0-or-later
// Text files the laboratory writes and reads: written whole under a temporary name in the same
// folder and renamed into place, so a reader sees the old file or the new one, never a part; read
// only when they are regular files of a bounded size, without ever waiting on a FIFO or device.
// The files are kept by platform/FileAccess.h; this says what went wrong in the laboratory's words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilora::lab {

// Writes `text` to `path`: into "." + the file's name + ".XXXXXX" beside it, flushed to the disk,
// then renamed over `path`. False, with the reason in `why`, when any step fails; `path` is then
// as it was and the temporary file is gone. With `makefolder` the folder is made first (with
// its parents) when it is missing.
bool WriteTextFile(const std::string& path, std::string_view text, std::string& why, bool makefolder = false);

enum class ReadState {
  kRead,        // `text` holds the whole file
  kMissing,     // there is no file
  kTooLarge,    // longer than the limit: `text` holds its first `limit` bytes
  kNotRegular,  // a folder, a FIFO, a device...
  kUnreadable,  // it could not be opened or read (`why` says why)
};
// Reads at most `limit` bytes of the file.
ReadState ReadTextFile(const std::string& path, std::size_t limit, std::string& text, std::string& why);

// Renames the file to the first free name of path.damaged, path.damaged.2, ... path.damaged.9.
// True with the name in `setaside`; false with the reason in `why` (then nothing was renamed).
bool SetAside(const std::string& path, std::string& setaside, std::string& why);

}  // namespace tilora::lab
