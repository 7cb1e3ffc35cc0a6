// Console output of Google Benchmark plus, at the end, each measured case's
// time as a multiple of its plain baseline ("<name>" against "<baseline>").
// "<name>.<counter>" compares a counter of the run instead of its time (a
// cost per object, to see it stay flat as the objects grow).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nox_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
      for (const auto& [counter, value] : r.counters) times_[r.benchmark_name() + "." + counter] = value.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [measured, baseline] : pairs_) {
      const auto m = times_.find(measured);
      const auto b = times_.find(baseline);
      if (m == times_.end() || b == times_.end() || b->second <= 0.0) continue;
      std::printf("%-40s %8.2fx %s\n", measured.c_str(), m->second / b->second, baseline.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> times_;
};

// Runs the registered benchmarks with a RatioReporter.
inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace nox_bench
