// Everything LuaBehaviour forwards plus the animator, collision, trigger,
// joint, particle, render, gizmo and legacy network callbacks. The per-frame
// call runs at most once per updateInterval (0.1 s) of game time and the late
// one once per lateUpdateInterval (10 s); an interval of 0 calls every frame.
#pragma once

#include "scripting/behaviour/lua_behaviour.h"

class LuaFullBehaviour : public LuaBehaviour {
 public:
  LuaFullBehaviour() : LuaBehaviour(LuaCallbackNames::Full()) {}
  static void RegisterType();

  void Update() override;
  void LateUpdate() override;
};
