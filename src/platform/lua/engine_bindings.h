// The engine's own classes as the game's scripts see them: the console, time,
// objects, scene objects, components, transforms and text assets. Registered
// once per process, before the first environment is made (nox-client does it
// at start).
#pragma once

namespace engine::lua {

void BindEngineClasses();

// Per-file registrations, called by BindEngineClasses.
void BindConsoleClasses();
void BindTimeClass();
void BindObjectClasses();
void BindTextAssetClass();
// The tween object, eases and loop types (platform/tween/tween_lua.cpp).
void BindTweenClasses();

}  // namespace engine::lua
