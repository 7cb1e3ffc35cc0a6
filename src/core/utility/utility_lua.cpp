// The scripts' view of the device monitors and helpers of `Utility`. Script
// listeners are held through the binding's references: after a restart
// closes their environment a late report is a logged no-op.
#include <optional>

#include "core/launch/startup_bindings.h"
#include "core/utility/utility.h"
#include "platform/lua/lua_bind.h"

namespace engine::lua {

// A particle crosses as a table {position = {x, y, z}, velocity = {x, y, z},
// remainingLifetime, startLifetime, startSize, rotation}; a missing number
// reads as 0.
template <>
struct Stack<engine::Particle> {
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  // Reads the table field by field and leaves the Lua stack as it found it. A vector that is
  // missing or not a table keeps the particle's default.
  static engine::Particle Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    // The field reads below push values, which would make a relative index such as -1 point at
    // something else; the absolute index stays on the table.
    i = lua_absindex(L, i);
    engine::Particle p;
    ReadVector(L, i, "position", p.position);
    ReadVector(L, i, "velocity", p.velocity);
    p.remainingLifetime = Number(L, i, "remainingLifetime");
    p.startLifetime = Number(L, i, "startLifetime");
    p.startSize = Number(L, i, "startSize");
    p.rotation = Number(L, i, "rotation");
    return p;
  }
  static void Push(lua_State* L, const engine::Particle& p) {
    // Reserves no array slots and six named ones, for the two vectors and the four numbers. Each
    // lua_setfield pops the value it stores, so only the finished table remains on top.
    lua_createtable(L, 0, 6);
    PushVector(L, p.position);
    lua_setfield(L, -2, "position");
    PushVector(L, p.velocity);
    lua_setfield(L, -2, "velocity");
    const std::pair<const char*, float> numbers[] = {{"remainingLifetime", p.remainingLifetime},
                                                     {"startLifetime", p.startLifetime},
                                                     {"startSize", p.startSize},
                                                     {"rotation", p.rotation}};
    for (const auto& [name, value] : numbers) {
      lua_pushnumber(L, value);
      lua_setfield(L, -2, name);
    }
  }

 private:
  // lua_tonumber gives 0 for nil and for values that do not convert, while a numeric string is
  // accepted. The pop balances the push of lua_getfield.
  static float Number(lua_State* L, int table, const char* key) {
    lua_getfield(L, table, key);
    const float value = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
  }
  // Overwrites the vector only when the field is a table. Missing components then read as 0, so {x
  // = 1} gives (1, 0, 0).
  static void ReadVector(lua_State* L, int table, const char* key, glm::vec3& v) {
    if (lua_getfield(L, table, key) == LUA_TTABLE) {
      const int at = lua_absindex(L, -1);
      v = {Number(L, at, "x"), Number(L, at, "y"), Number(L, at, "z")};
    }
    // Stands outside the condition because lua_getfield pushes a value even when the field is nil.
    lua_pop(L, 1);
  }
  // Leaves exactly one new table on the stack, which the caller's lua_setfield consumes.
  static void PushVector(lua_State* L, const glm::vec3& v) {
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, v.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, v.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, v.z);
    lua_setfield(L, -2, "z");
  }
};

}  // namespace engine::lua

namespace {

using engine::lua::LuaFunction;

// Adapts a script function to the listener type with arguments A; whatever the script returns is
// dropped.
template <class... A>
std::function<void(A...)> FromScript(const std::optional<LuaFunction>& fn) {
  // An absent or null function becomes an empty std::function, so the monitor receives no
  // callable.
  if (!fn || fn->IsNull()) return nullptr;
  // The lambda holds its own copy of the function handle, because the listener outlives the
  // argument it was made from.
  return [fn = *fn](A... args) { fn.Call(args...); };
}

}  // namespace

void BindUtilityClasses() {
  using engine::lua::Bind;
  using engine::lua::BindEnum;
  // Scripts see the enumerators under these names only, so a new one needs its own entry here.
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
  // Functions with plain arguments are bound directly. Those taking listeners or a particle list
  // go through a lambda that first converts the optional script value.
  Bind<Utility>("Utility")
      .Static("AddBatteryMon",
              [](std::optional<LuaFunction> fn) {
                return Utility::AddBatteryMon(FromScript<engine::BatteryStatus, float>(fn));
              })
      .Static("RemoveBatteryMon", &Utility::RemoveBatteryMon)
      .Static("StopBatteryMon", &Utility::StopBatteryMon)
      .Static("AddPing",
              [](std::optional<LuaFunction> fn, std::optional<LuaFunction> timeout) {
                // The empty argument list makes the time-out action a plain void() call, while the
                // ping listener receives the milliseconds.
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
      .Static("GetParticles", &Utility::GetParticles)
      .Static("SetParticles",
              [](engine::ParticleSystem* ps, std::optional<std::vector<engine::Particle>> particles) {
                // The pointer refers to the lambda's own parameter and is valid only during this
                // call. An absent list becomes null, which SetParticles ignores.
                Utility::SetParticles(ps, particles ? &*particles : nullptr);
              })
      .StaticField("PingWatchIP", &Utility::PingWatchIP);
}
