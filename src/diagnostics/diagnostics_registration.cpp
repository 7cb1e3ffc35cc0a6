/*
 * Registers the three component types and then the script classes; the static's initialiser runs
 * once, so repeated calls register nothing twice.
 */
#include "diagnostics/diagnostics_registration.h"

#include "diagnostics/diagnostics_bindings.h"
#include "diagnostics/dynamic_resolution_test.h"
#include "diagnostics/fps.h"
#include "diagnostics/show_fps.h"

void RegisterDiagnosticsTypes() {
  static const bool registered = [] {
    Fps::RegisterType();
    ShowFPS::RegisterType();
    DynamicResolutionTest::RegisterType();
    BindDiagnosticsClasses();
    return true;
  }();
  (void)registered;
}
