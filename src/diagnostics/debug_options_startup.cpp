/*
 * Runs the start-up of both debug-options containers; the static's initialiser makes that happen
 * on the first call only.
 */
#include "diagnostics/debug_options_startup.h"

#include "diagnostics/base_debug_options.h"
#include "diagnostics/debug_options.h"

void RegisterDebugOptions() {
  static const bool registered = [] {
    Nox::Debugging::DebugOptions::OnStartup();
    DebugOptions::OnStartupExternal();
    return true;
  }();
  (void)registered;
}
