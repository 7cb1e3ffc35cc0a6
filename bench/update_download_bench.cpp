// Updates through the update driver (parallel downloads with MD5 checks and
// the journal) from a local nginx while the frame loop runs at 60 frames a
// second, as a game showing a progress bar does, against `curl --parallel`
// with the same number of channels into a folder, followed by `md5sum -c` of
// every file (the same work: fetched, written and verified). Two loads: 500
// files of 64 KiB at 8, 20 and 79 channels, and one file of 256 MiB. Each
// driver run is timed from DownloadFiles to its finish callback (the version
// check before it is not part of the comparison). Ratios are printed at the
// end, of time for the small files and of throughput for the big one, against
// curl with md5sum and against curl alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "core/config/env_helper.h"
#include "platform/codec/digest.h"
#include "platform/engine/engine.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "resources/config/resource_loader_config.h"
#include "support/app_folders.h"
#include "support/run_command.h"
#include "support/static_file_server.h"
#include "update/driver/bundle_resource_download_man.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Publishes two versions on a local file server, then downloads each with the update driver and
// with curl, adding up wall-clock seconds per case. The fixture writes the files, the version
// manifest, the curl config and the checksum list from one set of contents, so both sides fetch
// and check the same bytes. RunDriver and RunCurl start from an empty target folder in each
// iteration and report their own measured time. They store the sums in Seconds() under string
// keys, which main looks up after the benchmarks to print the ratios.
constexpr int kSmallFiles = 500;
constexpr std::size_t kSmallSize = 64 * 1024;
constexpr std::size_t kBigSize = 256u << 20;
constexpr auto kFrame = std::chrono::microseconds(16667);

// An empty concrete behaviour, needed only so that EnvHelper::MainBehaviour has a component to
// point at.
class Host : public engine::Behaviour {};

// One published version ("V.B/" on the server) with its curl config and md5 list.
struct Load {
  std::string version;
  fs::path curl_config, md5_list;
  // Sum of the file sizes, added up in Publish and used for the throughput figures.
  int64_t bytes = 0;
};

struct Fixture {
  Fixture() {
    std::string block(1 << 20, '\0');
    // 31 is odd, so the pattern runs through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    std::map<std::string, std::string> small;
    for (int i = 0; i < kSmallFiles; ++i) {
      // File i starts i bytes into the block, so neighbouring files differ in content and
      // checksum. The last one ends at 499 + 65,536, well inside the 1 MiB block.
      small["nox/" + std::to_string(i) + ".bundle"] = block.substr(static_cast<std::size_t>(i), kSmallSize);
    }
    Publish(small_load, "1.1", small);
    std::string big;
    // Reserving first avoids copying the growing string while the 256 blocks are appended.
    big.reserve(kBigSize);
    while (big.size() < kBigSize) big += block;
    big.resize(kBigSize);
    Publish(big_load, "1.2", {{"nox/big.bundle", big}});
  }

  void Publish(Load& load, const std::string& version, const std::map<std::string, std::string>& files) {
    load.version = version;
    load.curl_config = server.root() / (version + ".curl");
    load.md5_list = server.root() / (version + ".md5");
    VersionBase manifest;
    manifest.Version = 1;
    // Takes what follows the first two characters, so "1.2" gives 2. The version must therefore
    // have a one-digit first part, and that digit has to agree with the Version set above.
    manifest.BranchVersion = std::stoi(version.substr(2));
    std::ofstream curl(load.curl_config);
    std::ofstream sums(load.md5_list);
    for (const auto& [name, content] : files) {
      server.AddFile(version + "/" + name, content);
      auto info = std::make_shared<VersionUpdateInfo>();
      info->m_BranchPackage = 1;
      info->m_BranchVersion = manifest.BranchVersion;
      info->m_Length = static_cast<int64_t>(content.size());
      // The digest comes from the content in memory and feeds both the manifest and the md5sum
      // list, so the two sides check against the same value.
      info->m_md5 = engine::HexLower(engine::Digest::Of(engine::DigestKind::Md5, engine::AsBytes(content)));
      info->m_ResourceName = name;
      info->m_hashCode = info->m_md5;
      const fs::path out = curl_dir / version / name;
      curl << "url = \"" << server.url(version + "/" + name) << "\"\noutput = \"" << out.string() << "\"\n";
      // md5sum -c expects the digest, two spaces and then the path. The path is the output named
      // in the curl config, so it checks exactly what curl wrote.
      sums << info->m_md5 << "  " << out.string() << "\n";
      manifest.TotalSize += info->m_Length;
      manifest.Put(name, info);
      load.bytes += info->m_Length;
    }
    // Written after the loop, when TotalSize and the entries are complete.
    manifest.MakeVersion((server.root() / version / "Version.txt").string());
  }

