// LZMA-alone decoding of 64 MiB: ours (liblzma raw decoder into memory)
// against `xz --format=lzma -d` on the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "codec_bench_support.h"
#include "platform/codec/lzma_alone.h"

namespace {

constexpr std::size_t kSize = 64u << 20;

const engine::Bytes& Packed() {
  static const engine::Bytes packed = [] {
    engine::Bytes out;
    engine::LzmaAlone::Encode(codec_bench::MakeData(kSize), out);
    return out;
  }();
  return packed;
}

const std::filesystem::path& File() {
  static const auto path = codec_bench::WriteTemp("nox-bench-lzma.lzma", Packed());
  return path;
}

void BM_LzmaDecodeOurs(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Bytes out;
    if (!engine::LzmaAlone::Decode(Packed(), out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
    codec_bench::Record("ours", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_LzmaDecodeXz(benchmark::State& state) {
  const std::string command = "xz --format=lzma -d --stdout '" + File().string() + "' >/dev/null";
  for (auto _ : state) {
    const double seconds = codec_bench::TimeCommand(command);
    if (seconds < 0) state.SkipWithError("xz failed");
    codec_bench::Record("xz", seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_LzmaDecodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LzmaDecodeXz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  File();  // packed and written before timing starts
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  codec_bench::PrintRatio("ours", "xz");
  std::filesystem::remove(File());
  return 0;
}
