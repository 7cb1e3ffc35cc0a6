// Everything LuaBasicBehaviour forwards plus the per-frame, late per-frame
// and fixed-step callbacks, every time. The interval fields are the scripts'
// to read and write; only LuaFullBehaviour acts on them. A frame callback
// without a function leaves the frame loop until a function is set.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/engine_message.h"
#include "scripting/behaviour/lua_script_host.h"

class LuaBehaviour : public engine::Behaviour, public LuaScriptHost, public engine::MessageReceiver {
 public:
  LuaBehaviour() : LuaBehaviour(LuaCallbackNames::Behaviour()) {}
  static void RegisterType();

  float updateInterval = 0.1f;
  float lastUpdateTime = 0.0f;
  float lateUpdateInterval = 10.0f;
  float lastLateUpdateTime = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) override;

 protected:
  explicit LuaBehaviour(const LuaCallbackNames& names) : LuaScriptHost(names) {}
  engine::Object* HostObject() override { return this; }
  void SlotsChanged() override { ResumeFrameCallbacks(); }
};
