// Stand-in for the in-game log viewer. Its two switches are what the game
// reads and writes: `disable` turns the viewer off for the session,
// `tempDisable` hides it while the Lua side restarts.
#pragma once

namespace engine {

class LogViewer {
 public:
  static bool disable();
  static void set_disable(bool value);
  static bool tempDisable();
  static void set_tempDisable(bool value);
};

}  // namespace engine
