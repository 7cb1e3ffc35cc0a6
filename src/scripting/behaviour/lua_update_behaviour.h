// Forwards only the per-frame and late per-frame callbacks, every frame.
#pragma once

#include "platform/object/behaviour.h"
#include "scripting/behaviour/lua_script_host.h"

class LuaUpdateBehaviour : public engine::Behaviour, public LuaScriptHost {
 public:
  // The name set chosen here decides which callback names have a slot, and so which ones
  // SetLuaCallback accepts.
  LuaUpdateBehaviour() : LuaScriptHost(LuaCallbackNames::Update()) {}
  static void RegisterType();

  float updateInterval = 0.1f;
  float lastUpdateTime = 0.0f;
  float lateUpdateInterval = 10.0f;
  float lastLateUpdateTime = 0.0f;

  void Update() override;
  void LateUpdate() override;

 protected:
  // LuaScriptHost is no engine object itself, so AttachLuaBehavior gets the component through
  // this.
  engine::Object* HostObject() override { return this; }
};
