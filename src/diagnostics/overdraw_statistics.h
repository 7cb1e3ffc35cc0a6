// The overdraw counter on the main camera and the run-time option that shows
// its value in the debug console, shared by both debug-option containers: they
// differ in how they find the counter and in how the value reads.
#pragma once

#include <functional>
#include <string>

#include "platform/debug/debug_console.h"
#include "platform/render/overdraw_counter.h"

class OverdrawStatistics {
 public:
  // The option's name: the compute-shader form where the device has them.
  static std::string OptionName();

  // Turns the counter on or off; on, the option is added and pinned once and
  // follows each new value. Either way the overdraw-mode option is pinned.
  // False (logged) when there is no counter to switch.
  bool Set(bool active, engine::OverdrawCounter* counter, std::function<engine::DebugValue(float)> shown);

  engine::OverdrawCounter* counter() const { return _captureOverdraw.Get(); }

 private:
  engine::Handle<engine::OverdrawCounter> _captureOverdraw;
  bool _overdrawDefinition = false;
  int listenerId_ = 0;
};
