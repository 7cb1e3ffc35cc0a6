// How a view makes its Lua instance.
#pragma once

#include <cstdint>

enum class InstanceLuaEvn : int32_t {
  // The file is a module that Lua loads once; its "new" makes each instance.
  Script = 0,
  // Each view runs the file itself in a private table.
  Own = 1,
};
