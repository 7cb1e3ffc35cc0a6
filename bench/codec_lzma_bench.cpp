// LZMA-alone decoding of 64 MiB. `nox-pack unlzma IN OUT` against
// `xz --format=lzma -d` writing the same file from the same input (what a
// user compares), and our decoder in memory against the same for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "codec_bench_support.h"
#include "platform/codec/lzma_alone.h"

namespace {

constexpr std::size_t kSize = 64u << 20;

// Packed on the first call and kept for the rest of the run, so the decoding loop does not pay for
// encoding.
const engine::Bytes& Packed() {
  static const engine::Bytes packed = [] {
    engine::Bytes out;
    engine::LzmaAlone::Encode(codec_bench::MakeData(kSize), out);
    return out;
  }();
  return packed;
}

// Writes the file on the first call only; after main removes it, a further call would return the
// path without making it again.
const std::filesystem::path& File() {
  static const auto path = codec_bench::WriteTemp("nox-bench-lzma.lzma", Packed());
  return path;
}

const std::filesystem::path& Output() {
  static const auto path = std::filesystem::temp_directory_path() / "nox-bench-lzma.out";
  return path;
}

// Each sample covers allocating the output as well as decoding, but not freeing it, since out dies
// after Record.
void BM_LzmaDecodeInMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Bytes out;
    if (!engine::LzmaAlone::Decode(Packed(), out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
    codec_bench::Record("decoder", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Counts unpacked bytes, so the rate shown is output per second, not compressed input.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// A sample is the command's whole run: starting the process, reading, decoding and writing.
void RunCommand(benchmark::State& state, const std::string& name, const std::string& command) {
  for (auto _ : state) {
    const double seconds = codec_bench::TimeCommand(command);
    if (seconds < 0) state.SkipWithError((name + " failed").c_str());
    codec_bench::Record(name, seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_LzmaDecodeCli(benchmark::State& state) {
  RunCommand(state, "nox-pack", "'" NOX_PACK_PATH "' unlzma '" + File().string() + "' '" + Output().string() + "'");
}

void BM_LzmaDecodeXz(benchmark::State& state) {
  // With --stdout xz keeps its input file, which it would otherwise delete, so the next iteration
  // can read it again.
  RunCommand(state, "xz", "xz --format=lzma -d --stdout '" + File().string() + "' > '" + Output().string() + "'");
}

BENCHMARK(BM_LzmaDecodeInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Real time, because the work happens in a child process that this process's CPU time misses. Five
// samples make the median the third smallest (index 5 / 2 = 2).
BENCHMARK(BM_LzmaDecodeCli)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LzmaDecodeXz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  File();  // packed and written before timing starts
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Prints nothing when a benchmark filter left either name without samples.
  codec_bench::PrintRatio("nox-pack", "xz");
  codec_bench::PrintRatio("decoder", "xz");
  std::filesystem::remove(File());
  std::filesystem::remove(Output());
  return 0;
}
