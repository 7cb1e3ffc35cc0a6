// The core's script classes, file by file (RegisterCoreTypes() calls them),
// and a helper the bindings share.
#pragma once

#include <string>

#include "platform/lua/lua_ref.h"

void BindLauncherClasses();
void BindTimerClasses();
void BindConfigClasses();
void BindLifecycleClasses();
void BindUtilityClasses();
void BindPoolClasses();
void BindEventClasses();
void BindTypeHelperClasses();
void BindWebTextureClasses();
void BindLogClasses();
void BindWebRequestClasses();
void BindIoClasses();
void BindCryptoClasses();

// The identity of a script function (what tostring shows), "" once its
// environment is gone.
std::string LuaFunctionKey(const engine::lua::LuaFunction& fn);
