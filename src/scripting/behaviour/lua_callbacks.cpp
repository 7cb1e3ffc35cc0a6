/*
 * Keeps a component's Lua table, its functions and a reference to its userdata. Attach stores the
 * table but fills no slots; InitAll reads them from it, and Set replaces single ones by name.
 */
#include "scripting/behaviour/lua_callbacks.h"

#include "platform/lua/lua_stack.h"
#include "scripting/env/lua_env_util.h"

LuaCallbacks::LuaCallbacks(const LuaCallbackNames& names) : names_(names), slots_(static_cast<size_t>(names.size())) {}

void LuaCallbacks::Attach(engine::Object* component, const engine::lua::LuaTable& table) {
  luaInstance = table;
  // The old userdata is forgotten first, so until a new one is stored, calls pass the component
  // itself.
  attached_ = nullptr;
  self_.Reset();
  if (table.IsNull()) return;
  if (lua_State* L = table.State()) {
    engine::lua::Stack<engine::Object*>::Push(L, component);
    self_ = engine::lua::LuaRef(L, -1);
    // The reference has been taken, so the pop leaves the Lua stack as it was.
    lua_pop(L, 1);
    attached_ = component;
  }
  const engine::lua::LuaTable global = LuaEnvUtil::Global();
  if (global.IsNull()) return;
  const auto helpers = global.Get<engine::lua::LuaTable>("native");
  if (!helpers) return;
  const auto setuservalue = helpers->Get<engine::lua::LuaFunction>("setuservalue");
  if (!setuservalue) return;
  // Reached only when the helper exists; without it the table stays attached but gets no "self".
  setuservalue->Call(component, table);
  table.Set("self", component);
}

void LuaCallbacks::InitAll() {
  for (int i = 0; i < names_.size(); ++i) {
    if (!names_[i].read) continue;
    // A name that holds anything but a function leaves its slot empty.
    engine::lua::LuaFunction fn;
    // With a null table or a closed environment, every slot that is read is emptied.
    if (luaInstance.IsAlive()) {
      const auto value = luaInstance.Get<engine::lua::LuaValue>(names_[i].name);
      if (value && value->type() == engine::lua::LuaValue::Type::Function) fn = value->AsFunction();
    }
    slots_[static_cast<size_t>(i)] = std::move(fn);
  }
}

bool LuaCallbacks::Set(std::string_view name, const engine::lua::LuaFunction& fn) {
  const int index = names_.Find(name);
  if (index < 0) return false;
  slots_[static_cast<size_t>(index)] = fn;
  return true;
}

engine::lua::LuaFunction LuaCallbacks::Get(std::string_view name) const {
  const int index = names_.Find(name);
  return index < 0 ? engine::lua::LuaFunction{} : slot(index);
}
