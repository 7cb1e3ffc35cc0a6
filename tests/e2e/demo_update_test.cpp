// The demo's update stage against a real static file server on loopback: the
// server folder nox-pack writes for the demo holds a newer version in which
// the fishing game's items bundle changed. The update brings only that bundle,
// verified, into the writable folder and the game then loads it; a second
// start finds nothing to fetch; a server that is down, a broken manifest or a
// damaged file leave the game on its shipped copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "e2e/demo_client.h"
#include "e2e/demo_update_server.h"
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

// The demo's update server folder, packed once per run below the shared
// server's root; its name below the root.
const std::string& DemoServerFolder() {
  static const std::string folder = [] {
    const std::string name = "demo-update-" + std::to_string(::getpid());
    testing_support::TempDir scratch;
    e2e::PackDemoServer(StaticFileServer::Shared().root() / name, scratch / "app");
    return name;
  }();
  return folder;
}

// A copy of the demo's server folder that a test may damage, under its own name.
std::string ServerCopy(const std::string& name, const std::function<void(const fs::path&)>& damage) {
  const fs::path root = StaticFileServer::Shared().root();
  const fs::path copy = root / (DemoServerFolder() + "-" + name);
  fs::remove_all(copy);
  fs::copy(root / DemoServerFolder(), copy, fs::copy_options::recursive);
  damage(copy / "1.1");
  return copy.filename().string();
}

class DemoUpdateTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StaticFileServer::Shared().ok()); }

  ClientRun Run(const std::string& url) const {
    ClientRun run = package_.Run({e2e::UpdateLaunchArg(url, "1.1")}, kFrames);
    EXPECT_EQ(run.status, 0) << run.Text();
    return run;
  }

  DemoPackage package_;
};

TEST_F(DemoUpdateTest, TheChangedBundleArrivesVerifiedAndTheGameLoadsIt) {
  const std::string url = StaticFileServer::Shared().url(DemoServerFolder() + "/");
  const ClientRun run = Run(url);
  const std::size_t verified = run.Find("updater: downloaded files verified");
  ASSERT_NE(verified, ClientRun::npos) << run.Text();
  const std::string published = ReadAll(StaticFileServer::Shared().root() / DemoServerFolder() / "1.1" / kChangedBundle);
  EXPECT_EQ(ReadAll(package_.local(kChangedBundle)), published);
  EXPECT_NE(ReadAll(package_.shipped(kChangedBundle)), published);
  // Only what changed travels: the bundles both versions share stay shipped.
  EXPECT_FALSE(fs::exists(package_.local("common/palette.bundle")));
  EXPECT_NE(run.Find("updater: game 46 (fishing) needs an update of " +
                     std::to_string(fs::file_size(package_.local(kChangedBundle))) + " bytes"),
            ClientRun::npos)
      << run.Text();
  EXPECT_NE(run.Find("updater: game 46 (fishing) is up to date: the update is in place", verified), ClientRun::npos);
  EXPECT_NE(run.Find("game: treasure of fishing: golden pearl worth 60", verified), ClientRun::npos) << run.Text();
  EXPECT_TRUE(ReadAll(package_.local("Version.txt")).starts_with("1\t1"))
      << "the local manifest carries the server's version:\n" << ReadAll(package_.local("Version.txt"));
  EXPECT_TRUE(run.Errors().empty()) << run.Text();

  const ClientRun again = Run(url);
  EXPECT_NE(again.Find("updater: game 46 (fishing) is up to date"), ClientRun::npos) << again.Text();
  EXPECT_EQ(again.Count("needs an update"), 0u) << again.Text();
  EXPECT_EQ(again.Count("updater: download finished"), 0u);
  EXPECT_NE(again.Find("game: treasure of fishing: golden pearl worth 60"), ClientRun::npos) << again.Text();
  EXPECT_TRUE(again.Errors().empty()) << again.Text();
}

struct BrokenServer {
  const char* name;
  std::function<std::string()> url;
  // A line that names what failed.
  std::string failed;
  // How the update stage lets the game go on.
  std::string outcome = "starts without the update";
};

void PrintTo(const BrokenServer& c, std::ostream* os) { *os << c.name; }

class DemoBrokenServerTest : public DemoUpdateTest, public testing::WithParamInterface<BrokenServer> {};

TEST_P(DemoBrokenServerTest, TheGameStartsOnItsShippedCopy) {
  const ClientRun run = Run(GetParam().url());
  EXPECT_NE(run.Find(GetParam().failed), ClientRun::npos) << run.Text();
  EXPECT_NE(run.Find("updater: game 46 (fishing) " + GetParam().outcome), ClientRun::npos) << run.Text();
  EXPECT_NE(run.Find("game: treasure of fishing: pearl worth 25"), ClientRun::npos) << run.Text();
  EXPECT_EQ(run.Count("game: OnLuaUpdate frame 1 "), 1u);
  EXPECT_FALSE(fs::exists(package_.local(kChangedBundle)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoBrokenServerTest,
    testing::Values(
        BrokenServer{"ServerDown",
                     [] { return "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/"; },
                     "updater: the version check failed"},
        BrokenServer{"VersionNotPublished",
                     [] {
                       return StaticFileServer::Shared().url(
                           ServerCopy("unpublished", [](const fs::path& v) { fs::remove(v / "Version.txt"); }) + "/");
                     },
                     "updater: the version check failed"},
        BrokenServer{"ManifestNotAManifest",
                     [] {
                       return StaticFileServer::Shared().url(
                           ServerCopy("garbled", [](const fs::path& v) {
                             std::ofstream(v / "Version.txt") << "<html>not found</html>\n";
                           }) + "/");
                     },
                     // A manifest that does not parse fails the check instead of reading as empty.
                     "ServerVersion.txt  version code error"},
        BrokenServer{"ChangedFileDamaged",
                     [] {
                       return StaticFileServer::Shared().url(
                           ServerCopy("damaged", [](const fs::path& v) {
                             std::fstream f(v / kChangedBundle, std::ios::in | std::ios::out | std::ios::binary);
                             f.seekp(8);
                             f.write("\x5a\xa5\x5a\xa5", 4);
                           }) + "/");
                     },
                     "updater: the download of"}),
    [](const testing::TestParamInfo<BrokenServer>& info) { return std::string(info.param.name); });

}  // namespace
