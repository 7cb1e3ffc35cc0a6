// Start-up of the debug options: once the first scene has loaded and its
// objects have woken (before they start), each of the two containers
// registers with the debug console. Later calls do nothing.
#pragma once

void RegisterDebugOptions();
