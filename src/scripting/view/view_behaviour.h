// A UI object whose logic is a Lua file. When it wakes it builds its Lua
// instance from FilePath in the game environment (a module whose "new" makes
// each instance, or the file run anew in a private table), puts its
// transform, its scene object and its named references into the instance,
// runs the constructor and "Awake", and then forwards enable, start, pause,
// disable and destroy to the instance's functions.
#pragma once

#include "platform/lua/lua_env.h"
#include "scripting/view/instance_lua_evn.h"
#include "scripting/view/view_nodes.h"

class ViewBehaviour : public ViewNodes {
 public:
  static void RegisterType();

  InstanceLuaEvn Evn = InstanceLuaEvn::Own;
  // The start function's argument: its one element, or the whole array.
  engine::lua::LuaTable LuaArgs;
  engine::lua::LuaTable luaInstance;

  const engine::lua::LuaFunction& luaStart() const { return luaStart_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The instance's module or chunk value; null (after its report) when there is none.
  engine::lua::LuaTable LoadScript(engine::lua::LuaEnv& env);
  engine::lua::LuaTable LoadOwn(engine::lua::LuaEnv& env);
  engine::lua::LuaTable LoadModule(engine::lua::LuaEnv& env);
  void ReadFunctions();
  void Inject();
  void ReleaseFunctions();

  engine::lua::LuaFunction luaConstructor;
  engine::lua::LuaFunction luaAwake_;
  engine::lua::LuaFunction luaOnEnable;
  engine::lua::LuaFunction luaStart_;
  engine::lua::LuaFunction luaOnDisable;
  engine::lua::LuaFunction luaOnDestroy;
  engine::lua::LuaFunction luaOnPause;
};
