// MD5 of a 256 MiB file: ours (OpenSSL EVP, 1 MiB blocks) against md5sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "codec_bench_support.h"
#include "platform/codec/digest.h"

namespace {

constexpr std::size_t kSize = 256u << 20;

// Generating and writing the 256 MiB happens in the first call, which main makes, so no sample
// includes it.
const std::filesystem::path& File() {
  static const auto path = codec_bench::WriteTemp("nox-bench-md5.bin", codec_bench::MakeData(kSize));
  return path;
}

void BM_Md5FileOurs(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, File());
    // Keeps the compiler from dropping a digest that nothing else reads.
    benchmark::DoNotOptimize(digest);
    codec_bench::Record("ours", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_Md5FileMd5sum(benchmark::State& state) {
  // The digest line goes to /dev/null, so printing it adds next to nothing to the time.
  const std::string command = "md5sum '" + File().string() + "' >/dev/null";
  for (auto _ : state) {
    const double seconds = codec_bench::TimeCommand(command);
    if (seconds < 0) state.SkipWithError("md5sum failed");
    codec_bench::Record("md5sum", seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_Md5FileOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Real time includes the wait for md5sum's process, which this process's CPU time would miss.
BENCHMARK(BM_Md5FileMd5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  File();  // made before timing starts
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  codec_bench::PrintRatio("ours", "md5sum");
  // The static path is already set, so this call only returns it and does not write the file
  // again.
  std::filesystem::remove(File());
  return 0;
}
