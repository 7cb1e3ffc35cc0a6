// The framework core answers a caller's misuse (no event arguments, no
// results list, an empty linked list asked for its first node) with this
// error and a fixed message; what it merely cannot do it ignores. The Lua
// binding turns it into a Lua error at the boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace GameEngine {

class GameEngineException : public std::runtime_error {
 public:
  explicit GameEngineException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace GameEngine
