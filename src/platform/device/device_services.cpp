/*
 * Keeps one provider of each kind in a function-local static and builds the system's reader when a
 * getter finds its slot empty. A setter just moves the new pointer in, so null empties the slot
 * and the next getter call builds the default again. A reference from a getter is dead once its
 * slot is replaced.
 */
#include "platform/device/device_services.h"

namespace engine {
namespace {

struct Slots {
  std::unique_ptr<BatteryProvider> battery;
  std::unique_ptr<ReachabilityProvider> reachability;
  std::unique_ptr<PingProvider> ping;
};

Slots& State() {
  static Slots slots;
  return slots;
}

template <class Base, class Default>
Base& Ensure(std::unique_ptr<Base>& slot) {
  if (!slot) slot = std::make_unique<Default>();
  return *slot;
}

}  // namespace

BatteryProvider& DeviceServices::Battery() { return Ensure<BatteryProvider, SysfsBatteryProvider>(State().battery); }

ReachabilityProvider& DeviceServices::Reachability() {
  return Ensure<ReachabilityProvider, InterfaceReachabilityProvider>(State().reachability);
}

PingProvider& DeviceServices::Ping() { return Ensure<PingProvider, SystemPingProvider>(State().ping); }

void DeviceServices::SetBattery(std::unique_ptr<BatteryProvider> provider) { State().battery = std::move(provider); }

void DeviceServices::SetReachability(std::unique_ptr<ReachabilityProvider> provider) {
  State().reachability = std::move(provider);
}

void DeviceServices::SetPing(std::unique_ptr<PingProvider> provider) { State().ping = std::move(provider); }

}  // namespace engine
