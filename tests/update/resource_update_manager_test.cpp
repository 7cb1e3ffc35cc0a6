/*
 * Takes the resource update manager through its whole run against a local server: find the patches
 * between the installed and the server version, fetch, verify and extract them, then move the
 * result into the resource folder. The steps share one manager instance and the cache folder, and
 * each builds on what the previous one left there, so versions are set before the web check, and
 * the download list is made before the transfer. PublishPatch supplies the server side, while
 * Download and RunChain wrap the asynchronous steps. The last tests cover copying shipped files,
 * which keeps its own counters on the same instance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/config/resource_loader_config.h"
#include "scripting/android/android_util.h"
#include "support/console_capture.h"
#include "support/zip_builder.h"
#include "update/module/resource_update_manager.h"
#include "update/update_fixture.h"

namespace {

namespace fs = std::filesystem;
using update_testing::Md5Of;
using update_testing::ReadFile;
using update_testing::WriteFile;
using Man = ResourceUpdateManager;

class ResourceUpdateManagerTest : public update_testing::UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    // The manager is a singleton and would carry lists and counters from one test into the next,
    // so it is dropped on both sides of each test. In TearDown it goes before the base fixture
    // cleans up.
    Man::Destroy();
  }
  void TearDown() override {
    Man::Destroy();
    UpdateTest::TearDown();
  }
  // Fetched anew for each use, because Destroy may have replaced the instance since the last call.
  static std::shared_ptr<Man> man() { return Man::Instance(); }
  std::string cache() const { return ResourceLoaderConfig::LocalCachePath(); }

  // Publishes patch NAME: its archive (made from `entries`) and its description.
  std::string PublishPatch(const std::string& name, const std::vector<testing_support::ZipFixtureEntry>& entries,
                           const std::string& stated_md5 = "") {
    const fs::path zip = server_dir() / (name + ".zip");
    fs::create_directories(zip.parent_path());
    testing_support::WriteZip(zip, entries);
    const std::string bytes = ReadFile(zip);
    // The description has two lines, "length:N" and "md5:DIGEST", each ended by a carriage return
    // and a line feed. A caller can state a different digest to make verification fail, while the
    // length stays true.
    WriteFile(server_dir() / (name + ".txt"), "length:" + std::to_string(bytes.size()) + "\r\nmd5:" +
                                                  (stated_md5.empty() ? Md5Of(bytes) : stated_md5) + "\r\n");
    return bytes;
  }

  struct DownloadResult {
    bool finished = false;
    std::optional<std::pair<std::string, std::string>> error;
    // Each entry holds bytes done, total bytes and rate, in that order.
    std::vector<std::array<int64_t, 3>> progress;
  };
  // Ends on either outcome. On success error stays empty; on failure it holds the name of the
  // patch and the message, and finished stays false.
  DownloadResult Download() {
    DownloadResult r;
    man()->DownloadFiles([&](int64_t done, int64_t total, int64_t rate) { r.progress.push_back({done, total, rate}); },
                         [&] { r.finished = true; },
                         [&](std::string patch, std::string message) { r.error.emplace(patch, message); });
    EXPECT_TRUE(TickUntil([&] { return r.finished || r.error; }));
    return r;
  }
  // Check, download, verify, extract and move; the first step that fails says why.
  std::string RunChain() {
    bool checked = false;
    // Starts with a text that is not empty, since an empty error means success and must not be
    // mistaken for a callback that never came.
    std::string last = "unset";
    man()->CheckWebModule([&](std::string error, bool) {
      last = error;
      checked = true;
    });
    // Every description is published here, so the only call is the final one.
    if (!TickUntil([&] { return checked; })) return "check did not end";
    if (!last.empty()) return "check: " + last;
    man()->CheckUpdateModule();
    auto download = Download();
    if (!download.finished) return "download: " + (download.error ? download.error->second : "");
    // No patch name means that every archive passed. The preset value makes a callback that is not
    // called count as a failure. Verification reports before the call returns, so no ticks are
    // needed here.
    std::optional<std::string> bad = "unset";
    man()->CheckDownloadFile([&](std::optional<std::string> patch, std::optional<std::string>) { bad = patch; });
    if (bad) return "verify: " + *bad;
    bool unzipped = false;
    std::string unzip_error;
    man()->UnzipDownloadFile({}, [&] { unzipped = true; }, [&](std::string patch) { unzip_error = patch; });
    // Stops waiting on success or error, then reports failure if the archives were not unpacked,
    // which also covers a wait that ran out of time.
    if (!TickUntil([&] { return unzipped || !unzip_error.empty(); }) || !unzipped) return "unzip: " + unzip_error;
    bool moved = false;
    man()->CopyToBase({}, [&] { moved = true; });
    return moved ? "" : "copy did not finish";
  }
};

// The chain check's final callback ends the routine; the callbacks before it
// name failed patches. A helper that waits for the final one by counting.
std::function<bool()> AfterCalls(std::vector<std::pair<std::string, bool>>& calls, std::size_t n) {
  // The list is captured by reference so that the condition sees calls that arrive later, while
  // the count is copied. The list has to outlive the returned function.
  return [&calls, n] { return calls.size() >= n; };
}

TEST_F(ResourceUpdateManagerTest, ChainNamesFollowThePresentAndServerVersions) {
  struct Case {
    std::string local;  // "" = no local list
    int32_t server_major, server_minor;
    std::vector<std::string> patches;
  };
  // Within one major version the chain runs from the minor after the local one up to the server's,
  // so 1.4 to 1.7 gives 5, 6 and 7. A higher server major starts over at minor 0 and includes it.
  // An older or equal server version gives no patches. Without a local list the module counts as
  // 0.0, so the chain begins at 0_1.
  const std::vector<Case> cases = {
      {"1\t4", 1, 7, {"fish_1_5", "fish_1_6", "fish_1_7"}},
      {"1\t4", 2, 2, {"fish_2_0", "fish_2_1", "fish_2_2"}},
      {"2\t0", 1, 9, {}},
      {"1\t7", 1, 7, {}},
      {"", 0, 3, {"fish_0_1", "fish_0_2", "fish_0_3"}},
  };
  for (const Case& c : cases) {
    // Removes the list of the previous case, which would otherwise be read again in the case that
    // has none.
    fs::remove_all(src());
    if (!c.local.empty()) WriteFile(src() + "/fish/filelist.txt", c.local + "\n");
    // One manager instance serves all the cases, so this start-up sequence also has to clear what
    // the previous case collected; leftovers would show in the names and sizes checked below.
    man()->InitData(nullptr);
    man()->InitWebData(base_url());
    man()->SetModuleInfo("fish", c.server_major, c.server_minor);
    std::vector<std::pair<std::string, bool>> calls;
    man()->CheckWebModule([&](std::string error, bool need) { calls.emplace_back(error, need); });
    // Every patch lacks its description here: one call per patch, then the final one.
    ASSERT_TRUE(TickUntil(AfterCalls(calls, c.patches.size() + 1))) << c.local;
    std::vector<std::string> names;
    for (const auto& [patch, module] : man()->NeedUpdateModule) names.push_back(patch);
    EXPECT_EQ(names, c.patches) << c.local << " against " << c.server_major << "." << c.server_minor;
    EXPECT_EQ(calls.back().second, !c.patches.empty());
    // All patches of a module are gathered into one detail entry, so three patches for fish still
    // count as one module.
    EXPECT_EQ(man()->WillUpdateModuleDetail.size(), c.patches.empty() ? 0u : 1u);
    EXPECT_TRUE(man()->dictWillDownload.empty());
  }
}

TEST_F(ResourceUpdateManagerTest, PatchChainIsAppliedInOrderAndUnlistedFilesGo) {
  // The first line of a list is the installed version, major and minor split by a tab; the lines
  // after it name the files that belong to the module.
  WriteFile(src() + "/fish/filelist.txt", "1\t4\nt1\tfish/a.txt\nt1\tfish/old.bin\n");
  WriteFile(src() + "/fish/a.txt", "four");
  WriteFile(src() + "/fish/old.bin", "stale");
  // The list in this patch leaves out sub/b.txt although the archive holds it. The next patch
  // names the file without shipping it. It survives, so only the last list of the chain decides
  // which files stay.
  PublishPatch("fish_1_5", {{"a.txt", "five"}, {"sub/b.txt", "b five"}, {"filelist.txt", "1\t5\nt\tfish/a.txt\n"}});
  PublishPatch("fish_1_6", {{"a.txt", "six"},
                            {"filelist.txt", "1\t6\nt\tfish/a.txt\nt\tfish/sub/b.txt\n"}});
  man()->InitData(nullptr);
  man()->InitWebData(base_url());
  man()->SetModuleInfo("fish", 1, 6);
  std::vector<std::pair<std::string, bool>> calls;
  bool checked = false;
  man()->CheckWebModule([&](std::string error, bool need) {
    calls.emplace_back(error, need);
    checked = true;
  });
  ASSERT_TRUE(TickUntil([&] { return checked; }));
  // With every description in place there are no calls for single patches, only the final one.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(std::string(), true));
  ASSERT_EQ(man()->WillUpdateModuleDetail.size(), 1u);
  const auto& detail = *man()->WillUpdateModuleDetail[0];
  // The range begins at the installed version 1.4, not at the first patch, and ends at the
  // server's 1.6.
  EXPECT_EQ(std::make_tuple(detail.begin_major, detail.begin_minor, detail.end_major, detail.end_minor),
            std::make_tuple(1, 4, 1, 6));

  const int64_t total = man()->CheckUpdateModule();
  // Nothing is cached yet, so the amount still to fetch is the plain sum of both archive lengths.
  EXPECT_EQ(total, man()->dictWillDownload.Find("fish_1_5")->TotalLength +
                       man()->dictWillDownload.Find("fish_1_6")->TotalLength);
  const auto download = Download();
  ASSERT_TRUE(download.finished) << download.error->second;
  ASSERT_FALSE(download.progress.empty());
  EXPECT_EQ(download.progress.front()[2], 0) << "the first report has no rate yet";
  // The total is known from the first report on and equals the sum that CheckUpdateModule
  // returned.
  EXPECT_EQ(download.progress.front()[1], total);

  std::optional<std::string> bad = "unset";
  man()->CheckDownloadFile([&](std::optional<std::string> patch, std::optional<std::string>) { bad = patch; });
  EXPECT_EQ(bad, std::nullopt);

  std::vector<float> fractions;
  bool unzipped = false;
  man()->UnzipDownloadFile([&](float f) { fractions.push_back(f); }, [&] { unzipped = true; }, [](std::string) {});
  ASSERT_TRUE(TickUntil([&] { return unzipped; }));
  ASSERT_FALSE(fractions.empty());
  EXPECT_EQ(fractions.back(), 1.0f);

  bool moved = false;
  man()->CopyToBase({}, [&] { moved = true; });
  EXPECT_TRUE(moved);
  EXPECT_EQ(ReadFile(src() + "/fish/a.txt"), "six") << "the later patch wins";
  EXPECT_EQ(ReadFile(src() + "/fish/sub/b.txt"), "b five");
  EXPECT_FALSE(fs::exists(src() + "/fish/old.bin")) << "no list names it any more";
  // The move also removes the cache folder, so a later run does not find these archives again.
  EXPECT_FALSE(fs::exists(cache()));
  // Reads the installed version from disk again, which proves that the list of the last patch was
  // moved along with the files.
  man()->InitData(nullptr);
  EXPECT_EQ(man()->PresentVersion("fish"), (nox::module::ModuleVersion{1, 6}));
}

TEST_F(ResourceUpdateManagerTest, DamagedPatchStopsTheChainWithItsNameAndMessage) {
  WriteFile(src() + "/fish/filelist.txt", "1\t4\n");
  PublishPatch("fish_1_5", {{"a.txt", "five"}});
  PublishPatch("fish_1_6", {{"a.txt", "six"}});
  PublishPatch("fish_1_7", {{"a.txt", "seven"}});
  fs::remove(server_dir() / "fish_1_6.zip");  // described, but gone from the server
  man()->InitData(nullptr);
  man()->InitWebData(base_url());
  man()->SetModuleInfo("fish", 1, 7);
  bool checked = false;
  man()->CheckWebModule([&](std::string, bool) { checked = true; });
  ASSERT_TRUE(TickUntil([&] { return checked; }));
  // Builds the download list from the descriptions alone, so the missing archive is not noticed
  // until its transfer starts.
  man()->CheckUpdateModule();

  const auto download = Download();
  EXPECT_FALSE(download.finished);
  ASSERT_TRUE(download.error);
  EXPECT_EQ(download.error->first, "fish_1_6");
  EXPECT_NE(download.error->second.find("404"), std::string::npos) << download.error->second;
  EXPECT_TRUE(man()->StopDownload());
  // The archive that arrived before the failure stays in the cache.
  EXPECT_TRUE(fs::exists(cache() + "/fish_1_5.zip"));
  EXPECT_FALSE(fs::exists(cache() + "/fish_1_7.zip")) << "nothing is fetched after the failing patch";

  std::optional<std::string> bad, message;
  man()->CheckDownloadFile([&](std::optional<std::string> p, std::optional<std::string> m) {
    bad = p;
    message = m;
  });
  // Verification goes through the chain in order and names the first archive that does not match:
  // fish_1_5 is intact, and fish_1_6 comes before the absent fish_1_7.
  EXPECT_EQ(bad, "fish_1_6");
  EXPECT_EQ(message, "file hash can't match!!!") << "the failed transfer left only its empty start";
}

TEST_F(ResourceUpdateManagerTest, BadArchivesAreReportedByName) {
  struct Case {
    std::string what;
    std::vector<testing_support::ZipFixtureEntry> second;
    std::string stated_md5;
    std::string expected;  // the step and patch RunChain reports
  };
  // In the first case the archive is intact but the stated digest does not match it, so the run
  // stops at verification. In the second the digest is right and the archive passes that step;
  // extraction then refuses it, because the entry's path climbs out of the target folder.
  const std::vector<Case> cases = {
      {"wrong digest", {{"a.txt", "six"}}, std::string(32, '0'), "verify: fish_1_6"},
      {"entry leaving the folder", {{"../../escape.txt", "out"}}, "", "unzip: fish_1_6"},
  };
  for (const Case& c : cases) {
    // Each case starts with a new manager and an empty cache, since an archive left by the
    // previous case would be taken as a partial download to resume.
    Man::Destroy();
    fs::remove_all(cache());
    WriteFile(src() + "/fish/filelist.txt", "1\t4\n");
    PublishPatch("fish_1_5", {{"a.txt", "five"}});
    PublishPatch("fish_1_6", c.second, c.stated_md5);
    man()->InitData(nullptr);
    man()->InitWebData(base_url());
    man()->SetModuleInfo("fish", 1, 6);
    EXPECT_EQ(RunChain(), c.expected) << c.what;
    // The first patch is good in both cases, yet its file is not installed either: files move only
    // after the whole chain has been verified and extracted.
    EXPECT_FALSE(fs::exists(src() + "/fish/a.txt")) << c.what << ": nothing moved";
    // Searches the whole test root, because an escaping entry could land in any folder above the
    // extraction target.
    for (const auto& e : fs::recursive_directory_iterator(folders_->root())) {
      EXPECT_NE(e.path().filename(), "escape.txt") << c.what << ": " << e.path();
    }
  }
}

TEST_F(ResourceUpdateManagerTest, CachedArchiveResumesFromItsLength) {
  WriteFile(src() + "/fish/filelist.txt", "1\t4\n");
  // Bytes that do not compress, so the archive spans several chunks.
  std::string noise(300000, '\0');
  // A fixed start value makes the archive the same on every run. The unsigned arithmetic wraps
  // around by definition, and each byte is taken from the top eight bits of the state.
  uint32_t state = 12345;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  const std::string bytes = PublishPatch("fish_1_5", {{"a.txt", noise}, {"b.txt", "bee"}});
  // Puts the true first 1000 bytes in the cache, as an interrupted transfer would have left them.
  WriteFile(cache() + "/fish_1_5.zip", bytes.substr(0, 1000));
  man()->InitData(nullptr);
  man()->InitWebData(base_url());
  man()->SetModuleInfo("fish", 1, 5);
  bool checked = false;
  man()->CheckWebModule([&](std::string, bool) { checked = true; });
  ASSERT_TRUE(TickUntil([&] { return checked; }));
  // Only the missing part counts towards the total, so the cached 1000 bytes are subtracted from
  // the archive length.
  EXPECT_EQ(man()->CheckUpdateModule(), static_cast<int64_t>(bytes.size()) - 1000);
  const auto download = Download();
  ASSERT_TRUE(download.finished);
  // Equality of the whole file shows that the rest was appended at byte 1000, without a gap or a
  // repeated part.
  EXPECT_EQ(ReadFile(cache() + "/fish_1_5.zip"), bytes);

  // Longer than stated: the resume point passes the length.
  WriteFile(cache() + "/fish_1_5.zip", bytes + "tail");
  // The cached file is four bytes longer than stated, and the result is the plain difference, not
  // cut off at zero.
  EXPECT_EQ(man()->CheckUpdateModule(), -4);
}

TEST_F(ResourceUpdateManagerTest, CopyNoticesCountUpToTheTotal) {
  const std::string shipped = ResourceLoaderConfig::StreamingSrcPath();
  // Each file contains its own path, so a copy that ends up under another name shows in the
  // content check.
  for (const char* f : {"fish/a.txt", "fish/b.txt", "fish/c/d.txt"}) WriteFile(shipped + "/" + f, f);
  std::vector<float> fractions;
  int finished = 0;
  man()->CopyStreamingFiles({"fish/a.txt", "fish/b.txt", "fish/c/d.txt"}, [&](float f) { fractions.push_back(f); },
                            [&] { ++finished; }, [](std::string) {});
  {
    testing_support::ConsoleCapture console;
    int second = 0;
    // No tick has run since the first copy began, so it is still in progress. The second request
    // is turned down with a console message, and its finish callback is not called.
    man()->CopyStreamingFiles({"fish/a.txt"}, {}, [&] { ++second; }, {});
    EXPECT_TRUE(console.Contains("copyStreamingFilesTask not finish"));
    EXPECT_EQ(second, 0);
  }
  ASSERT_TRUE(TickUntil([&] { return finished > 0; }));
  // Progress is the number of copied files over the total, reported after each file. Exact
  // comparison works because both sides make the same division.
  EXPECT_EQ(fractions, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
  EXPECT_EQ(man()->copiedFilesCount, 3);
  // The task is released at the end, which is what allows the next copy to start.
  EXPECT_FALSE(man()->copyStreamingFilesTask);
  EXPECT_EQ(ReadFile(src() + "/fish/c/d.txt"), "fish/c/d.txt");

  // The platform's own copy reports through the bridge; an empty list ends at once.
  man()->CopyStreamingFiles({}, {}, [&] { ++finished; }, {});
  // The count rises from 1 to 2 without a tick, so the finish callback runs inside the call.
  EXPECT_EQ(finished, 2);
  // Sets the counters by hand to the state of a platform copy of two files. Each bridge call adds
  // one to the copied count, so the first leaves it at 1 of 2 and the second reaches the total and
  // runs the finish callback. The names passed are not files that exist, so only the number of
  // calls matters.
  man()->totalCopyFilesCount = 2;
  man()->copiedFilesCount = 0;
  man()->copyFilesFinish = [&] { ++finished; };
  AndroidUtil::ReceiveStreamingCopyCallback("x");
  EXPECT_EQ(finished, 2);
  AndroidUtil::ReceiveStreamingCopyCallback("y");
  EXPECT_EQ(finished, 3);
}

TEST_F(ResourceUpdateManagerTest, FailedShippedCopyIsNotReportedAsFinished) {
  int finished = 0;
  std::string error;
  man()->CopyStreamingFiles({"fish/missing.txt"}, {}, [&] { ++finished; }, [&](std::string e) { error = e; });
  ASSERT_TRUE(TickUntil([&] { return finished > 0 || !error.empty(); }));
  EXPECT_EQ(finished, 0);
  // The message has to contain the path of the missing file, so that a caller can tell which one
  // failed.
  EXPECT_NE(error.find("fish/missing.txt"), std::string::npos) << error;
  // The task is released after a failure as well, so a failed copy does not block later ones.
  EXPECT_FALSE(man()->copyStreamingFilesTask);
}

}  // namespace
