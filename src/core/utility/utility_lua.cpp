// The scripts' view of the device monitors and helpers of `Utility`. Script
// listeners are held through the binding's references: after a restart
// closes their environment a late report is a logged no-op.
#include <optional>

#include "core/launch/startup_bindings.h"
#include "core/utility/utility.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::LuaFunction;

template <class... A>
std::function<void(A...)> FromScript(const std::optional<LuaFunction>& fn) {
  if (!fn || fn->IsNull()) return nullptr;
  return [fn = *fn](A... args) { fn.Call(args...); };
}

}  // namespace

void BindUtilityClasses() {
  using engine::lua::Bind;
  using engine::lua::BindEnum;
  BindEnum<engine::BatteryStatus>("BatteryStatus")
      .Value("Unknown", engine::BatteryStatus::Unknown)
      .Value("Charging", engine::BatteryStatus::Charging)
      .Value("Discharging", engine::BatteryStatus::Discharging)
      .Value("NotCharging", engine::BatteryStatus::NotCharging)
      .Value("Full", engine::BatteryStatus::Full);
  BindEnum<engine::NetworkReachability>("NetworkReachability")
      .Value("NotReachable", engine::NetworkReachability::NotReachable)
      .Value("ReachableViaCarrierDataNetwork", engine::NetworkReachability::ReachableViaCarrierDataNetwork)
      .Value("ReachableViaLocalAreaNetwork", engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Bind<Utility>("Utility")
      .Static("AddBatteryMon",
              [](std::optional<LuaFunction> fn) {
                return Utility::AddBatteryMon(FromScript<engine::BatteryStatus, float>(fn));
              })
      .Static("RemoveBatteryMon", &Utility::RemoveBatteryMon)
      .Static("StopBatteryMon", &Utility::StopBatteryMon)
      .Static("AddPing",
              [](std::optional<LuaFunction> fn, std::optional<LuaFunction> timeout) {
                return Utility::AddPing(FromScript<int32_t>(fn), FromScript<>(timeout));
              })
      .Static("RemovePing", &Utility::RemovePing)
      .Static("StopPing", &Utility::StopPing)
      .Static("AddTrackNetwork",
              [](std::optional<LuaFunction> fn) {
                return Utility::AddTrackNetwork(FromScript<engine::NetworkReachability>(fn));
              })
      .Static("RemoveTrackNetwork", &Utility::RemoveTrackNetwork)
      .Static("StopTrackNetwork", &Utility::StopTrackNetwork)
      .Static("RemoveAllMon", &Utility::RemoveAllMon)
      .Static("SetParent", &Utility::SetParent)
      .Static("FileExists", &Utility::FileExists)
      .StaticField("PingWatchIP", &Utility::PingWatchIP);
}
