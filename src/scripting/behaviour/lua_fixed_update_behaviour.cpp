/*
 * Passes the engine's fixed-step call on to the script function held in the component's single
 * slot, with the component itself as the argument.
 */
#include "scripting/behaviour/lua_fixed_update_behaviour.h"

#include "platform/object/component_registry.h"

void LuaFixedUpdateBehaviour::RegisterType() {
  NOX_COMPONENT(LuaFixedUpdateBehaviour, "LuaFixedUpdateBehaviour", engine::Behaviour)
      .Field("Name", static_cast<std::string LuaFixedUpdateBehaviour::*>(&LuaFixedUpdateBehaviour::Name));
}

void LuaFixedUpdateBehaviour::FixedUpdate() { callbacks_.Forward(lua_slot::kOnlyFixedUpdate, this); }
