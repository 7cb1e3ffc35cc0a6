// The performance overlay. The application hub adds one to its object, turns
// it off at once and afterwards only switches it (ApplicationHelper::EnableFPS).
// While enabled it listens to the three device monitors; the texts it keeps
// from them are what its lines show.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/battery_provider.h"
#include "platform/device/reachability_provider.h"
#include "platform/object/behaviour.h"

class Fps : public engine::Behaviour {
 public:
  const std::string& networkStatus() const { return networkStatus_; }
  const std::string& pingStatus() const { return pingStatus_; }
  const std::string& batteryStatus() const { return batteryStatus_; }
  const std::string& batteryVal() const { return batteryVal_; }

  // What the listeners write, for a reachability and a battery reading.
  static std::string NetworkText(engine::NetworkReachability reachability);
  static void BatteryTexts(engine::BatteryStatus status, float level, std::string& statusText,
                           std::string& levelText);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string networkStatus_;
  std::string pingStatus_;
  std::string batteryStatus_;
  std::string batteryVal_;
  uint64_t networkId_ = 0;
  uint64_t pingId_ = 0;
  uint64_t batteryId_ = 0;
};
