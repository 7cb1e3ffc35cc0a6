# 500 modules from script cache archives against compiling the same plain sources.
nox_bench(scripting_modules SOURCES scripting_modules_bench.cpp DEPENDS nox_scripting nox_test_support)
target_include_directories(bench_scripting_modules PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
