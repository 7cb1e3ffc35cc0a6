# 1,000 LuaBehaviour updates in one frame against 1,000 bare protected calls.
nox_bench(scripting_behaviour SOURCES scripting_behaviour_bench.cpp alloc_counter.cpp DEPENDS nox_scripting)
target_include_directories(bench_scripting_behaviour PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
