// Device readers that tests script, put in place of the system's own for the
// life of a DeviceFakes.
#pragma once

#include <memory>
#include <string>

#include "platform/device/device_services.h"

namespace testing_support {

struct FakeBattery final : engine::BatteryProvider {
  engine::BatteryReading now;
  int reads = 0;
  engine::BatteryReading Read() override;
};

struct FakeReachability final : engine::ReachabilityProvider {
  engine::NetworkReachability now = engine::NetworkReachability::NotReachable;
  int reads = 0;
  engine::NetworkReachability Read() override;
};

// Pings are answered when the test says so (done, with time; -1 is no answer).
struct PingScript {
  bool done = false;
  int time = -1;
  int started = 0;
  int released = 0;
  float started_at = 0;  // unscaled game time of the last start
  std::string last_address;
};

class DeviceFakes {
 public:
  DeviceFakes();
  ~DeviceFakes();
  DeviceFakes(const DeviceFakes&) = delete;
  DeviceFakes& operator=(const DeviceFakes&) = delete;

  FakeBattery* battery;
  FakeReachability* reach;
  PingScript ping;
};

}  // namespace testing_support
