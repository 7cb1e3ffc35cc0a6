# 100 / 1,000 / 10,000 LuaBehaviour updates a frame against as many lua_pcalls in the same state.
nox_bench(scripting_behaviour SOURCES scripting_behaviour_bench.cpp alloc_counter.cpp DEPENDS nox_scripting)
target_include_directories(bench_scripting_behaviour PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
