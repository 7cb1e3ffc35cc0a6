// XXTEA deciphering throughput on one 16 MiB body, against a plain copy of the
// same bytes (the floor any decipher that yields a new buffer pays).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "codec_bench_support.h"
#include "platform/codec/xxtea.h"

namespace {

constexpr std::size_t kSize = 16u << 20;

const engine::Bytes& Cipher() {
  static const engine::Bytes cipher = engine::Xxtea::Encrypt(codec_bench::MakeData(kSize), "bench key text");
  return cipher;
}

void BM_XxteaDecrypt(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto plain = engine::Xxtea::Decrypt(Cipher(), "bench key text");
    if (!plain) state.SkipWithError("decipher failed");
    benchmark::DoNotOptimize(plain);
    codec_bench::Record("xxtea", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_PlainCopy(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Bytes copy(Cipher().size());
    std::memcpy(copy.data(), Cipher().data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    codec_bench::Record("copy", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_XxteaDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Cipher();  // enciphered before timing starts
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  codec_bench::PrintRatio("xxtea", "copy");
  return 0;
}
