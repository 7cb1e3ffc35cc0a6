/*
 * Names a live Lua function by its type and address, pushing it briefly and leaving the stack
 * balanced.
 */
#include "core/launch/startup_bindings.h"

#include <cstdio>


std::string LuaFunctionKey(const engine::lua::LuaFunction& fn) {
  lua_State* L = fn.IsAlive() ? fn.State() : nullptr;
  if (!L || !fn.Push(L)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s: %p", luaL_typename(L, -1), lua_topointer(L, -1));
  lua_pop(L, 1);
  return text;
}
