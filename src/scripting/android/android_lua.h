// The scripts' view of the Android bridge: `AndroidUtil` and `LuaJavaInterface`.
#pragma once

#include "platform/lua/lua_ref.h"
#include "scripting/android/java_reply_handler.h"

// Registers both classes with the binding layer (once; later calls do nothing).
void RegisterAndroidBridgeLua();

// A reply handler over a script function: dead once its environment closes.
JavaReplyHandler ScriptReplyHandler(const engine::lua::LuaFunction& fn);
