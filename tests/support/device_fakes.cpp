/*
 * Swaps scripted battery, network and ping providers into DeviceServices and takes them out on
 * destruction. The fakes read their answers from fields the test sets, and count their use.
 */
#include "support/device_fakes.h"

#include "platform/engine/time.h"

namespace testing_support {
namespace {

struct FakePingRequest final : engine::PingRequest {
  explicit FakePingRequest(PingScript& s) : script(s) {}
  ~FakePingRequest() override { ++script.released; }
  bool IsDone() const override { return script.done; }
  int Time() const override { return script.done ? script.time : -1; }
  PingScript& script;
};

struct FakePing final : engine::PingProvider {
  explicit FakePing(PingScript& s) : script(s) {}
  std::unique_ptr<engine::PingRequest> Start(std::string_view address) override {
    ++script.started;
    script.started_at = engine::Time::unscaledTime();
    script.last_address = std::string(address);
    // A new ping starts unanswered, even if the test had marked the last one done.
    script.done = false;
    return std::make_unique<FakePingRequest>(script);
  }
  PingScript& script;
};

}  // namespace

engine::BatteryReading FakeBattery::Read() {
  ++reads;
  return now;
}

engine::NetworkReachability FakeReachability::Read() {
  ++reads;
  return now;
}

DeviceFakes::DeviceFakes() {
  // Ownership moves to DeviceServices, so the raw pointers kept for the test are good only while
  // these providers stay installed.
  auto b = std::make_unique<FakeBattery>();
  auto r = std::make_unique<FakeReachability>();
  battery = b.get();
  reach = r.get();
  engine::DeviceServices::SetBattery(std::move(b));
  engine::DeviceServices::SetReachability(std::move(r));
  // The provider and its requests refer to the ping member, so they must not outlive this object.
  engine::DeviceServices::SetPing(std::make_unique<FakePing>(ping));
}

DeviceFakes::~DeviceFakes() {
  engine::DeviceServices::SetBattery(nullptr);
  engine::DeviceServices::SetReachability(nullptr);
  engine::DeviceServices::SetPing(nullptr);
}

}  // namespace testing_support
