// The scripts' view of the lifecycle manager and its event hub. The hub's four
// events keep a script handler once (by its function's identity): adding it
// again moves it to the end.
#include "core/launch/startup_bindings.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "core/lifecycle/lifecycle_manager_events.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::LuaFunction;
using Kesh::Engine::Diagnostics::LifecycleManager;
using Kesh::Engine::Diagnostics::LifecycleManagerEvents;

// Wraps a script function as a handler without arguments. The capture is a copy, so the handler
// does not depend on the caller's LuaFunction staying in scope, and results of the call are
// dropped.
std::function<void()> Calls(const LuaFunction& fn) {
  return [fn] { fn.Call(); };
}

}  // namespace

void BindLifecycleClasses() {
  using engine::lua::Bind;
  // Both properties are getters, read afresh at each access. Instance can be null before a manager
  // has woken, so scripts that run early must check it.
  Bind<LifecycleManager>("Kesh.Engine.Diagnostics.LifecycleManager")
      .StaticProperty("Instance", [] { return LifecycleManager::Instance(); })
      .StaticProperty("IsQuitting", [] { return LifecycleManager::IsQuitting(); })
      .Method("EnableFpsMonitor", &LifecycleManager::EnableFpsMonitor)
      .Method("DisableFpsMonitor", &LifecycleManager::DisableFpsMonitor)
      .Method("DidReceiveMemoryWarning", &LifecycleManager::DidReceiveMemoryWarning);

  using E = LifecycleManagerEvents;
  // The four StaticEvent entries take script functions directly. The low-frame-rate event instead
  // names its listener by text, such as "function: 0x5581c0", made from the function's type and
  // address, so the same live function gives the same key each time. The remove call is bound as
  // it is, with no conversion from a function here.
  Bind<E>("Kesh.Engine.Diagnostics.LifecycleManagerEvents")
      .StaticEvent("LifecycleUpdatedEvent", &E::LifecycleUpdatedEvent)
      .StaticEvent("LifecycleQuitEvent", &E::LifecycleQuitEvent)
      .StaticEvent("ApplicationPauseEvent", &E::ApplicationPauseEvent)
      .StaticEvent("DidReceiveMemoryWarningEvent", &E::DidReceiveMemoryWarningEvent)
      .Static("TriggerLifecycleUpdateEvent", &E::TriggerLifecycleUpdateEvent)
      .Static("TriggerLifecycleQuitEvent", &E::TriggerLifecycleQuitEvent)
      .Static("TriggerApplicationPauseEvent", &E::TriggerApplicationPauseEvent)
      .Static("TriggerDidReceiveMemoryWarningEvent", &E::TriggerDidReceiveMemoryWarningEvent)
      .Static("AddLowFramerateEventListener",
              [](LuaFunction fn) { return E::AddLowFramerateEventListener(LuaFunctionKey(fn), Calls(fn)); })
      .Static("RemoveLowFramerateEventListener", &E::RemoveLowFramerateEventListener)
      .Static("TriggerLowFramerateEvent", &E::TriggerLowFramerateEvent);
}
