// Registers the Lua host's classes for the scripts. LuaEnvUtil::BindClasses
// runs them once per process, before the first environment that needs them.
#pragma once

void BindEnvClasses();
void BindBehaviourClasses();
void BindViewClasses();
