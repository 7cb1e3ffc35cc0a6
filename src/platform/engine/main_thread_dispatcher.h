// Work posted from any thread to run on the main thread, drained once a
// frame at the end of Engine::Tick. Work posted while the queue drains runs
// in the next frame; work that throws is logged and the rest still runs.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadDispatcher {
 public:
  // Takes the calling thread as the main thread (the frame loop does this
  // on its first frame if nobody did before).
  static void Initialize();
  static bool IsMainThread();

  static void Post(std::function<void()> work);
  static void Drain();
  static std::size_t pending();
  static void Clear();
};

}  // namespace engine
