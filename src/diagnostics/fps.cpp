#include "diagnostics/fps.h"

#include "core/utility/utility.h"
#include "platform/object/component_registry.h"

NOX_COMPONENT(Fps, "Fps", engine::Behaviour);

namespace {

const char* StatusName(engine::BatteryStatus status) {
  switch (status) {
    case engine::BatteryStatus::Charging: return "Charging";
    case engine::BatteryStatus::Discharging: return "Discharging";
    case engine::BatteryStatus::NotCharging: return "NotCharging";
    case engine::BatteryStatus::Full: return "Full";
    case engine::BatteryStatus::Unknown: break;
  }
  return "Unknown";
}

}  // namespace

std::string Fps::NetworkText(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "移动网络";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    case engine::NetworkReachability::NotReachable: break;
  }
  return "无网";
}

void Fps::BatteryTexts(engine::BatteryStatus status, float level, std::string& statusText, std::string& levelText) {
  statusText = StatusName(status);
  if (level < 0.0f || level > 0.99f) {
    levelText = "满电";
    if (status == engine::BatteryStatus::Charging) statusText = "未在充电";
  } else {
    levelText = std::to_string(static_cast<int>(level * 100.0f)) + "%";
  }
}

void Fps::OnEnable() {
  // The handle keeps a late report (after this overlay is gone) harmless.
  engine::Handle<Fps> self(this);
  networkId_ = Utility::AddTrackNetwork([self](engine::NetworkReachability r) {
    if (Fps* fps = self.Get()) fps->networkStatus_ = NetworkText(r);
  });
  pingId_ = Utility::AddPing(
      [self](int32_t ms) {
        if (Fps* fps = self.Get()) fps->pingStatus_ = std::to_string(ms) + " ms!";
      },
      [self] {
        if (Fps* fps = self.Get()) fps->pingStatus_ = "timeout";
      });
  batteryId_ = Utility::AddBatteryMon([self](engine::BatteryStatus status, float level) {
    if (Fps* fps = self.Get()) BatteryTexts(status, level, fps->batteryStatus_, fps->batteryVal_);
  });
}

void Fps::OnDisable() {
  Utility::RemoveTrackNetwork(networkId_);
  Utility::RemovePing(pingId_);
  Utility::RemoveBatteryMon(batteryId_);
}
