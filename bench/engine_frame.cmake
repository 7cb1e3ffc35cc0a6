nox_bench(engine_frame SOURCES engine_frame_bench.cpp alloc_counter.cpp DEPENDS nox_platform)
target_include_directories(bench_engine_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
