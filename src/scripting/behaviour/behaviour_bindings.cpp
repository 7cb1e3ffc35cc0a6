// The scripts' view of the behaviour components: the common members, the
// interval fields and one method per forwarded callback, which behaves
// exactly like the engine's call of it.
#include <optional>
#include <string>

#include "platform/lua/lua_bind.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/behaviour/lua_fixed_update_behaviour.h"
#include "scripting/behaviour/lua_full_behaviour.h"
#include "scripting/behaviour/lua_update_behaviour.h"
#include "scripting/scripting_bindings.h"

namespace {

using engine::lua::ClassBinder;
using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;
using Arg = std::optional<LuaValue>;

// Binds the members shared by every component with a Lua side. An absent table or function becomes
// a default-constructed one, so the host gets one type to handle instead of an optional. The
// binder is returned so that more members can be chained.
template <class T>
ClassBinder<T>& BindHost(ClassBinder<T>& b) {
  return b
      .Method("AttachLuaBehavior",
              [](T& self, std::optional<LuaTable> table) { self.AttachLuaBehavior(table.value_or(LuaTable{})); })
      .Method("InitAllLuaFunction", [](T& self) { self.InitAllLuaFunction(); })
      .Method("SetLuaCallback",
              [](T& self, const std::string& name, std::optional<LuaFunction> fn) {
                return self.SetLuaCallback(name, fn.value_or(LuaFunction{}));
              })
      .Method("GetLuaCallback", [](T& self, const std::string& name) { return self.GetLuaCallback(name); })
      .Method("GetNativeBehavior", [](T& self) { return &self; })
      .Method("GetLuaInstance", [](T& self) { return self.GetLuaInstance(); })
      .Property("Name", &T::Name);
}

// Only for components that declare all four fields; the scripts read and write them directly, with
// no setter in between.
template <class T>
ClassBinder<T>& BindIntervals(ClassBinder<T>& b) {
  return b.Property("updateInterval", &T::updateInterval)
      .Property("lastUpdateTime", &T::lastUpdateTime)
      .Property("lateUpdateInterval", &T::lateUpdateInterval)
      .Property("lastLateUpdateTime", &T::lastLateUpdateTime);
}

// Methods for the forwarded names from `first` on that the engine raises as
// messages (the frame-loop callbacks are bound to their own methods).
template <class T>
void BindMessageForwarders(ClassBinder<T>& b, const LuaCallbackNames& names, int first) {
  // BindLifecycle and the Update, LateUpdate and FixedUpdate bindings already cover these names
  // with their own parameters, so the loop must not bind them a second time.
  static const std::string_view kFrameLoop[] = {"Awake",   "Start",       "Update",    "LateUpdate",
                                                "FixedUpdate", "OnEnable", "OnDisable", "OnDestroy",
                                                "OnApplicationFocus", "OnApplicationPause", "OnApplicationQuit"};
  for (int i = first; i < names.size(); ++i) {
    // A name that is not forwarded gets no method either: OnGUI has a slot in the Basic and
    // Behaviour tables, but the scripts cannot call it on the component.
    if (!names[i].forwarded || std::find(std::begin(kFrameLoop), std::end(kFrameLoop), names[i].name) != std::end(kFrameLoop))
      continue;
    // The slot number is fixed in the lambda, so `names` must be the table the component's
    // callbacks were built with, otherwise a call would reach another name's function. Both
    // arguments default to absent and ForwardScript passes on as many as came: none gives the
    // function only the component, one gives it the component and that value.
    b.Method(
        names[i].name, [i](T& self, Arg a, Arg b2) { self.callbacks().ForwardScript(i, &self, a, b2); },
        engine::lua::Defaults(Arg{}, Arg{}));
  }
}

// These go through the component's own methods, not straight to the slots, so their side effects
// come too: a script that calls OnDestroy also empties the slots that method drops.
template <class T>
void BindLifecycle(ClassBinder<T>& b) {
  b.Method("Awake", [](T& self) { self.Awake(); })
      .Method("Start", [](T& self) { self.Start(); })
      .Method("OnEnable", [](T& self) { self.OnEnable(); })
      .Method("OnDisable", [](T& self) { self.OnDisable(); })
      .Method("OnApplicationFocus", [](T& self, bool focus) { self.OnApplicationFocus(focus); })
      .Method("OnApplicationPause", [](T& self, bool pause) { self.OnApplicationPause(pause); })
      .Method("OnApplicationQuit", [](T& self) { self.OnApplicationQuit(); })
      .Method("OnDestroy", [](T& self) { self.OnDestroy(); });
}

}  // namespace

void BindBehaviourClasses() {
  using engine::lua::Bind;
  // Registration makes the components known to the engine with their stored fields; the binders
  // below give the scripts their methods.
  LuaBasicBehaviour::RegisterType();
  LuaBehaviour::RegisterType();
  LuaFullBehaviour::RegisterType();
  LuaUpdateBehaviour::RegisterType();
  LuaFixedUpdateBehaviour::RegisterType();

  auto basic = Bind<LuaBasicBehaviour>("LuaBasicBehaviour");
  BindHost(basic);
  BindLifecycle(basic);
  // Of the 14 names in this table, eight are bound by BindLifecycle and OnGUI is not forwarded,
  // which leaves five methods here, such as OnBecameVisible and OnValidate.
  BindMessageForwarders(basic, LuaCallbackNames::Basic(), 0);

  auto behaviour = Bind<LuaBehaviour>("LuaBehaviour");
  BindHost(behaviour);
  BindIntervals(behaviour);
  BindLifecycle(behaviour);
  // Called by a script while its slot is empty, each of these runs the base version and so leaves
  // the frame loop, as after the engine's call.
  behaviour.Method("Update", [](LuaBehaviour& self) { self.Update(); })
      .Method("LateUpdate", [](LuaBehaviour& self) { self.LateUpdate(); })
      .Method("FixedUpdate", [](LuaBehaviour& self) { self.FixedUpdate(); });
  BindMessageForwarders(behaviour, LuaCallbackNames::Behaviour(), 0);

  auto full = Bind<LuaFullBehaviour>("LuaFullBehaviour").Base<LuaBehaviour>();
  // The Full table begins with the 17 Behaviour names at the same slots, and their methods come
  // from the base binding. Starting at slot 17, OnAnimatorIK, binds only the added names.
  BindMessageForwarders(full, LuaCallbackNames::Full(), LuaCallbackNames::Behaviour().size());

  // Its table holds just Update and LateUpdate, so it gets neither lifecycle methods nor message
  // forwarders.
  auto update = Bind<LuaUpdateBehaviour>("LuaUpdateBehaviour");
  BindHost(update);
  BindIntervals(update);
  update.Method("Update", [](LuaUpdateBehaviour& self) { self.Update(); })
      .Method("LateUpdate", [](LuaUpdateBehaviour& self) { self.LateUpdate(); });

  auto fixed = Bind<LuaFixedUpdateBehaviour>("LuaFixedUpdateBehaviour");
  BindHost(fixed);
  fixed.Method("FixedUpdate", [](LuaFixedUpdateBehaviour& self) { self.FixedUpdate(); });
}
