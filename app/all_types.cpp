/*
 * Fills the type registries by calling one registration function per library, platform first and
 * diagnostics last. A new library needs its include here and its call placed after those it
 * depends on.
 */
#include "all_types.h"

#include "core/core_registration.h"
#include "diagnostics/diagnostics_registration.h"
#include "fishing/fishing_registration.h"
#include "platform/platform_registration.h"
#include "rendering/rendering_registration.h"
#include "resources/resources_registration.h"
#include "scripting/scripting_registration.h"
#include "ui/ui_bindings.h"
#include "update/update_registration.h"

void RegisterAllTypes() {
  RegisterPlatformTypes();
  RegisterCoreTypes();
  RegisterScriptingTypes();
  RegisterResourcesTypes();
  RegisterFishingTypes();
  RegisterUpdateTypes();
  RegisterUiTypes();
  RegisterRenderingTypes();
  RegisterDiagnosticsTypes();
}
