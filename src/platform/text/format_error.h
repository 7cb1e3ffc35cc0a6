// The one failure of the composite formatter: a malformed format string, or a
// specifier that its argument's type cannot take.
#pragma once

#include <stdexcept>

namespace engine {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
