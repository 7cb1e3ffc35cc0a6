/*
 * Forwards lifecycle, frame and message callbacks to the Lua functions in the component's slots.
 * The three frame callbacks look at their slot first: an empty one goes to the engine's base
 * version, and a change of slots resumes them through SlotsChanged. The other callbacks simply do
 * nothing when their slot is empty.
 */
#include "scripting/behaviour/lua_behaviour.h"

#include "platform/object/component_registry.h"

using namespace lua_slot;

void LuaBehaviour::RegisterType() {
  // The two intervals are registered as fields, while the last-update times are open to the
  // scripts only.
  NOX_COMPONENT(LuaBehaviour, "LuaBehaviour", engine::Behaviour)
      .Field("Name", static_cast<std::string LuaBehaviour::*>(&LuaBehaviour::Name))
      .Field("updateInterval", &LuaBehaviour::updateInterval)
      .Field("lateUpdateInterval", &LuaBehaviour::lateUpdateInterval);
}

void LuaBehaviour::Awake() { callbacks_.Forward(kAwake, this); }
void LuaBehaviour::Start() { callbacks_.Forward(kStart, this); }
// The base versions take the behaviour off their frame list.
void LuaBehaviour::Update() {
  // The test is on the slot, not on the table: with a function set but no table attached, the
  // behaviour stays in the frame loop and Forward calls nothing.
  if (callbacks_.slot(kUpdate).IsNull()) return Behaviour::Update();
  callbacks_.Forward(kUpdate, this);
}
void LuaBehaviour::LateUpdate() {
  if (callbacks_.slot(kLateUpdate).IsNull()) return Behaviour::LateUpdate();
  callbacks_.Forward(kLateUpdate, this);
}
void LuaBehaviour::FixedUpdate() {
  if (callbacks_.slot(kFixedUpdate).IsNull()) return Behaviour::FixedUpdate();
  callbacks_.Forward(kFixedUpdate, this);
}
void LuaBehaviour::OnEnable() { callbacks_.Forward(kEnable, this); }
void LuaBehaviour::OnDisable() { callbacks_.Forward(kDisable, this); }
void LuaBehaviour::OnApplicationFocus(bool focus) { callbacks_.Forward(kFocus, this, focus); }
void LuaBehaviour::OnApplicationPause(bool pause) { callbacks_.Forward(kPause, this, pause); }
void LuaBehaviour::OnApplicationQuit() { callbacks_.Forward(kQuit, this); }

void LuaBehaviour::OnDestroy() {
  callbacks_.Forward(kDestroy, this);
  callbacks_.Drop(kDestroy);
  callbacks_.Drop(kStart);
  // An Update that still comes after this finds the slot empty and takes the base path.
  callbacks_.Drop(kUpdate);
}

void LuaBehaviour::OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) {
  callbacks_.ForwardMessage(callback, this, args);
}
