// What a behaviour component holds of its Lua side: the instance table and
// one function slot per name of its names table, read once from the table
// (InitAllLuaFunction) and then called directly, with no table lookup. The
// component's own userdata is referenced too, so a call passes it without
// looking the object up in the environment's object cache.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/lua/lua_env.h"
#include "platform/object/engine_message.h"
#include "scripting/behaviour/lua_callback_names.h"

class LuaCallbacks {
 public:
  explicit LuaCallbacks(const LuaCallbackNames& names);

  const LuaCallbackNames& names() const { return names_; }
  const engine::lua::LuaTable& instance() const { return luaInstance; }

  // Stores the table (null clears it). With the game environment's
  // user-value function, the table is attached to `component`'s Lua object
  // and its field "self" set to the component.
  void Attach(engine::Object* component, const engine::lua::LuaTable& table);
  void InitAll();
  bool Set(std::string_view name, const engine::lua::LuaFunction& fn);
  engine::lua::LuaFunction Get(std::string_view name) const;
  const engine::lua::LuaFunction& slot(int index) const { return slots_[static_cast<size_t>(index)]; }
  void Drop(int index) { slots_[static_cast<size_t>(index)].Reset(); }

  // Calls the slot with `self` first when a table is attached and the slot is set.
  template <class Self, class... A>
  void Forward(int index, Self* self, const A&... args) const {
    if (!luaInstance.IsNull()) Call(index, self, args...);
  }
  // The same without the table test.
  template <class Self, class... A>
  void Call(int index, Self* self, const A&... args) const {
    const engine::lua::LuaFunction& fn = slot(index);
    if (fn.IsNull()) return;
    if (static_cast<const engine::Object*>(self) == attached_ && !self_.IsNull()) {
      fn.Call(self_, args...);
    } else {
      fn.Call(self, args...);
    }
  }
  // An engine message of a forwarded name; false for a name it does not forward.
  template <class Self>
  bool ForwardMessage(std::string_view name, Self* self, std::span<const engine::MessageArg> args) const {
    const int index = names_.Find(name);
    if (index < 0 || !names_[index].forwarded) return false;
    switch (args.size()) {
      case 0:
        Forward(index, self);
        break;
      case 1:
        std::visit([&](const auto& a) { Forward(index, self, a); }, args[0]);
        break;
      default:
        std::visit([&](const auto& a, const auto& b) { Forward(index, self, a, b); }, args[0], args[1]);
        break;
    }
    return true;
  }
  // A forwarder called by the scripts: their arguments go on as they came.
  template <class Self>
  void ForwardScript(int index, Self* self, const std::optional<engine::lua::LuaValue>& a,
                     const std::optional<engine::lua::LuaValue>& b) const {
    if (b) {
      Forward(index, self, a.value_or(engine::lua::LuaValue{}), *b);
    } else if (a) {
      Forward(index, self, *a);
    } else {
      Forward(index, self);
    }
  }

 private:
  const LuaCallbackNames& names_;
  std::vector<engine::lua::LuaFunction> slots_;
  engine::lua::LuaTable luaInstance;
  const engine::Object* attached_ = nullptr;  // the component whose userdata self_ is
  engine::lua::LuaRef self_;
};
