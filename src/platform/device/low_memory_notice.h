// The platform's low-memory notice, delivered on the main thread to every
// subscriber. The headless client never runs short on its own; tests and the
// debug tools raise it.
#pragma once

#include <functional>

namespace engine {

class LowMemoryNotice {
 public:
  // Returns an id for Unsubscribe.
  static int Subscribe(std::function<void()> handler);
  static void Unsubscribe(int id);
  static void Raise();
};

}  // namespace engine
