/*
 * Drives the downloader by itself against a plain file server and a fault server, and records its
 * events in one Seen record. A test calls Listen, which unhooks the update driver and subscribes
 * to the events, then adds downloads and ticks until enough of them have ended. The expectations
 * then compare event order, error texts and the files on disk. The last test covers the static
 * folder and digest helpers without an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/console_capture.h"
#include "support/fault_server.h"
#include "support/static_file_server.h"
#include "update/update_fixture.h"

namespace {

namespace fs = std::filesystem;
using update_testing::Md5Of;
using update_testing::ReadFile;

class TzDownloaderTransferTest : public update_testing::UpdateTest {
 protected:
  struct Seen {
    std::vector<int32_t> starts, successes;
    std::vector<std::string> failures;
    std::string memory;
  };
  void Listen() {
    // The downloader alone: the update driver would queue failed downloads again.
    driver()->Shutdown();
    downloader_->OnDownloadStart.Add([this](DownloadArgs* a) { seen_.starts.push_back(a->m_DownloadSerialId); });
    downloader_->OnDownloadSuccess.Add([this](DownloadArgs* a) {
      seen_.successes.push_back(a->m_DownloadSerialId);
      // An empty save path marks a download kept in memory. Its bytes are copied here, while the
      // success event is running, and compared later by the test.
      if (a->m_FullSavePath.empty()) {
        const auto bytes = a->downloadBytes();
        seen_.memory.assign(bytes.begin(), bytes.end());
      }
    });
    downloader_->OnDownloadFailure.Add([this](DownloadFailureArgs* a) { seen_.failures.push_back(a->m_errMsg); });
  }
  // Successes and failures both count, so a wait ends whichever way a download goes; the test then
  // checks which list grew. The count is cumulative: a second download in the same test waits for
  // Ended(2).
  bool Ended(std::size_t n) const { return seen_.successes.size() + seen_.failures.size() >= n; }
  std::string Serve(const std::string& name, const std::string& content) {
    WriteFile(server_dir() / name, content);
    return base_url() + name;
  }
  static void WriteFile(const fs::path& p, const std::string& c) { update_testing::WriteFile(p, c); }
  Seen seen_;
};

TEST_F(TzDownloaderTransferTest, FilesAreVerifiedAndOnlyAMatchingDigestReplacesTheTarget) {
  Listen();
  const std::string target = src() + "/deep/er/file.bin";
  update_testing::WriteFile(target, "the good old file");
  const std::string url = Serve("file.bin", "new content");
  // The server sends "new content" while the expected digest belongs to another text, so the
  // transfer itself succeeds and only the digest check can fail it.
  const int32_t bad = downloader_->AddDownload(target, url, Md5Of("something else"), true);
  ASSERT_TRUE(TickUntil([&] { return Ended(1); }));
  ASSERT_EQ(seen_.failures.size(), 1u);
  EXPECT_EQ(seen_.failures[0], "check hash error:" + url + ":" + Md5Of("new content") + "," + Md5Of("something else"));
  EXPECT_EQ(ReadFile(target), "the good old file") << "a download that fails its check replaces nothing";
  EXPECT_FALSE(fs::exists(target + ".part"));

  const int32_t good = downloader_->AddDownload(target, url, Md5Of("new content"), true);
  // Serial ids go up by one for each download added, and a failed download's id is not used again.
  EXPECT_EQ(good, bad + 1);
  ASSERT_TRUE(TickUntil([&] { return Ended(2); }));
  EXPECT_EQ(seen_.successes, std::vector<int32_t>{good});
  EXPECT_EQ(ReadFile(target), "new content");
  // "new content" is 11 bytes. The same 11 bytes also arrived for the rejected download, but the
  // sum holds only the one that succeeded.
  EXPECT_EQ(downloader_->GetCurrentSumDownloadLength(), 11u);
  EXPECT_EQ(seen_.starts, (std::vector<int32_t>{bad, good}));
}

TEST_F(TzDownloaderTransferTest, MemoryDownloadsAreReadableDuringTheirSuccessEvent) {
  Listen();
  downloader_->AddDownload(16, Serve("manifest.txt", "3\t1\t0\t0\n"), "version", false);
  ASSERT_TRUE(TickUntil([&] { return Ended(1); }));
  EXPECT_EQ(seen_.memory, "3\t1\t0\t0\n");
}

TEST_F(TzDownloaderTransferTest, HttpFailuresCarryTheRequestsErrorAndNoDownloadStartsWithoutChannels) {
  Listen();
  downloader_->AddDownload(src() + "/missing.bin", base_url() + "missing.bin", "-1", false);
  ASSERT_TRUE(TickUntil([&] { return Ended(1); }));
  ASSERT_EQ(seen_.failures.size(), 1u);
  EXPECT_EQ(seen_.failures[0], "HTTP/1.1 404 Not Found");

  // With no channel allowed, a download stays in the waiting table. The limit is static and would
  // leak into other tests if the fixture did not reset it in TearDown.
  DownloaderDef::MAX_CHANNEL_COUNT_LIMIT = 0;
  downloader_->AddDownload(src() + "/x.bin", Serve("x.bin", "x"), "-1", false);
  // The predicate never holds, so this just runs the engine for 0.3 seconds, giving a wrongly
  // started download time to show itself.
  TickUntil([] { return false; }, 0.3);
  EXPECT_EQ(downloader_->GetCurrentWaitingTaskCount(), 1);
  // The single start belongs to the 404 request above; x.bin added none.
  EXPECT_EQ(seen_.starts.size(), 1u);
  EXPECT_FALSE(downloader_->RemoveDownload(123456)) << "an id in neither table";
  EXPECT_EQ(downloader_->RemoveAllDownloads(), 1);
}

TEST_F(TzDownloaderTransferTest, AStalledTransferTripsTheWatchdogWhichRestartsIt) {
  Listen();
  auto& faults = testing_support::FaultServer::Shared();
  ASSERT_TRUE(faults.ok());
  DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL = 0.1f;
  DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL = 0.5f;
  testing_support::ConsoleCapture console;
  downloader_->AddDownload(src() + "/stalled.bin", faults.url("/stall?sent=100"), "-1", false);
  // Asking for the speed is what runs the watchdog, so the predicate does so on each pass. Ticking
  // alone would leave the stalled transfer as it is.
  ASSERT_TRUE(TickUntil([&] {
    downloader_->GetCurrentDownloadSpeed();
    return seen_.starts.size() >= 2;
  }, 10));
  EXPECT_GE(console.Count(engine::LogType::Warning, "网络迟滞,正在重试"), 1);
  EXPECT_GT(seen_.starts[1], seen_.starts[0]) << "a restarted download gets a new serial id";
  EXPECT_TRUE(seen_.failures.empty()) << "a restart raises no failure";
  EXPECT_EQ(downloader_->RestartAllDownloads(), 0);
  downloader_->Reset();
}

TEST_F(TzDownloaderTransferTest, TheWatchdogRestartsAStalledDownloadABoundedNumberOfTimesThenFailsIt) {
  Listen();
  auto& faults = testing_support::FaultServer::Shared();
  ASSERT_TRUE(faults.ok());
  DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL = 0.1f;
  DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL = 0.3f;
  // Two restarts on top of the first try give three starts before the download fails. Each attempt
  // stalls after 100 bytes, so none can succeed.
  DownloaderDef::MAX_RESTART_COUNT = 2;
  const std::string url = faults.url("/stall?sent=100");
  downloader_->AddDownload(src() + "/stalled.bin", url, "-1", false);
  ASSERT_TRUE(TickUntil([&] {
    downloader_->GetCurrentDownloadSpeed();
    return !seen_.failures.empty();
  }, 10));
  EXPECT_EQ(seen_.starts.size(), 3u) << "the first try and two restarts";
  EXPECT_EQ(seen_.failures, std::vector<std::string>{"Timeout: " + url + " restarted 2 times without progress"});
  // Once given up, the download has left both the running and the waiting table, so nothing would
  // start it again.
  EXPECT_EQ(downloader_->GetCurrentDownloadingTaskCount() + downloader_->GetCurrentWaitingTaskCount(), 0);
  EXPECT_FALSE(fs::exists(src() + "/stalled.bin"));
}

TEST(DownloaderDefTest, CreateFoldersMakesEveryPartTheLastOneIncluded) {
  testing_support::TempDir dir;
  const std::string path = (dir / "a/b/c.txt").string();
  const auto last = DownloaderDef::createFolders(path);
  // The whole path is treated as folders, so c.txt becomes a directory too. The result is the last
  // folder made, or empty when none was made.
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, fs::path(path));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c.txt"));
  EXPECT_FALSE(DownloaderDef::createFolders(path).has_value()) << "nothing left to make";
  update_testing::WriteFile(dir / "file", "x");
  // A plain file already at the path also gives an empty result, not an exception.
  EXPECT_FALSE(DownloaderDef::createFolders((dir / "file").string()).has_value());
  EXPECT_THROW(DownloaderDef::GetMD5HashFromFile((dir / "none").string()), std::runtime_error);
  EXPECT_EQ(DownloaderDef::GetMD5HashFromFile((dir / "file").string()), Md5Of("x"));
}

}  // namespace
