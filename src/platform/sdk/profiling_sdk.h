// Stand-in for the profiling SDK. Its one switch the game touches lets the
// UI-automation agent drive the SDK's own panel; headless there is no panel.
#pragma once

namespace engine {

class ProfilingSdk {
 public:
  static bool uiAutomationEnabled();
  static void set_uiAutomationEnabled(bool enabled);
};

}  // namespace engine
