/*
 * Switches an overdraw counter on or off and keeps one debug-console option showing its latest
 * value. Set remembers the counter in a handle, and the option's getter reads through that handle
 * whenever the console asks, while an update listener on the counter tells the console when to ask
 * again. The option is added once per object; the listener comes and goes with the active state
 * and with a change of counter.
 */
#include "diagnostics/overdraw_statistics.h"

#include "platform/console/console.h"
#include "platform/device/system_info.h"

namespace {
constexpr const char* kCategory = "1.0 - 通用设置";
constexpr const char* kOverDrawModeName = "OverDraw模式";
}  // namespace

std::string OverdrawStatistics::OptionName() {
  return engine::SystemInfo::Get().supportsComputeShaders ? "OverDraw屏数(CS)" : "OverDraw屏数";
}

bool OverdrawStatistics::Set(bool active, engine::OverdrawCounter* counter,
                             std::function<engine::DebugValue(float)> shown) {
  if (!counter) {
    engine::Console::Warning("Overdraw statistics: no main camera to count overdraw on");
    return false;
  }
  engine::OverdrawCounter* previous = _captureOverdraw.Get();
  // A listener id means something only to the counter that issued it, so the old registration goes
  // first; the zeroed id then lets the code below register on the new counter.
  if (previous && previous != counter && listenerId_) {
    previous->RemoveUpdateListener(listenerId_);
    listenerId_ = 0;
  }
  _captureOverdraw = counter;
  counter->set_enabled(active);
  const std::string name = OptionName();
  if (active) {
    if (!_overdrawDefinition) {
      engine::DebugOption option;
      option.property = name;
      option.category = kCategory;
      option.displayName = name;
      option.sort = 0;
      option.get = [this, shown] {
        // Resolved on each read, so the option follows a later change of counter and shows the
        // value for 0 once the handle is empty.
        const engine::OverdrawCounter* c = _captureOverdraw.Get();
        return shown(c ? c->currentOverdraw() : 0.0f);
      };
      engine::DebugConsole::AddOption(std::move(option));
      _overdrawDefinition = true;
    }
    if (!listenerId_) {
      listenerId_ = counter->AddUpdateListener([name](float) { engine::DebugConsole::NotifyValueChanged(name); });
    }
    engine::DebugConsole::PinOption(name);
  } else if (listenerId_) {
    counter->RemoveUpdateListener(listenerId_);
    listenerId_ = 0;
  }
  engine::DebugConsole::PinOption(kOverDrawModeName);
  return true;
}
