// Registers the start-up chain's classes for the scripts (once per process;
// the launcher calls it before it makes its first Lua environment).
#pragma once

#include <string>

#include "platform/lua/lua_ref.h"

void BindStartupClasses();

// Per-file registrations, called by BindStartupClasses.
void BindLauncherClasses();
void BindTimerClasses();
void BindConfigClasses();
void BindLifecycleClasses();
void BindUtilityClasses();
void BindPoolClasses();
void BindEventClasses();
void BindTypeHelperClasses();
void BindWebTextureClasses();

// The identity of a script function (what tostring shows), "" once its
// environment is gone.
std::string LuaFunctionKey(const engine::lua::LuaFunction& fn);
