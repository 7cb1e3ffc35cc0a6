// Registers the diagnostics' script-facing classes (start-up calls it once).
#pragma once

void BindDiagnosticsClasses();
