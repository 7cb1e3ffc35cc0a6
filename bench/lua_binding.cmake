# Bound static and method calls, callbacks and property reads against the same work by hand.
nox_bench(lua_binding SOURCES lua_binding_bench.cpp DEPENDS nox_platform)
target_include_directories(bench_lua_binding PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
