// The demo's update stopped with SIGKILL at every file-system step of its run
// (each rename, unlink and journal write below the data folder, by a preloaded
// shim) and at a few random moments, then started again: against a later
// version whose changed bundle goes back to the shipped one, and against the
// same version. Either way the device ends holding exactly the files of the
// version it was last updated to, its local manifest names that version, and a
// bundle that had arrived verified is not fetched again.
//
// The CI run covers every step once and a fixed number of random moments;
// scripts/update-kill-loop.sh runs many more random moments
// (NOX_KILL_RANDOM_RUNS, NOX_KILL_SEED).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "e2e/demo_client.h"
#include "e2e/demo_update_server.h"
#include "platform/codec/digest.h"
#include "support/static_file_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::ClientRun;
using e2e::DemoPackage;
using e2e::kChangedBundle;
using e2e::ReadAll;
using testing_support::StaticFileServer;

constexpr int kFrames = 3000;
constexpr int kRandomRunsInCi = 4;

std::string Md5OfFile(const fs::path& file) {
  const auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, file);
  return digest ? engine::HexLower(*digest) : std::string();
}

// A manifest as published: its header and name -> MD5.
struct Manifest {
  std::string header;
  std::map<std::string, std::string> md5s;
};

Manifest ReadManifest(const fs::path& file) {
  Manifest m;
  std::istringstream in(ReadAll(file));
  std::getline(in, m.header);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (fields.size() >= 5) m.md5s[fields[4]] = fields[3];
  }
  return m;
}

// The demo's server folder with version 1.1 (nox-pack's) and 1.2: the same
// files, but the changed bundle back to the shipped one.
struct Server {
  std::string name;
  Manifest v11, v12;
  std::string url() const { return StaticFileServer::Shared().url(name + "/"); }
};

const Server& Published() {
  static const Server server = [] {
    Server s;
    s.name = "demo-kill-" + std::to_string(::getpid());
    const fs::path root = StaticFileServer::Shared().root() / s.name;
    testing_support::TempDir scratch;
    if (!e2e::PackDemoServer(root, scratch / "app")) return s;
    fs::copy(root / "1.1", root / "1.2", fs::copy_options::recursive);
    fs::remove(root / "1.2/Version.txt");
    fs::remove(root / "1.2/ResourceList.txt");
    fs::copy_file(scratch / "app/shipped/src" / kChangedBundle, root / "1.2" / kChangedBundle,
                  fs::copy_options::overwrite_existing);
    if (e2e::Pack({"manifest", (root / "1.2").string(), "1.2"}) != 0) ADD_FAILURE() << "nox-pack manifest failed";
    fs::remove(root / "1.2/ResourceList.txt");
    s.v11 = ReadManifest(root / "1.1/Version.txt");
    s.v12 = ReadManifest(root / "1.2/Version.txt");
    return s;
  }();
  return server;
}

// The shim's settings for one run (the data folder's steps are counted).
std::string KillEnvironment(const DemoPackage& package, const std::string& kill) {
  // A sanitizer build's runtime would object to a library loaded before it.
  return "LD_PRELOAD=" + std::string(NOX_KILL_SHIM) +
         " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" NOX_KILL_UNDER=" +
         (package.dir() / "data").string() + " " + kill;
}

// The device holds exactly the files of `m` (a writable file over the shipped
// one) and its local manifest names the version.
void ExpectDeviceHolds(const DemoPackage& package, const Manifest& m, const std::string& version,
                       const std::string& moment) {
  SCOPED_TRACE(moment);
  for (const auto& [name, md5] : m.md5s) {
    const fs::path file = fs::exists(package.local(name)) ? package.local(name) : package.shipped(name);
    EXPECT_EQ(Md5OfFile(file), md5) << name;
  }
  const Manifest local = ReadManifest(package.local("Version.txt"));
  EXPECT_EQ(local.header.substr(0, version.size() + 1), version + "\t") << "the local manifest names the version";
  for (const auto& [name, md5] : local.md5s) {
    if (m.md5s.contains(name)) {
      EXPECT_EQ(md5, m.md5s.at(name)) << "the local manifest on " << name;
    }
  }
}

class DemoInterruptedUpdateTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StaticFileServer::Shared().ok()); }

  // Stops a first update (to 1.1) with `kill`, then starts again against 1.2
  // on the same device and, on a copy of the stopped device, against 1.1.
  void StopAndRestart(const std::string& kill, const std::string& moment) {
    const Server& server = Published();
    DemoPackage package;
    package.Run({e2e::UpdateLaunchArg(server.url(), "1.1")}, kFrames, KillEnvironment(package, kill));
    const bool arrived = fs::exists(package.local(kChangedBundle)) &&
                         Md5OfFile(package.local(kChangedBundle)) == server.v11.md5s.at(kChangedBundle);

    DemoPackage same;
    fs::remove_all(same.dir() / "data");
    if (fs::exists(package.dir() / "data")) fs::copy(package.dir() / "data", same.dir() / "data", fs::copy_options::recursive);

    const ClientRun later = package.Run({e2e::UpdateLaunchArg(server.url(), "1.2")}, kFrames);
    EXPECT_EQ(later.status, 0) << moment << "\n" << later.Text();
    EXPECT_NE(later.Find("updater: game 46 (fishing) is up to date"), ClientRun::npos) << moment << "\n" << later.Text();
    ExpectDeviceHolds(package, server.v12, "1\t2", moment + ", then 1.2");

    const ClientRun again = same.Run({e2e::UpdateLaunchArg(server.url(), "1.1")}, kFrames);
    EXPECT_EQ(again.status, 0) << moment << "\n" << again.Text();
    EXPECT_NE(again.Find("updater: game 46 (fishing) is up to date"), ClientRun::npos) << moment << "\n" << again.Text();
    ExpectDeviceHolds(same, server.v11, "1\t1", moment + ", then 1.1");
    if (arrived) {
      EXPECT_EQ(again.Count("needs an update"), 0u) << moment << ": the verified bundle was fetched again\n"
                                                    << again.Text();
    }
  }
};

TEST_F(DemoInterruptedUpdateTest, EveryFileSystemStepAndSomeRandomMoments) {
  const Server& server = Published();
  // A run without a stop tells how many steps there are.
  DemoPackage counting;
  testing_support::TempDir scratch;
  const fs::path count_file = scratch / "count";
  const auto started = std::chrono::steady_clock::now();
  const ClientRun whole =
      counting.Run({e2e::UpdateLaunchArg(server.url(), "1.1")}, kFrames,
                   KillEnvironment(counting, "NOX_KILL_COUNT_FILE=" + count_file.string()));
  const auto run_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_NE(whole.Find("is up to date: the update is in place"), ClientRun::npos) << whole.Text();
  const int steps = std::atoi(ReadAll(count_file).c_str());
  ASSERT_GT(steps, 5) << "the shim saw the update's steps";
  for (int k = 1; k <= steps; ++k) {
    StopAndRestart("NOX_KILL_AT=" + std::to_string(k), "stopped at step " + std::to_string(k) + " of " +
                                                           std::to_string(steps));
  }

  const char* runs = std::getenv("NOX_KILL_RANDOM_RUNS");
  const char* seed = std::getenv("NOX_KILL_SEED");
  std::mt19937 random(seed ? static_cast<unsigned>(std::atol(seed)) : 15u);
  // Anywhere in the length of a whole run.
  std::uniform_int_distribution<int> after_ms(1, std::max(2, static_cast<int>(run_ms.count())));
  const int count = runs ? std::atoi(runs) : kRandomRunsInCi;
  for (int i = 0; i < count; ++i) {
    const int ms = after_ms(random);
    StopAndRestart("NOX_KILL_AFTER_MS=" + std::to_string(ms), "stopped after " + std::to_string(ms) + " ms");
  }
}

}  // namespace
