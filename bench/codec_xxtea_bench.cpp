// XXTEA on 64 MiB.
// - The library's Encrypt/Decrypt (byte array in, new byte array out)
//   against a plain loop of the cipher's rounds over the same words in
//   place: the conversions and copies are what the library adds.
// - `nox-pack encrypt` / `decrypt` on files against the same cipher in
//   memory (PackCipher: the verbs run its EncipherInto / DecipherInPlace in
//   the mapped output file, the baseline in a buffer of its own): starting,
//   mapping the files and replacing the output is what the tool adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "codec_bench_support.h"
#include "core/crypto/pack_cipher.h"
#include "platform/codec/xxtea.h"

namespace {

constexpr std::size_t kSize = 64u << 20;
constexpr const char* kKey = "bench key text";

const engine::Bytes& Plain() {
  static const engine::Bytes plain = codec_bench::MakeData(kSize);
  return plain;
}

// Made from Plain() with the library's own Encrypt on the first call, then shared by the library's
// Decrypt case and the plain decipher rounds, so both work on the same bytes.
const engine::Bytes& Cipher() {
  static const engine::Bytes cipher = engine::Xxtea::Encrypt(Plain(), kKey);
  return cipher;
}

// Holds the same key text that Cli passes on the command line, so the memory cases and the tool's
// verbs do the same cipher work.
PackCipher Tool() {
  PackCipher c;
  c.kind = PackCipher::KeyKind::RawKey;
  c.text = kKey;
  return c;
}

// Only builds the path; it creates nothing.
std::filesystem::path Temp(const char* name) { return std::filesystem::temp_directory_path() / name; }

// Runs the body once per iteration and stores its wall time under name. PrintRatio looks samples
// up by that exact string, so a renamed case must be renamed in main too.
template <class Body>
void Timed(benchmark::State& state, const char* name, Body body) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    codec_bench::Record(name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_XxteaDecrypt(benchmark::State& state) {
  Timed(state, "decrypt", [&] {
    auto plain = engine::Xxtea::Decrypt(Cipher(), kKey);
    if (!plain) state.SkipWithError("decipher failed");
    benchmark::DoNotOptimize(plain->data());
  });
}

void BM_XxteaEncrypt(benchmark::State& state) {
  Timed(state, "encrypt", [&] {
    auto cipher = engine::Xxtea::Encrypt(Plain(), kKey);
    benchmark::DoNotOptimize(cipher.data());
  });
}

// The rounds alone, as textbook XXTEA writes them, on words already in place.
constexpr std::uint32_t kDelta = 0x9E3779B9u;
// Mixes a word's left neighbour z and right neighbour y with the round's sum and one key word. It
// reads y, z, sum, k, p and e from the function around it, and p must hold the index of the word
// being changed, since (p & 3) ^ e picks the key word.
#define NOX_BENCH_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))

// Undoes PlainEncipher in place by running its rounds and its words in reverse order. n must be at
// least 2: zero would divide by zero, and a single word has no neighbour to mix with.
void PlainDecipher(std::uint32_t* v, std::uint32_t n, const std::uint32_t k[4]) {
  // Short inputs get more rounds: n = 2 gives 6 + 26 = 32, while the 16 Mi words used here give 6
  // + 0 = 6.
  std::uint32_t rounds = 6 + 52 / n;
  // Starts at the sum the enciphering ended on, modulo 2^32. Six rounds give 0xB54CDA56, so e is
  // (0x56 >> 2) & 3 = 1 in the first round.
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0], z = 0, p = 0, e = 0;
  do {
    e = (sum >> 2) & 3;
    // Goes from the last word down, so the left neighbour v[p - 1] still has its enciphered value,
    // while y carries the right neighbour just restored. Walking upwards would feed the mix other
    // values than enciphering used.
    for (p = n - 1; p > 0; p--) {
      z = v[p - 1];
      y = v[p] -= NOX_BENCH_MX;
    }
    // The words form a ring: the left neighbour of word 0 is the last word. The loop has left p at
    // 0, which is the index the macro needs here.
    z = v[n - 1];
    y = v[0] -= NOX_BENCH_MX;
    sum -= kDelta;
  } while (--rounds);
}

void PlainEncipher(std::uint32_t* v, std::uint32_t n, const std::uint32_t k[4]) {
  std::uint32_t rounds = 6 + 52 / n;
  std::uint32_t sum = 0;
  // z starts as the last word, the left neighbour of word 0 in the ring.
  std::uint32_t z = v[n - 1], y = 0, p = 0, e = 0;
  do {
    sum += kDelta;
    e = (sum >> 2) & 3;
    // Goes upwards, so z is the left neighbour already changed in this round and y the right one
    // not yet changed, the state PlainDecipher meets again in reverse.
    for (p = 0; p < n - 1; p++) {
      y = v[p + 1];
      z = v[p] += NOX_BENCH_MX;
    }
    // The last word's right neighbour is word 0, already changed in this round; p has stopped at n
    // - 1.
    y = v[0];
    z = v[n - 1] += NOX_BENCH_MX;
  } while (--rounds);
}
#undef NOX_BENCH_MX

// Measures the bare rounds as the baseline for the library's Encrypt or Decrypt, with the key
// words MakeKey derives from the same text.
void PlainRounds(benchmark::State& state, const char* name, bool decipher) {
  const engine::Xxtea::Key key = engine::Xxtea::MakeKey(engine::AsBytes(std::string_view(kKey)));
  const engine::Bytes& source = decipher ? Cipher() : Plain();
  std::vector<std::uint32_t> words(source.size() / 4);
  Timed(state, name, [&] {
    state.PauseTiming();
    // The rounds overwrite words, so each iteration starts from a fresh copy and the shared source
    // stays as it was.
    std::memcpy(words.data(), source.data(), words.size() * 4);
    state.ResumeTiming();
    (decipher ? PlainDecipher : PlainEncipher)(words.data(), static_cast<std::uint32_t>(words.size()), key.data());
    benchmark::DoNotOptimize(words.data());
  });
}

void BM_PlainDecipherRounds(benchmark::State& state) { PlainRounds(state, "rounds-decipher", true); }
void BM_PlainEncipherRounds(benchmark::State& state) { PlainRounds(state, "rounds-encipher", false); }

void BM_CipherInMemoryEncrypt(benchmark::State& state) {
  const PackCipher tool = Tool();
  Timed(state, "memory-encrypt", [&] { benchmark::DoNotOptimize(tool.Encipher(Plain()).data()); });
}

void BM_CipherInMemoryDecrypt(benchmark::State& state) {
  const PackCipher tool = Tool();
  // Enciphered before Timed starts, so the samples hold deciphering alone.
  const engine::Bytes file = tool.Encipher(Plain());
  Timed(state, "memory-decrypt", [&] {
    auto plain = tool.Decipher(file);
    if (!plain) state.SkipWithError("decipher failed");
    benchmark::DoNotOptimize(plain->data());
  });
}

// Runs the tool once per iteration on files that must already exist; main writes both inputs. The
// key contains spaces, so it needs its quotes to reach the tool as one argument.
void Cli(benchmark::State& state, const char* name, const char* verb, const std::filesystem::path& in,
         const std::filesystem::path& out) {
  const std::string command = std::string("'") + NOX_PACK_PATH + "' " + verb + " --key '" + kKey + "' '" +
                              in.string() + "' '" + out.string() + "'";
  for (auto _ : state) {
    const double seconds = codec_bench::TimeCommand(command);
    if (seconds < 0) state.SkipWithError("nox-pack failed");
    codec_bench::Record(name, seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// Both verbs write the same output file, so each run after the first replaces an existing one.
void BM_CliEncrypt(benchmark::State& state) {
  Cli(state, "nox-pack-encrypt", "encrypt", Temp("nox-bench-xxtea.plain"), Temp("nox-bench-xxtea.out"));
}
void BM_CliDecrypt(benchmark::State& state) {
  Cli(state, "nox-pack-decrypt", "decrypt", Temp("nox-bench-xxtea.cipher"), Temp("nox-bench-xxtea.out"));
}

// Each case runs next to the one it is compared with, which keeps slow drifts in machine speed out
// of the ratios. Of three samples the median is the middle one (index 3 / 2 = 1).
BENCHMARK(BM_XxteaDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainDecipherRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XxteaEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainEncipherRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CipherInMemoryEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CliEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CipherInMemoryDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CliDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The tool's inputs, written before timing starts.
  codec_bench::WriteTemp("nox-bench-xxtea.plain", Plain());
  // Enciphered by PackCipher rather than Xxtea::Encrypt, so the decrypt verb reads what its
  // in-memory baseline also deciphers.
  codec_bench::WriteTemp("nox-bench-xxtea.cipher", Tool().Encipher(Plain()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The first name of each pair is the measured side and the second its baseline; a time of 1.20x
  // means 20% slower than the baseline.
  codec_bench::PrintRatio("decrypt", "rounds-decipher");
  codec_bench::PrintRatio("encrypt", "rounds-encipher");
  codec_bench::PrintRatio("nox-pack-encrypt", "memory-encrypt");
  codec_bench::PrintRatio("nox-pack-decrypt", "memory-decrypt");
  // Removing a file that does not exist is no error, so this also works when a filter skipped the
  // cases that write the output.
  for (const char* name : {"nox-bench-xxtea.plain", "nox-bench-xxtea.cipher", "nox-bench-xxtea.out"}) {
    std::filesystem::remove(Temp(name));
  }
  return 0;
}
