nox_bench(render_frame SOURCES render_frame_bench.cpp alloc_counter.cpp DEPENDS nox_platform)
target_include_directories(bench_render_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
