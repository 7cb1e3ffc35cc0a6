// An update against servers that stall, cut short, damage or fail the manifest
// or a bundle (our fault server serving the published folder): the check or
// the batch ends through its failure callback within the time-outs and the
// retry budget, nothing damaged or incomplete is installed or kept, and the
// same device then updates from a healthy server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/fault_server.h"
#include "update/update_fixture.h"

namespace {

namespace fs = std::filesystem;
using update_testing::Md5Of;
using update_testing::ReadFile;

// One row of the table: which fault the server applies, and to which file, named relative to the
// version folder. The same name serves in the server's query and in the path expected on the
// device.
struct BadServer {
  const char* name;
  const char* fault;
  const char* on;
  // What the failure text holds (the check's or the batch's).
  const char* failure;
};

// Lets the test framework print a case by its name in place of the raw bytes of the struct.
void PrintTo(const BadServer& c, std::ostream* os) { *os << c.name; }

class UpdateBadServerTest : public update_testing::UpdateTest, public testing::WithParamInterface<BadServer> {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    ASSERT_TRUE(testing_support::FaultServer::Shared().ok());
    // One second without data ends a stalled transfer, which keeps the stall cases short. The
    // value appears in the expected text "no data received for 1 seconds", so the two change
    // together.
    DownloaderDef::TRANSFER_IDLE_TIMEOUT = 1;
    // One bundle lies in nox/ and one in common/, so that both kinds of folder meet a fault. Their
    // different letters and lengths make a mix-up visible when the contents are compared.
    Publish(3, 1, {{"nox/a.bundle", {std::string(40000, 'a'), 1, ""}}, {"common/b.bundle", {std::string(30000, 'b'), 1, ""}}});
  }
  std::string FaultyBase() const {
    const BadServer& c = GetParam();
    // The path parameter must stay last and empty: the driver appends the version and file name to
    // the base, so a request ends in "&path=3.1/Version.txt".
    return testing_support::FaultServer::Shared().url("/files?root=" + server_dir().string() + "&fault=" + c.fault +
                                                      "&on=" + c.on + "&path=");
  }
};

TEST_P(UpdateBadServerTest, TheFailureReachesTheScriptsAndNothingBadIsKept) {
  const BadServer& c = GetParam();
  const auto started = std::chrono::steady_clock::now();
  std::string failure;
  // A faulty manifest has to fail the check itself. With a faulty bundle the check must pass
  // first, through the same server, and the failure belongs to the batch.
  const bool manifest_case = std::string(c.on) == "Version.txt";
  if (manifest_case) {
    EXPECT_FALSE(Check("3.1", 1, &failure, FaultyBase()));
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(src() + "/ServerVersion.txt")) << "a manifest that did not arrive whole is not kept";
  } else {
    // The budget of 1 bounds how often the bad bundle is fetched again before the batch reports
    // it.
    ASSERT_TRUE(Check("3.1", 1, nullptr, FaultyBase()));
    const BatchResult batch = Download();
    EXPECT_FALSE(batch.finished);
    EXPECT_EQ(batch.errors, 1);
    // The batch names the target on the disk, not the URL it was fetched from.
    EXPECT_EQ(batch.error_path, src() + "/" + c.on);
    EXPECT_EQ(batch.error_text, c.failure);
    EXPECT_FALSE(fs::exists(src() + "/" + c.on)) << "nothing of the bad bundle is installed";
    EXPECT_FALSE(fs::exists(src() + "/" + c.on + ".part"));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << "bounded by time-outs and budget";

  // The same device against a healthy server.
  ASSERT_TRUE(Check("3.1", 1));
  // Check was called without a base, so it points the driver at the static file server, which
  // serves the same folder undamaged. The driver was not recreated: a failed check or batch must
  // leave it able to start over.
  ASSERT_TRUE(Download().finished);
  ASSERT_TRUE(CopyIntoPlace());
  EXPECT_EQ(ReadFile(src() + "/nox/a.bundle"), std::string(40000, 'a'));
  EXPECT_EQ(ReadFile(src() + "/common/b.bundle"), std::string(30000, 'b'));
  EXPECT_TRUE(ReadFile(src() + "/Version.txt").starts_with("3\t1\t"));
  // This check runs after the copy into place, so the local manifest and the files on disk must
  // together satisfy the server's manifest.
  ASSERT_TRUE(Check("3.1"));
  EXPECT_FALSE(driver()->GetIsNeedUpdate()) << "the shared bundle in common/ is found on disk";
}

