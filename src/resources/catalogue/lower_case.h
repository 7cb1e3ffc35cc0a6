// Asset paths are counted and looked up by their lower-cased form. Catalogue
// paths are ASCII in practice; bytes above 0x7F (UTF-8 sequences) are left as
// they are so a non-ASCII path still matches itself exactly.
#pragma once

#include <string>
#include <string_view>

namespace nox {

inline std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace nox
