/*
 * Static forwarders to the debug console, with Open and Close differing only in the flag passed.
 */
#include "diagnostics/debug_panel_helper.h"

#include "platform/debug/debug_console.h"

void DebugPanelHelper::Init() { engine::DebugConsole::Init(); }
void DebugPanelHelper::Open() { engine::DebugConsole::SetTrigger(true); }
void DebugPanelHelper::Close() { engine::DebugConsole::SetTrigger(false); }
