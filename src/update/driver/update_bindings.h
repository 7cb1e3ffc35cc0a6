// Registers the update subsystem's classes for the scripts (once per process;
// the start-up bindings call it before the first Lua environment is made).
#pragma once

void BindUpdateClasses();
