// The process's device readers: battery, reachability and ping. Each starts
// as the system's own reader; tests (and platforms with other sources) put
// theirs in place. Main thread only, like everything that reads them.
#pragma once

#include <memory>

#include "platform/device/battery_provider.h"
#include "platform/device/ping_provider.h"
#include "platform/device/reachability_provider.h"

namespace engine {

class DeviceServices {
 public:
  static BatteryProvider& Battery();
  static ReachabilityProvider& Reachability();
  static PingProvider& Ping();

  // Null puts the system's reader back.
  static void SetBattery(std::unique_ptr<BatteryProvider> provider);
  static void SetReachability(std::unique_ptr<ReachabilityProvider> provider);
  static void SetPing(std::unique_ptr<PingProvider> provider);
};

}  // namespace engine
