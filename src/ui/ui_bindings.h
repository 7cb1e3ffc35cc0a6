// The UI toolkit's component types and Lua-facing classes. Start-up calls
// both once, before the first scene and the first Lua environment.
#pragma once

void RegisterUiTypes();
void BindUiClasses();

// Per-file registrations, called by BindUiClasses.
void BindUiEngineClasses();
void BindUiHelperClasses();
void BindScreenClasses();
void BindLocalizeClasses();
void BindRewardClasses();
void BindTweenHelperClasses();
void BindScrollClasses();
void BindCircularClasses();

// Script callbacks of the scroll views (nil gives none).
#include <functional>
#include <optional>

#include "platform/lua/lua_ref.h"
#include "platform/object/scene_object.h"
std::function<void(engine::SceneObject*, int)> ScriptCellLoad(std::optional<engine::lua::LuaFunction> fn);
std::function<void(engine::SceneObject*, float)> ScriptCellPosition(std::optional<engine::lua::LuaFunction> fn);
std::function<void(int)> ScriptIndexCallback(std::optional<engine::lua::LuaFunction> fn);
