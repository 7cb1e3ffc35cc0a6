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
