/*
 * Forwards the engine's frame and late-frame calls straight to their two slots, with no time check
 * in between.
 */
#include "scripting/behaviour/lua_update_behaviour.h"

#include "platform/object/component_registry.h"

void LuaUpdateBehaviour::RegisterType() {
  // Name is declared in LuaScriptHost, so its member pointer is cast to one of this class for
  // Field.
  NOX_COMPONENT(LuaUpdateBehaviour, "LuaUpdateBehaviour", engine::Behaviour)
      .Field("Name", static_cast<std::string LuaUpdateBehaviour::*>(&LuaUpdateBehaviour::Name))
      .Field("updateInterval", &LuaUpdateBehaviour::updateInterval)
      .Field("lateUpdateInterval", &LuaUpdateBehaviour::lateUpdateInterval);
}

void LuaUpdateBehaviour::Update() { callbacks_.Forward(lua_slot::kOnlyUpdate, this); }
void LuaUpdateBehaviour::LateUpdate() { callbacks_.Forward(lua_slot::kOnlyLateUpdate, this); }
