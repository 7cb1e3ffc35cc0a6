// Runs a step once per benchmark iteration and reports the heap allocations
// of the steps alone (the benchmark loop itself may allocate) as the counter
// "allocs_per_iter". The warm-up runs fill caches and pools first.
#pragma once

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

namespace nox_bench {

template <class Step>
void MeasureAllocations(benchmark::State& state, Step step, int warmups = 1) {
  for (int i = 0; i < warmups; ++i) step();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = AllocationCount();
    step();
    allocations += AllocationCount() - before;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_iter"] = iterations > 0 ? static_cast<double>(allocations) / iterations : 0.0;
}

}  // namespace nox_bench
