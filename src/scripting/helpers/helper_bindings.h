// Registers LuaUtil for the scripts. Once per process; start-up calls it
// with the other bindings.
#pragma once

void BindLuaHelperClasses();
