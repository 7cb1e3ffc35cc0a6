// The resources library's component types, asset types and script classes (see
// platform/platform_registration.h). Start-up calls it once, after
// RegisterScriptingTypes(); calling it again does nothing.
#pragma once

void RegisterResourcesTypes();
