# A 1,000-item recycling scroll view scrolled with eases, its layouts reported
# to Lua, against a plain loop that makes the same Lua calls with the same
# places; allocations (operator new and the Lua heap) in steady-state frames
# must be 0.
nox_bench(ui_scroll SOURCES ui_scroll_bench.cpp alloc_counter.cpp DEPENDS nox_ui)
target_include_directories(bench_ui_scroll PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
