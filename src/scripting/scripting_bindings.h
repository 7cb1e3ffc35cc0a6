// The Lua host's script classes, file by file; RegisterScriptingTypes() runs
// them once per process, before the first environment is made.
#pragma once

void BindEnvClasses();
void BindBehaviourClasses();
void BindViewClasses();
