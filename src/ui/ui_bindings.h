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
