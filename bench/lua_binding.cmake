nox_bench(lua_binding SOURCES lua_binding_bench.cpp DEPENDS nox_platform)
