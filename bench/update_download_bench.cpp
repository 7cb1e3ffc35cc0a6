// An update of 500 files of 64 KiB from a local nginx through the update
// driver (version check, parallel downloads, MD5 verification on the thread
// pool, journal) against `curl --parallel` into a folder followed by
// `md5sum -c` of every file. Both write the files to disk. The frame loop is
// ticked back to back with a short wait on the HTTP driver between frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>

#include "core/config/env_helper.h"
#include "platform/codec/digest.h"
#include "platform/engine/engine.h"
#include "platform/net/http_driver.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "resources/config/resource_loader_config.h"
#include "support/app_folders.h"
#include "support/run_command.h"
#include "support/static_file_server.h"
#include "update/driver/bundle_resource_download_man.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 500;
constexpr std::size_t kSize = 64 * 1024;

class Host : public engine::Behaviour {};

struct Fixture {
  Fixture() {
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    VersionBase manifest;
    manifest.Version = 1;
    manifest.BranchVersion = 1;
    std::ofstream curl(server.root() / "update.curl");
    std::ofstream sums(server.root() / "update.md5");
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "nox/" + std::to_string(i) + ".bundle";
      const std::string content = block.substr(static_cast<std::size_t>(i), kSize);
      server.AddFile("1.1/" + name, content);
      auto info = std::make_shared<VersionUpdateInfo>();
      info->m_BranchPackage = 1;
      info->m_BranchVersion = 1;
      info->m_Length = static_cast<int64_t>(kSize);
      info->m_md5 = engine::HexLower(engine::Digest::Of(engine::DigestKind::Md5, engine::AsBytes(content)));
      info->m_ResourceName = name;
      info->m_hashCode = info->m_md5;
      curl << "url = \"" << server.url("1.1/" + name) << "\"\noutput = \"" << (curl_dir / name).string() << "\"\n";
      sums << info->m_md5 << "  " << (curl_dir / name).string() << "\n";
      manifest.Put(name, info);
    }
    manifest.MakeVersion((server.root() / "1.1/Version.txt").string());
  }
  testing_support::StaticFileServer server;
  testing_support::TempDir scratch;
  fs::path curl_dir = scratch.path() / "curl";
};

// Wall-clock seconds per run: curl's work happens in a child process, which
// the benchmark's own CPU clock does not see.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Tick() {
  engine::HttpDriver::Main().Wait(1);
  engine::Engine::Tick(0.016f);
  BundleResourceDownloadMan::Instance()->Update();
}

void BM_Driver_Update500x64KiB(benchmark::State& state) {
  Fixture& data = Data();
  testing_support::AppFolders folders;
  engine::Engine::Reset();
  EnvHelper::MainBehaviour = engine::SceneObject::Create("Main")->AddComponent<Host>();
  engine::SceneObject::Create("TzDownloader")->AddComponent<TzDownloader>();
  for (auto _ : state) {
    state.PauseTiming();
    ResourceLoaderConfig::Reset();
    ResourceLoaderConfig::LocalSrcPath(folders.persistent() + "/src");
    fs::remove_all(folders.persistent());
    fs::create_directories(folders.persistent() + "/src");
    BundleResourceDownloadMan::Destroy();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto driver = BundleResourceDownloadMan::Instance();
    driver->InitWebUrl(data.server.url(""), "1.1");
    driver->InitData(nullptr, nullptr);
    bool checked = false, finished = false, failed = false;
    driver->CheckVersion([&] { checked = true; }, [&](std::string) { failed = true; }, nullptr);
    while (!checked && !failed) Tick();
    driver->DownloadFiles(nullptr, [&] { finished = true; }, [&](std::string, std::string) { failed = true; });
    while (!finished && !failed) Tick();
    if (failed) state.SkipWithError("the update failed");
    Seconds()["driver"] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  BundleResourceDownloadMan::Destroy();
  EnvHelper::MainBehaviour = nullptr;
  engine::Engine::Reset();
  ResourceLoaderConfig::Reset();
  state.SetBytesProcessed(static_cast<int64_t>(kFiles * kSize) * state.iterations());
}

void BM_CurlMd5sum_500x64KiB(benchmark::State& state) {
  Fixture& data = Data();
  const std::string command = "curl -s --no-progress-meter --create-dirs --parallel --parallel-max 79 -K " +
                              testing_support::ShellQuote((data.server.root() / "update.curl").string()) +
                              " && md5sum --quiet -c " +
                              testing_support::ShellQuote((data.server.root() / "update.md5").string());
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(data.curl_dir);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (testing_support::RunCommand(command).status != 0) state.SkipWithError("curl or md5sum failed");
    Seconds()["curl"] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(kFiles * kSize) * state.iterations());
}

BENCHMARK(BM_Driver_Update500x64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlMd5sum_500x64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double ours = Seconds()["driver"], plain = Seconds()["curl"];
  if (ours > 0 && plain > 0) std::printf("update driver / curl --parallel + md5sum: %.2fx wall-clock time\n", ours / plain);
  benchmark::Shutdown();
  return 0;
}
