// What the scripts use to set up the debug console and switch whether its
// opening gesture opens it.
#pragma once

class DebugPanelHelper {
 public:
  static void Init();
  static void Open();
  static void Close();
};
