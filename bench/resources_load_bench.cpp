// Loading 1,000 assets from 100 bundles that share dependency bundles, then
// unloading them, through the counted resource facade; against opening the
// same archives and reading the same entries with libzip alone.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_paths.h"
#include "platform/bundle/asset_bundle_builder.h"
#include "platform/console/console.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"

namespace {

// Builds a temporary tree of small asset bundles once, then times two ways of reading it. The
// fixture writes the archives and fills the catalogue and dependency tables, and the resource
// loader has to be given those tables before the first LoadObj. Both benchmarks and the closing
// comparison in main share that one fixture through Data(), so they read identical files. The
// comparison in main runs five rounds of each side after the registered benchmarks and prints the
// ratio.
constexpr int kBundles = 100;
constexpr int kAssetsPerBundle = 10;
constexpr int kShared = 10;

struct Fixture {
  std::filesystem::path root;
  std::vector<std::string> paths;        // catalogue paths, one per asset
  std::vector<std::string> bundle_files;  // every bundle file, shared ones included
  // Runs parallel to bundle_files: entries[i] lists the names inside bundle_files[i]. The build
  // lambda appends to both in the same call, and the libzip loops rely on the shared index.
  std::vector<std::vector<std::string>> entries;

  Fixture() {
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    root = std::filesystem::temp_directory_path() / ("nox-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "app" / "builtin");
    // The paths are configured before LocalSrcPath is read, because the bundles are written under
    // the folder it returns.
    engine::AppPaths::Configure(root / "app", root / "data");
    const std::string src = ResourceLoaderConfig::LocalSrcPath();
    auto map = std::make_shared<AssetManager::AssetBundleMap>();
    auto depend = std::make_shared<AssetManager::AssetBundleDependence>();
    const std::string body(512, 'x');
    auto build = [&](const std::string& name, const std::vector<std::string>& files) {
      std::vector<engine::BundleEntry> list;
      for (const auto& f : files) list.push_back({f, {body.begin(), body.end()}});
      engine::BuildAssetBundle(src + "/" + name, list);
      bundle_files.push_back(src + "/" + name);
      entries.push_back(files);
    };
    for (int s = 0; s < kShared; ++s) build("shared/s" + std::to_string(s) + ".bundle", {"shared.txt"});
    for (int b = 0; b < kBundles; ++b) {
      const std::string name = "game/b" + std::to_string(b) + ".bundle";
      std::vector<std::string> files;
      for (int a = 0; a < kAssetsPerBundle; ++a) {
        const std::string file = "game/b" + std::to_string(b) + "/asset" + std::to_string(a) + ".txt";
        files.push_back(file);
        auto e = std::make_shared<AssetManager::AssetEntity>();
        e->Path(file);
        e->AssetName("asset" + std::to_string(a));
        e->AssetBundleName(name);
        map->AddAssetEntity(e);
        paths.push_back(file);
      }
      build(name, files);
      // Each game bundle depends on two neighbouring shared bundles, wrapping at the end: b = 9
      // gets s9 and s0, b = 10 gets s0 and s1. With 100 bundles, each shared one is a dependency
      // of 20.
      depend->AddDepends(name, {"shared/s" + std::to_string(b % kShared) + ".bundle",
                                "shared/s" + std::to_string((b + 1) % kShared) + ".bundle"});
    }
    ResourceLoader::Init();  // no catalogue files: strategy only, tables set below
    // InitData comes after Init, which sets up the loader that AssetLoader() returns. The same
    // dependence object also goes to the bundle loader below, so both look at one table.
    ResourceLoader::AssetLoader()->InitData(map, depend);
    AssetManager::AssetBundleLoader::Instance()->ResDepend = depend;
  }
  ~Fixture() {
    ResourceLoader::Destory();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(root, ec);
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_ResourceLoaderLoadUnload(benchmark::State& state) {
  // Data() is called ahead of the loop so that a first call builds the bundles outside the timed
  // part.
  Fixture& f = Data();
  for (auto _ : state) {
    for (const auto& p : f.paths) benchmark::DoNotOptimize(ResourceLoader::LoadObj(p));
    // Unloading starts only after the whole load pass, so the 1,000 assets are held together. One
    // unload per load balances the counts before the next iteration.
    for (const auto& p : f.paths) ResourceLoader::UnloadObj(p);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.paths.size()));
}

void BM_LibzipAlone(benchmark::State& state) {
  Fixture& f = Data();
  // Each entry holds 512 bytes, so a single zip_fread into 4,096 bytes reads it whole.
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.bundle_files.size(); ++i) {
      zip_t* zip = zip_open(f.bundle_files[i].c_str(), ZIP_RDONLY, nullptr);
      for (const auto& entry : f.entries[i]) {
        zip_file_t* file = zip_fopen(zip, entry.c_str(), 0);
        benchmark::DoNotOptimize(zip_fread(file, buffer.data(), buffer.size()));
        zip_fclose(file);
      }
      // zip_discard closes the archive without writing anything back, which suits a read-only
      // pass.
      zip_discard(zip);
    }
  }
  // The loop reads 1,010 entries, the 10 shared ones included, but counts 1,000 items so that its
  // rate is per asset like the loader's.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.paths.size()));
}

// Takes a plain function pointer, so the lambdas passed from main cannot capture and fetch the
// fixture through Data() themselves. Returns the mean over the rounds.
double SecondsPerRound(void (*round)(), int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) round();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

BENCHMARK(BM_ResourceLoaderLoadUnload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibzipAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  engine::Console::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double ours = SecondsPerRound(
      [] {
        for (const auto& p : Data().paths) ResourceLoader::LoadObj(p);
        for (const auto& p : Data().paths) ResourceLoader::UnloadObj(p);
      },
      5);
  const double plain = SecondsPerRound(
      [] {
        char buffer[4096];
        for (std::size_t i = 0; i < Data().bundle_files.size(); ++i) {
          zip_t* zip = zip_open(Data().bundle_files[i].c_str(), ZIP_RDONLY, nullptr);
          for (const auto& entry : Data().entries[i]) {
            zip_file_t* file = zip_fopen(zip, entry.c_str(), 0);
            zip_fread(file, buffer, sizeof buffer);
            zip_fclose(file);
          }
          zip_discard(zip);
        }
      },
      5);
  std::printf("1000 assets / 100 bundles: resource loader %.2f ms, libzip alone %.2f ms, ratio %.2fx\n",
              ours * 1e3, plain * 1e3, ours / plain);
  benchmark::Shutdown();
  return 0;
}
