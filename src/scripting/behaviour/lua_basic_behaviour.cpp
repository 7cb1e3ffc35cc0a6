/*
 * Passes each engine callback to the Lua function in its fixed slot, with the component as first
 * argument. Lifecycle calls use the slot constants and need no search; engine messages are looked
 * up by name. Without an attached table or a function in the slot, nothing is called.
 */
#include "scripting/behaviour/lua_basic_behaviour.h"

#include "platform/object/component_registry.h"

using namespace lua_slot;

void LuaBasicBehaviour::RegisterType() {
  // `Name` is inherited, so its member pointer has the base's type until the cast.
  NOX_COMPONENT(LuaBasicBehaviour, "LuaBasicBehaviour", engine::Behaviour)
      .Field("Name", static_cast<std::string LuaBasicBehaviour::*>(&LuaBasicBehaviour::Name));
}

void LuaBasicBehaviour::Awake() { callbacks_.Forward(kBasicAwake, this); }
void LuaBasicBehaviour::Start() { callbacks_.Forward(kBasicStart, this); }
void LuaBasicBehaviour::OnEnable() { callbacks_.Forward(kBasicEnable, this); }
void LuaBasicBehaviour::OnDisable() { callbacks_.Forward(kBasicDisable, this); }
void LuaBasicBehaviour::OnApplicationFocus(bool focus) { callbacks_.Forward(kBasicFocus, this, focus); }
void LuaBasicBehaviour::OnApplicationPause(bool pause) { callbacks_.Forward(kBasicPause, this, pause); }
void LuaBasicBehaviour::OnApplicationQuit() { callbacks_.Forward(kBasicQuit, this); }

void LuaBasicBehaviour::OnDestroy() {
  // The script's function runs first; emptying its slot afterwards makes a second OnDestroy call
  // nothing.
  callbacks_.Forward(kBasicDestroy, this);
  callbacks_.Drop(kBasicDestroy);
  callbacks_.Drop(kBasicStart);
}

void LuaBasicBehaviour::OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) {
  callbacks_.ForwardMessage(callback, this, args);
}
