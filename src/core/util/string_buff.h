// One process-wide growable text buffer (main thread only; the instance
// itself is made under the singleton's lock).
#pragma once

#include <string>
#include <string_view>

#include "core/singleton/nox_single.h"

namespace Nox {

class StringBuff : public Single<StringBuff> {
 public:
  void Clear() { _sb.clear(); }
  void Add(std::string_view add) { _sb.append(add); }
  // The platform's line end follows the text.
  void AddNewLine(std::string_view add) { _sb.append(add).append("\n"); }
  // Inserts at a position counted in UTF-16 code units, as the scripts count
  // characters; a position past the end is refused (std::out_of_range).
  void Inert(int index, std::string_view s);
  const std::string& ToString() const { return _sb; }

 private:
  friend class Single<StringBuff>;
  StringBuff() = default;
  std::string _sb;
};

}  // namespace Nox
