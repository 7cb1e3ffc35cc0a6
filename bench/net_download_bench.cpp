// Downloads from a local nginx through the engine's HTTP layer against the
// curl command on the same files: 500 files of 64 KiB (50 in flight, as
// `curl --parallel --parallel-max 50`) and one file of 256 MiB. Both sides
// discard the bodies (the command writes to /dev/null). The command's times
// include starting the process (a few milliseconds); our driver is polled in
// a tight wait loop here, as the blocking forms do, not once per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/net/http_driver.h"
#include "platform/net/http_request.h"
#include "support/run_command.h"
#include "support/static_file_server.h"

namespace {

constexpr int kManyFiles = 500;
constexpr std::size_t kSmallSize = 64 * 1024;
constexpr std::size_t kBigSize = 256u << 20;
constexpr int kInFlight = 50;

struct Fixture {
  Fixture() {
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    for (int i = 0; i < kManyFiles; ++i) {
      server.AddFile("many/" + std::to_string(i) + ".bin", block.substr(static_cast<std::size_t>(i), kSmallSize));
      small_urls.push_back(server.url("many/" + std::to_string(i) + ".bin"));
    }
    std::ofstream big(server.root() / "big.bin", std::ios::binary);
    for (std::size_t written = 0; written < kBigSize; written += block.size()) big << block;
    big_url = server.url("big.bin");
    curl_config = (server.root() / "many.curl").string();
    std::ofstream config(curl_config);
    for (const auto& url : small_urls) config << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
  }
  testing_support::StaticFileServer server;
  std::vector<std::string> small_urls;
  std::string big_url;
  std::string curl_config;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Counts the body and keeps nothing.
class Discard : public engine::DownloadHandler {
 public:
  bool ReceiveData(std::span<const std::byte> chunk) override {
    bytes += chunk.size();
    return true;
  }
  uint64_t bytes = 0;
};

uint64_t FetchAll(const std::vector<std::string>& urls, int in_flight) {
  engine::HttpDriver driver;
  std::vector<std::unique_ptr<engine::HttpRequest>> running;
  std::size_t next = 0;
  uint64_t bytes = 0;
  while (next < urls.size() || !running.empty()) {
    while (next < urls.size() && static_cast<int>(running.size()) < in_flight) {
      auto request = engine::HttpRequest::Get(urls[next++]);
      request->set_download_handler(std::make_unique<Discard>());
      request->SendWebRequest(driver);
      running.push_back(std::move(request));
    }
    driver.Wait(10);
    driver.Poll();
    std::erase_if(running, [&](const auto& r) {
      if (!r->is_done()) return false;
      if (r->result() != engine::HttpResult::Success) engine::Console::Error("bench download failed: " + r->error());
      bytes += r->downloaded_bytes();
      return true;
    });
  }
  return bytes;
}

void Record(benchmark::State& state, uint64_t bytes_per_iteration) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes_per_iteration) * state.iterations());
}

void BM_HttpLayer_500x64KiB(benchmark::State& state) {
  const auto& urls = Data().small_urls;
  uint64_t bytes = 0;
  for (auto _ : state) bytes = FetchAll(urls, kInFlight);
  Record(state, bytes);
}

void BM_Curl_500x64KiB(benchmark::State& state) {
  const std::string command = "curl -s --no-progress-meter --parallel --parallel-max " + std::to_string(kInFlight) + " -K " +
                              testing_support::ShellQuote(Data().curl_config);
  for (auto _ : state)
    if (testing_support::RunCommand(command).status != 0) state.SkipWithError("curl failed");
  Record(state, static_cast<uint64_t>(kManyFiles) * kSmallSize);
}

void BM_HttpLayer_256MiB(benchmark::State& state) {
  uint64_t bytes = 0;
  for (auto _ : state) bytes = FetchAll({Data().big_url}, 1);
  Record(state, bytes);
}

void BM_Curl_256MiB(benchmark::State& state) {
  const std::string command = "curl -s -o /dev/null " + testing_support::ShellQuote(Data().big_url);
  for (auto _ : state)
    if (testing_support::RunCommand(command).status != 0) state.SkipWithError("curl failed");
  Record(state, kBigSize);
}

BENCHMARK(BM_HttpLayer_500x64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Curl_500x64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_HttpLayer_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Curl_256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps each run's real time per iteration for the ratio printed at the end. Real
// time, not CPU time as bench/ratio_reporter.h compares: curl runs in a child process.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      Seconds()[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0;  // reported in ms
  }
};

void PrintRatio(const std::string& ours, const std::string& theirs) {
  const auto& s = Seconds();
  if (!s.count(ours) || !s.count(theirs) || s.at(theirs) <= 0) return;
  std::printf("%-28s %8.1f ms   %-22s %8.1f ms   ratio (ours / curl) %.2f\n", ours.c_str(), s.at(ours) * 1000,
              theirs.c_str(), s.at(theirs) * 1000, s.at(ours) / s.at(theirs));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!Data().server.ok()) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio("BM_HttpLayer_500x64KiB/iterations:5/real_time", "BM_Curl_500x64KiB/iterations:5/real_time");
  PrintRatio("BM_HttpLayer_256MiB/iterations:3/real_time", "BM_Curl_256MiB/iterations:3/real_time");
  benchmark::Shutdown();
  return 0;
}
