nox_bench(pools_frame SOURCES pools_frame_bench.cpp alloc_counter.cpp DEPENDS nox_core)
target_include_directories(bench_pools_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
