#include "core/launch/startup_bindings.h"

#include <cstdio>

#include "core/util/util_bindings.h"
#include "diagnostics/diagnostics_bindings.h"
#include "resources/lua/resource_bindings.h"
#include "scripting/hub/hub_lua.h"
#include "update/driver/update_bindings.h"
#include "scripting/helpers/helper_bindings.h"
#include "scripting/relays/relay_bindings.h"
#include "ui/ui_bindings.h"

void BindStartupClasses() {
  static const bool bound = [] {
    BindLauncherClasses();
    BindTimerClasses();
    BindConfigClasses();
    BindLifecycleClasses();
    BindUtilityClasses();
    RegisterApplicationHubLua();
    BindUtilClasses();
    BindResourceClasses();
    BindUpdateClasses();
    BindPoolClasses();
    BindEventClasses();
    BindTypeHelperClasses();
    BindRelayClasses();
    BindWebTextureClasses();
    BindLuaHelperClasses();
    BindUiClasses();
    BindDiagnosticsClasses();
    return true;
  }();
  (void)bound;
}

std::string LuaFunctionKey(const engine::lua::LuaFunction& fn) {
  lua_State* L = fn.IsAlive() ? fn.State() : nullptr;
  if (!L || !fn.Push(L)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s: %p", luaL_typename(L, -1), lua_topointer(L, -1));
  lua_pop(L, 1);
  return text;
}