  testing_support::StaticFileServer server;
  testing_support::TempDir scratch;
  // Its initializer uses scratch, so it has to stay declared after it.
  fs::path curl_dir = scratch.path() / "curl";
  Load small_load, big_load;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Wall-clock seconds per case: curl's work happens in child processes, which
// the benchmark's own clock does not see.
std::map<std::string, double>& Seconds() {
  // A missing key starts at 0.0, so callers can add to it without creating it first.
  static std::map<std::string, double> seconds;
  return seconds;
}

// Runs frames at 60 a second until `done`.
template <typename Done>
void FramesUntil(Done done) {
  // Deadlines advance by a fixed step from the start, so time spent in a tick shortens the sleep
  // instead of stretching the frame. After a slow frame the next deadline may already have passed,
  // and the loop goes on without sleeping until it has caught up.
  auto next = Clock::now();
  while (!done()) {
    engine::Engine::Tick(1.0f / 60.0f);
    BundleResourceDownloadMan::Instance()->Update();
    next += kFrame;
    // The condition is tested only after this sleep, so a download that finishes during a frame is
    // timed to the end of that frame, up to about 16.7 ms later.
    std::this_thread::sleep_until(next);
  }
}

void RunDriver(benchmark::State& state, const Load& load, int channels, const std::string& key) {
  Fixture& data = Data();
  testing_support::AppFolders folders;
  engine::Engine::Reset();
  // Created after the engine reset, which would otherwise discard the objects.
  EnvHelper::MainBehaviour = engine::SceneObject::Create("Main")->AddComponent<Host>();
  engine::SceneObject::Create("TzDownloader")->AddComponent<TzDownloader>();
  for (auto _ : state) {
    ResourceLoaderConfig::Reset();
    // Set after Reset, so that the reset does not undo it.
    ResourceLoaderConfig::LocalSrcPath(folders.persistent() + "/src");
    // Emptying the folder makes each iteration download the full set, with no files or journal
    // left from the previous one.
    fs::remove_all(folders.persistent());
    fs::create_directories(folders.persistent() + "/src");
    // Destroying the old instance makes the next Instance() call start without the previous
    // round's state.
    BundleResourceDownloadMan::Destroy();
    auto driver = BundleResourceDownloadMan::Instance();
    DownloaderDef::MAX_CHANNEL_COUNT_LIMIT = channels;
    driver->InitWebUrl(data.server.url(""), load.version);
    driver->InitData(nullptr, nullptr);
    // The callbacks capture these flags by reference, so they must outlive both waits below.
    bool checked = false, finished = false, failed = false;
    driver->CheckVersion([&] { checked = true; }, [&](std::string) { failed = true; }, nullptr);
    // DownloadFiles relies on the outcome of the version check, so frames run until that has
    // reported. The clock starts only afterwards.
    FramesUntil([&] { return checked || failed; });
    const auto start = Clock::now();
    driver->DownloadFiles(nullptr, [&] { finished = true; }, [&](std::string, std::string) { failed = true; });
    FramesUntil([&] { return finished || failed; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed) state.SkipWithError("the update failed");
    state.SetIterationTime(seconds);
    Seconds()[key] += seconds;
  }
  BundleResourceDownloadMan::Destroy();
  // Cleared before the engine reset, so the global does not keep pointing at a destroyed
  // component.
  EnvHelper::MainBehaviour = nullptr;
  engine::Engine::Reset();
  ResourceLoaderConfig::Reset();
  DownloaderDef::ResetLimits();
  state.SetBytesProcessed(load.bytes * state.iterations());
}

void RunCurl(benchmark::State& state, const Load& load, int channels, const std::string& key) {
  Fixture& data = Data();
  // One curl process fetches the whole list from the config file, and --create-dirs rebuilds the
  // folders removed before each round.
  const std::string curl = "curl -s --no-progress-meter --create-dirs --parallel --parallel-max " +
                           std::to_string(channels) + " -K " + testing_support::ShellQuote(load.curl_config.string());
  const std::string md5 = "md5sum --quiet -c " + testing_support::ShellQuote(load.md5_list.string());
  for (auto _ : state) {
    // Removal happens before the clock starts, so deleting the last round's files is not charged
    // to curl.
    fs::remove_all(data.curl_dir);
    const auto start = Clock::now();
    if (testing_support::RunCommand(curl).status != 0) state.SkipWithError("curl failed");
    // Splits the run in two: start to fetched is curl alone, start to end includes the checksum
    // pass.
    const auto fetched = Clock::now();
    if (testing_support::RunCommand(md5).status != 0) state.SkipWithError("md5sum failed");
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    Seconds()[key] += std::chrono::duration<double>(end - start).count();
    Seconds()[key + " (curl alone)"] += std::chrono::duration<double>(fetched - start).count();
  }
  fs::remove_all(data.curl_dir);
  state.SetBytesProcessed(load.bytes * state.iterations());
}

void BM_Driver_500x64KiB(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  // The key must match the string that main builds from the same channel count, or the comparison
  // line is not printed.
  RunDriver(state, Data().small_load, channels, "driver small " + std::to_string(channels));
}
void BM_CurlMd5sum_500x64KiB(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  RunCurl(state, Data().small_load, channels, "curl small " + std::to_string(channels));
}
void BM_Driver_256MiB(benchmark::State& state) { RunDriver(state, Data().big_load, 79, "driver big"); }
void BM_CurlMd5sum_256MiB(benchmark::State& state) { RunCurl(state, Data().big_load, 79, "curl big"); }

// Manual time makes the library use SetIterationTime rather than its own clock. The iteration
// count is fixed and equal for driver and curl, so dividing their summed seconds gives the same
// ratio as dividing the means.
BENCHMARK(BM_Driver_500x64KiB)->Arg(8)->Arg(20)->Arg(79)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CurlMd5sum_500x64KiB)->Arg(8)->Arg(20)->Arg(79)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Driver_256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CurlMd5sum_256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto& s = Seconds();
  for (int channels : {8, 20, 79}) {
    const std::string n = std::to_string(channels);
    const double ours = s["driver small " + n], plain = s["curl small " + n], bare = s["curl small " + n + " (curl alone)"];
    // Looking up a case that was filtered out of the run inserts 0, and this test then skips its
    // line instead of dividing by zero.
    if (ours > 0 && plain > 0 && bare > 0)
      std::printf("500 x 64 KiB, %2d channels, 60 fps: driver / (curl --parallel + md5sum) %.2fx time, / curl alone %.2fx\n",
                  channels, ours / plain, ours / bare);
  }
  // Both sides move the same bytes, so the throughput ratio is the inverse of the time ratio: 2 s
  // for the driver against 3 s for curl prints 1.50x.
  const double ours = s["driver big"], plain = s["curl big"], bare = s["curl big (curl alone)"];
  if (ours > 0 && plain > 0 && bare > 0)
    std::printf("256 MiB, 60 fps: driver throughput / (curl + md5sum)'s %.2fx, / curl alone's %.2fx\n", plain / ours,
                bare / ours);
  benchmark::Shutdown();
  return 0;
}