// Manifest rows give a fragment searched for in the check's failure text, such as the end of the
// URL line, since the rest varies. Bundle rows give the whole text, because a batch reports the
// same "DL_File_Error" whatever the fault was.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateBadServerTest,
    testing::Values(BadServer{"ManifestStalls", "stall", "Version.txt", "no data received for 1 seconds"},
                    BadServer{"ManifestTruncated", "truncate", "Version.txt", "3.1/Version.txt\n"},
                    BadServer{"ManifestCutUnderItsLength", "cut", "Version.txt", "the server's manifest is incomplete"},
                    BadServer{"ManifestFails", "fail", "Version.txt", "500"},
                    BadServer{"BundleStalls", "stall", "nox/a.bundle", "DL_File_Error"},
                    BadServer{"BundleTruncated", "truncate", "nox/a.bundle", "DL_File_Error"},
                    BadServer{"SharedBundleDamaged", "damage", "common/b.bundle", "DL_File_Error"},
                    BadServer{"BundleFails", "fail", "nox/a.bundle", "DL_File_Error"}),
    [](const testing::TestParamInfo<BadServer>& info) { return std::string(info.param.name); });

using UpdateManifestTest = update_testing::UpdateTest;

TEST_F(UpdateManifestTest, AManifestWithAByteOrderMarkReadsAsItsVersion) {
  ASSERT_TRUE(testing_support::FaultServer::Shared().ok());
  Publish(3, 1, {{"nox/a.bundle", {"a", 1, ""}}});
  // The server puts a byte order mark before the manifest. Read as part of the first field, it
  // would spoil the version number 3.
  const std::string base = testing_support::FaultServer::Shared().url("/files?root=" + server_dir().string() +
                                                                      "&fault=bom&on=Version.txt&path=");
  std::string failure;
  ASSERT_TRUE(Check("3.1", 0, &failure, base)) << failure;
  EXPECT_TRUE(driver()->GetIsNeedUpdate());
  EXPECT_EQ(driver()->versionManager()->GetNeedDownLoadFileLst().size(), 1u);
}

TEST_F(UpdateManifestTest, AManifestTheWatchdogGivesUpOnFailsTheCheck) {
  ASSERT_TRUE(testing_support::FaultServer::Shared().ok());
  Publish(3, 1, {{"nox/a.bundle", {"a", 1, ""}}});
  DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL = 0.1f;
  DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL = 0.3f;
  DownloaderDef::MAX_RESTART_COUNT = 1;
  const std::string base = testing_support::FaultServer::Shared().url("/files?root=" + server_dir().string() +
                                                                      "&fault=stall&on=Version.txt&path=");
  // The steps of Check are written out here because its wait loop never asks for the speed, and
  // without that the watchdog would not run.
  auto d = driver();
  d->InitWebUrl(base, "3.1");
  d->InitData(nullptr, nullptr);
  std::string failure;
  bool completed = false;
  d->CheckVersion([&] { completed = true; }, [&](std::string why) { failure = why; }, nullptr);
  // The scripts asking for the speed run the watchdog, which restarts the
  // manifest's download under a new serial id: it is still the manifest's.
  ASSERT_TRUE(TickUntil([&] {
    d->GetCurrentDownloadSpeed();
    return completed || !failure.empty();
  }, 10));
  EXPECT_FALSE(completed);
  // With a limit of one restart, the manifest stalls twice before the watchdog gives up, and its
  // text must come through the check's failure callback.
  EXPECT_NE(failure.find("restarted 1 times without progress"), std::string::npos) << failure;
}

}  // namespace
