// The scripts' view of the lifecycle manager and its event hub. Script
// handlers are named by their function's identity, so adding one twice keeps
// one subscription.
#include "core/launch/startup_bindings.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "core/lifecycle/lifecycle_manager_events.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::LuaFunction;
using Kesh::Engine::Diagnostics::LifecycleManager;
using Kesh::Engine::Diagnostics::LifecycleManagerEvents;

const void* KeyOf(const LuaFunction& fn) {
  lua_State* L = fn.IsAlive() ? fn.State() : nullptr;
  if (!L || !fn.Push(L)) return nullptr;
  const void* key = lua_topointer(L, -1);
  lua_pop(L, 1);
  return key;
}

std::function<void()> Calls(const LuaFunction& fn) {
  return [fn] { fn.Call(); };
}

}  // namespace

void BindLifecycleClasses() {
  using engine::lua::Bind;
  Bind<LifecycleManager>("Kesh.Engine.Diagnostics.LifecycleManager")
      .StaticProperty("Instance", [] { return LifecycleManager::Instance(); })
      .StaticProperty("IsQuitting", [] { return LifecycleManager::IsQuitting(); })
      .Method("EnableFpsMonitor", &LifecycleManager::EnableFpsMonitor)
      .Method("DisableFpsMonitor", &LifecycleManager::DisableFpsMonitor)
      .Method("DidReceiveMemoryWarning", &LifecycleManager::DidReceiveMemoryWarning);

  using E = LifecycleManagerEvents;
  Bind<E>("Kesh.Engine.Diagnostics.LifecycleManagerEvents")
      .Static("AddLifecycleUpdatedEvent", [](LuaFunction fn) { E::AddLifecycleUpdatedEvent(KeyOf(fn), Calls(fn)); })
      .Static("RemoveLifecycleUpdatedEvent", [](LuaFunction fn) { E::RemoveLifecycleUpdatedEvent(KeyOf(fn)); })
      .Static("AddLifecycleQuitEvent", [](LuaFunction fn) { E::AddLifecycleQuitEvent(KeyOf(fn), Calls(fn)); })
      .Static("RemoveLifecycleQuitEvent", [](LuaFunction fn) { E::RemoveLifecycleQuitEvent(KeyOf(fn)); })
      .Static("AddApplicationPauseEvent",
              [](LuaFunction fn) { E::AddApplicationPauseEvent(KeyOf(fn), [fn](bool paused) { fn.Call(paused); }); })
      .Static("RemoveApplicationPauseEvent", [](LuaFunction fn) { E::RemoveApplicationPauseEvent(KeyOf(fn)); })
      .Static("AddDidReceiveMemoryWarningEvent",
              [](LuaFunction fn) { E::AddDidReceiveMemoryWarningEvent(KeyOf(fn), Calls(fn)); })
      .Static("RemoveDidReceiveMemoryWarningEvent",
              [](LuaFunction fn) { E::RemoveDidReceiveMemoryWarningEvent(KeyOf(fn)); })
      .Static("TriggerLifecycleUpdateEvent", &E::TriggerLifecycleUpdateEvent)
      .Static("TriggerLifecycleQuitEvent", &E::TriggerLifecycleQuitEvent)
      .Static("TriggerApplicationPauseEvent", &E::TriggerApplicationPauseEvent)
      .Static("TriggerDidReceiveMemoryWarningEvent", &E::TriggerDidReceiveMemoryWarningEvent)
      .Static("AddLowFramerateEventListener",
              [](LuaFunction fn) { return E::AddLowFramerateEventListener(LuaFunctionKey(fn), Calls(fn)); })
      .Static("RemoveLowFramerateEventListener", &E::RemoveLowFramerateEventListener)
      .Static("TriggerLowFramerateEvent", &E::TriggerLowFramerateEvent);
}
