// SPDX-License-Identifier: GPL-3.0-or-later
// A line cut into its fields at each separator: "a\tb\t" gives "a", "b" and "".
#pragma once

#include <string_view>
#include <vector>

namespace tilora {

// The views point into `text`.
inline std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace tilora
