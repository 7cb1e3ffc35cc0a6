// Forwards only the fixed-step callback. Its one slot (`fixedUpdate`)
// answers to the name "FixedUpdate".
#pragma once

#include "platform/object/behaviour.h"
#include "scripting/behaviour/lua_script_host.h"

class LuaFixedUpdateBehaviour : public engine::Behaviour, public LuaScriptHost {
 public:
  LuaFixedUpdateBehaviour() : LuaScriptHost(LuaCallbackNames::FixedUpdate()) {}
  static void RegisterType();

  void FixedUpdate() override;

 protected:
  engine::Object* HostObject() override { return this; }
};
