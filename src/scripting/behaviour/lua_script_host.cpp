/*
 * Gives behaviour components their script-facing calls by passing them to the shared callbacks_
 * table, and tells the component through SlotsChanged when functions were set.
 */
#include "scripting/behaviour/lua_script_host.h"

void LuaScriptHost::AttachLuaBehavior(const engine::lua::LuaTable& luaInstance) {
  callbacks_.Attach(HostObject(), luaInstance);
}

void LuaScriptHost::InitAllLuaFunction() {
  callbacks_.InitAll();
  SlotsChanged();
}

bool LuaScriptHost::SetLuaCallback(std::string_view fieldName, const engine::lua::LuaFunction& luaFunc) {
  // An unknown name returns before SlotsChanged, so the hook runs only after a successful set.
  if (!callbacks_.Set(fieldName, luaFunc)) return false;
  SlotsChanged();
  return true;
}

engine::lua::LuaFunction LuaScriptHost::GetLuaCallback(std::string_view fieldName) const {
  return callbacks_.Get(fieldName);
}
