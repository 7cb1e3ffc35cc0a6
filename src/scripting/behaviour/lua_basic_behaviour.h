// Forwards the lifecycle, focus, pause, quit, visibility, validation and
// transform-hierarchy callbacks to the attached Lua table; nothing per frame.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/engine_message.h"
#include "scripting/behaviour/lua_script_host.h"

class LuaBasicBehaviour : public engine::Behaviour, public LuaScriptHost, public engine::MessageReceiver {
 public:
  LuaBasicBehaviour() : LuaScriptHost(LuaCallbackNames::Basic()) {}
  static void RegisterType();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) override;

 protected:
  engine::Object* HostObject() override { return this; }
};
