/*
 * Makes the scripting layer known to the engine in two passes: first the component types are
 * registered with the engine, then the classes are bound for Lua. The whole sequence hangs on one
 * local static, so repeated calls are harmless. A new component needs its place in the first pass
 * and, if scripts use it, in one of the binding functions of the second.
 */
#include "scripting/scripting_registration.h"

#include "scripting/android/android_util.h"
#include "scripting/android/lua_java_interface.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/behaviour/lua_fixed_update_behaviour.h"
#include "scripting/behaviour/lua_full_behaviour.h"
#include "scripting/behaviour/lua_update_behaviour.h"
#include "scripting/env/lua_env_behaviour.h"
#include "scripting/helpers/helper_bindings.h"
#include "scripting/hub/application_helper.h"
#include "scripting/hub/hub_lua.h"
#include "scripting/relays/animation_event_listener.h"
#include "scripting/relays/collider_collision.h"
#include "scripting/relays/particle_time_control.h"
#include "scripting/relays/relay_bindings.h"
#include "scripting/scripting_bindings.h"
#include "scripting/view/view_behaviour.h"
#include "scripting/view/view_node_behaviour.h"
#include "scripting/view/view_nodes.h"

void RegisterScriptingTypes() {
  static const bool registered = [] {
    LuaBasicBehaviour::RegisterType();
    LuaBehaviour::RegisterType();
    LuaFullBehaviour::RegisterType();
    LuaUpdateBehaviour::RegisterType();
    LuaFixedUpdateBehaviour::RegisterType();
    LuaEnvBehaviour::RegisterType();
    // ViewNodes goes before ViewBehaviour, which names it as its base when registering; keep that
    // order.
    ViewNodes::RegisterType();
    ViewBehaviour::RegisterType();
    ViewNodeBehaviour::RegisterType();
    ApplicationHelper::RegisterType();
    AndroidUtil::RegisterType();
    LuaJavaInterface::RegisterType();
    AnimationEventListener::RegisterType();
    ColliderCollision::RegisterType();
    ParticleTimeControl::RegisterType();
    BindEnvClasses();
    BindBehaviourClasses();
    BindViewClasses();
    // This call and BindRelayClasses also guard themselves, so an earlier direct call does not
    // bind their classes twice.
    RegisterApplicationHubLua();
    BindRelayClasses();
    BindLuaHelperClasses();
    return true;
  }();
  (void)registered;
}
