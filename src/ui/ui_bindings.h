// The UI toolkit's component types, asset types and script classes (see
// platform/platform_registration.h). Start-up calls RegisterUiTypes() once,
// after RegisterUpdateTypes(); calling it again does nothing.
#pragma once

void RegisterUiTypes();
// Its script classes, file by file (RegisterUiTypes() calls them).
void BindUiClasses();
void BindUiEngineClasses();
void BindUiHelperClasses();
void BindScreenClasses();
void BindLocalizeClasses();
void BindRewardClasses();
void BindTweenHelperClasses();
void BindScrollClasses();
void BindCircularClasses();
void BindEffectClasses();
void BindWidgetClasses();

// Script callbacks of the scroll views (nil gives none).
#include <functional>
#include <optional>

#include "platform/lua/lua_ref.h"
#include "platform/object/scene_object.h"
std::function<void(engine::SceneObject*, int)> ScriptCellLoad(std::optional<engine::lua::LuaFunction> fn);
std::function<void(engine::SceneObject*, float)> ScriptCellPosition(std::optional<engine::lua::LuaFunction> fn);
std::function<void(int)> ScriptIndexCallback(std::optional<engine::lua::LuaFunction> fn);
