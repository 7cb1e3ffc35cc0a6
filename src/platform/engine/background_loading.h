// The priority of the engine's background loading work. Scene switches raise
// it while a loading screen is built and lower it while the game loads behind
// it. The headless engine loads on the main thread, so the setting only
// records what was asked.
#pragma once

namespace engine {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

class BackgroundLoading {
 public:
  static ThreadPriority priority();
  static void set_priority(ThreadPriority priority);
};

}  // namespace engine
