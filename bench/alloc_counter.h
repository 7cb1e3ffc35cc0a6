// Counts every heap allocation made by the program that links
// alloc_counter.cpp (it replaces the global operator new).
#pragma once

namespace nox_bench {

long long AllocationCount();

}  // namespace nox_bench
