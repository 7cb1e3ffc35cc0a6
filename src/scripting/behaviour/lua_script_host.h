// The members that every Lua-forwarding behaviour component offers the
// scripts: attach an instance table, read its functions once, set or read
// one slot by callback name, and a label the Lua helpers find it by.
#pragma once

#include <string>
#include <string_view>

#include "platform/lua/lua_env.h"
#include "scripting/behaviour/lua_callbacks.h"

class LuaScriptHost {
 public:
  virtual ~LuaScriptHost() = default;

  std::string Name;

  virtual void AttachLuaBehavior(const engine::lua::LuaTable& luaInstance);
  virtual void InitAllLuaFunction();
  // False, changing nothing, for a name without a slot.
  virtual bool SetLuaCallback(std::string_view fieldName, const engine::lua::LuaFunction& luaFunc);
  // Null for a name without a slot.
  virtual engine::lua::LuaFunction GetLuaCallback(std::string_view fieldName) const;
  const engine::lua::LuaTable& GetLuaInstance() const { return callbacks_.instance(); }
  const LuaCallbacks& callbacks() const { return callbacks_; }

 protected:
  explicit LuaScriptHost(const LuaCallbackNames& names) : callbacks_(names) {}
  // The component itself, as the scripts see it.
  virtual engine::Object* HostObject() = 0;
  // After function slots were set.
  virtual void SlotsChanged() {}

  LuaCallbacks callbacks_;
};
