// What an event pool allows, as flags.
#pragma once

#include <cstdint>

namespace GameEngine {

enum class EventPoolMode : uint8_t {
  Default = 0,
  // An event with no handler and no default handler is dropped silently.
  AllowNoHandler = 1,
  // An id may have more than one handler.
  AllowMultiHandler = 2,
  // The same handler may be subscribed more than once to one id.
  AllowDuplicateHandler = 4,
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
  return static_cast<EventPoolMode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) {
  return (static_cast<uint8_t>(mode) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

}  // namespace GameEngine
