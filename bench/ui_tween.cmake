# Tween components per frame against a plain loop over the same curves and
# poses; allocations in steady-state frames (must be 0).
nox_bench(ui_tween SOURCES ui_tween_bench.cpp alloc_counter.cpp DEPENDS nox_ui)
target_include_directories(bench_ui_tween PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
