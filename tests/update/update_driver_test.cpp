/*
 * Takes the update driver through whole updates against a local file server and a real folder:
 * publish a version, check it, download, copy into place, and check again. What one driver leaves
 * for the next is on disk: the bundles, their .download markers, the journal downloadTemp and
 * Version.txt. Destroying the driver therefore stands in for a restarted process, since the next
 * use creates one that knows only those files. Tests that choose packages call SetDownloadModule
 * before the check, and a copy comes after a finished batch.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/prefs.h"
#include "support/console_capture.h"
#include "support/run_command.h"
#include "resources/config/resource_loader_config.h"
#include "update/update_fixture.h"

namespace {

namespace fs = std::filesystem;
using update_testing::Md5Of;
using update_testing::PublishedFile;
using update_testing::ReadFile;
using update_testing::WriteFile;

class UpdateDriverTest : public update_testing::UpdateTest {
 protected:
  // Each entry holds content, package number and stated digest; an empty digest lets Publish
  // compute the right one. The packages are 1, 1 and 2, which the numbers given to
  // SetDownloadModule select from.
  const std::map<std::string, PublishedFile> kFirst{
      {"nox/a.bundle", {std::string(70000, 'a'), 1, ""}},
      {"nox/b.bundle", {"bee bytes", 1, ""}},
      {"platform_client/c.txt", {"sea text", 2, ""}},
  };

  // Brings the device to a finished 3.1 so that a test can start from an installed version. It
  // returns void because the ASSERT macros need that.
  void InstallFirst() {
    Publish(3, 1, kFirst);
    driver()->SetDownloadModule({0, 1, 2});
    ASSERT_TRUE(Check("3.1"));
    ASSERT_TRUE(Download().finished);
    ASSERT_TRUE(CopyIntoPlace());
  }
  // Counts the marker files left anywhere below the resource folder. A marker stands beside its
  // target under the same name plus ".download" and holds the digest the target should have.
  int Markers() const {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(src())) n += e.path().string().ends_with(".download") ? 1 : 0;
    return n;
  }
};

TEST_F(UpdateDriverTest, FreshInstallDownloadsVerifiesJournalsAndCopiesIntoPlace) {
  Publish(3, 1, kFirst);
  driver()->SetDownloadModule({0, 1, 2});
  ASSERT_TRUE(Check("3.1"));
  EXPECT_TRUE(fs::exists(src() + "/ServerVersion.txt"));
  EXPECT_TRUE(driver()->GetIsNeedUpdate());
  // The sizes of all three files: 70000 letters, 9 bytes of "bee bytes" and 8 of "sea text", 70017
  // in all.
  EXPECT_EQ(driver()->GetCurrentUpdateAllSize(), 70000 + 9 + 8);

  const auto batch = Download();
  ASSERT_TRUE(batch.finished) << batch.error_text;
  for (const auto& [name, file] : kFirst) EXPECT_EQ(ReadFile(src() + "/" + name), file.content) << name;
  EXPECT_EQ(Markers(), 0) << "markers go once their download succeeded";
  const std::string journal = ReadFile(persistent() + "/downloadTemp");
  EXPECT_NE(journal.find("nox/b.bundle\t" + Md5Of("bee bytes") + "\n"), std::string::npos) << journal;

  // The callback reports success with two empty optionals, so these start as "unset" to tell that
  // answer from no answer yet. The wait below ends as soon as name is empty or holds another text.
  std::optional<std::string> name = "unset", message = "unset";
  driver()->CheckDownloadFile([&](std::optional<std::string> n, std::optional<std::string> m) {
    name = n;
    message = m;
  });
  ASSERT_TRUE(TickUntil([&] { return !name || *name != "unset"; }));
  EXPECT_FALSE(name.has_value());
  EXPECT_FALSE(message.has_value());

  // The copy makes the update count as installed: it writes the local Version.txt, removes the
  // journal and records both version numbers in the preferences.
  ASSERT_TRUE(CopyIntoPlace());
  VersionBase local;
  ASSERT_TRUE(local.Load(src() + "/Version.txt", false));
  EXPECT_EQ(local.Version, 3);
  EXPECT_EQ(local.BranchVersion, 1);
  EXPECT_EQ(local.GetResCount(), 3);
  EXPECT_FALSE(fs::exists(persistent() + "/downloadTemp"));
  EXPECT_EQ(engine::Prefs::GetInt("ResVersion"), 3);
  EXPECT_EQ(engine::Prefs::GetInt("ResBranchVersion"), 1);
}

TEST_F(UpdateDriverTest, TheSameVersionAgainHasNothingToUpdate) {
  InstallFirst();
  BundleResourceDownloadMan::Destroy();
  ASSERT_TRUE(Check("3.1"));
  EXPECT_FALSE(driver()->GetIsNeedUpdate());
  EXPECT_EQ(driver()->GetCurrentUpdateAllSize(), 0);
  bool finished = false;
  // Called directly because the Download helper would wait for an end that never comes. The 0.3
  // seconds below give a stray callback time to arrive.
  driver()->DownloadFiles(nullptr, [&] { finished = true; }, nullptr);
  TickUntil([] { return false; }, 0.3);
  EXPECT_FALSE(finished) << "an empty batch never finishes";
  EXPECT_EQ(driver()->startnum, 0);
}

TEST_F(UpdateDriverTest, APartialUpdateFetchesOnlyTheChangedFile) {
  InstallFirst();
  auto second = kFirst;
  // Only b changes, in content and so in digest; a and c keep theirs, although Publish states
  // branch version 2 for all three entries.
  second["nox/b.bundle"].content = "bee bytes, second edition";
  Publish(3, 2, second);
  BundleResourceDownloadMan::Destroy();
  driver()->SetDownloadModule({0, 1, 2});
  ASSERT_TRUE(Check("3.2"));
  EXPECT_TRUE(driver()->GetIsNeedUpdate());
  EXPECT_EQ(driver()->versionManager()->GetNeedDownLoadFileLst().size(), 1u);
  const auto batch = Download();
  ASSERT_TRUE(batch.finished) << batch.error_text;
  // The batch started one transfer, so the unchanged files were not fetched along with b.
  EXPECT_EQ(driver()->startnum, 1);
  EXPECT_EQ(ReadFile(src() + "/nox/b.bundle"), "bee bytes, second edition");
  ASSERT_TRUE(CopyIntoPlace());
  BundleResourceDownloadMan::Destroy();
  ASSERT_TRUE(Check("3.2"));
  EXPECT_FALSE(driver()->GetIsNeedUpdate());
}

TEST_F(UpdateDriverTest, ACorruptFileIsRetriedUntilItsBudgetIsSpentThenTheBatchEnds) {
  struct Case {
    int32_t budget;
    int tries;
  };
  // The tries come to the budget plus two: a budget of 3 gives 5 failed downloads, and a budget of
  // 0 still gives 2.
  for (const Case c : {Case{3, 5}, Case{0, 2}}) {
    SCOPED_TRACE(c.budget);
    // Each case needs a fresh device, driver and server folder. The framework has already called
    // SetUp and will call TearDown at the end, so tearing down first keeps the pairs balanced.
    TearDown();
    SetUp();
    // The stated digest for bad.bundle does not belong to its content, so no retry can succeed.
    // The good file beside it shows that the batch still ends as failed.
    Publish(3, 1, {{"nox/bad.bundle", {"real bytes", 1, std::string(32, '0')}}, {"nox/ok.bundle", {"fine", 1, ""}}});
    driver()->SetDownloadModule({1});
    testing_support::ConsoleCapture console;
    ASSERT_TRUE(Check("3.1", c.budget));
    const auto batch = Download();
    EXPECT_FALSE(batch.finished);
    EXPECT_EQ(batch.errors, 1);
    EXPECT_EQ(batch.error_path, src() + "/nox/bad.bundle");
    EXPECT_EQ(batch.error_text, "DL_File_Error");
    EXPECT_EQ(driver()->errotnum, c.tries);
    // Each try logs one mismatch, so the warnings must agree with the driver's own error count.
    EXPECT_EQ(console.Count(engine::LogType::Warning, "check hash error:"), c.tries);
    EXPECT_FALSE(fs::exists(src() + "/nox/bad.bundle")) << "a corrupt download never lands";
    EXPECT_FALSE(driver()->IsStartDownload);
  }
}

TEST_F(UpdateDriverTest, AnInterruptedUpdateResumesFromTheJournalAndTheMarkers) {
  Publish(3, 1, kFirst);
  driver()->SetDownloadModule({1, 2});
  ASSERT_TRUE(Check("3.1"));
  // What a process that died mid-batch leaves: one file verified and
  // journalled, one half-written with its marker.
  WriteFile(src() + "/nox/a.bundle", kFirst.at("nox/a.bundle").content);
  driver()->journal()->WriterBundleMd5Info("nox/a.bundle\t" + Md5Of(kFirst.at("nox/a.bundle").content));
  WriteFile(src() + "/nox/b.bundle", "bee");
  WriteFile(src() + "/nox/b.bundle.download", Md5Of("bee bytes"));
  BundleResourceDownloadMan::Destroy();

  bool swept = false;
  driver()->DeleteLocalResInfo([&](bool result) { swept = result; });
  EXPECT_TRUE(swept);
  // The marker holds the digest of "bee bytes" but the file holds only "bee", so the sweep removes
  // both. The journalled file has no marker and is left alone.
  EXPECT_FALSE(fs::exists(src() + "/nox/b.bundle")) << "the half-written target does not match its marker";
  EXPECT_TRUE(fs::exists(src() + "/nox/a.bundle"));
  EXPECT_EQ(Markers(), 0);

  driver()->SetDownloadModule({1, 2});
  ASSERT_TRUE(Check("3.1"));
  const auto batch = Download();
  ASSERT_TRUE(batch.finished) << batch.error_text;
  // Of the three files, a is complete and journalled; b was swept away and c never arrived, which
  // leaves two transfers.
  EXPECT_EQ(driver()->startnum, 2) << "the journalled file is not fetched again";
  EXPECT_EQ(ReadFile(src() + "/nox/b.bundle"), "bee bytes");
}

TEST_F(UpdateDriverTest, AStoppedUpdateIsNeverTakenForALaterVersionThatGoesBackToOlderContent) {
  InstallFirst();
  const std::string first = kFirst.at("nox/a.bundle").content;
  // The states a stop between a download and the copy into place can leave:
  // the changed file journaled, or renamed into place with its marker still there.
  for (const bool journaled : {true, false}) {
    SCOPED_TRACE(journaled ? "journaled" : "marker only");
    // The passes build on each other, so the version has to keep rising: the first goes to 3.2 and
    // back to the old content as 3.3, the second to 3.4 and then 3.5.
    const int32_t changed = journaled ? 2 : 4;
    auto second = kFirst;
    second["nox/a.bundle"].content = "the changed a";
    Publish(3, changed, second);
    ASSERT_TRUE(Check("3." + std::to_string(changed)));
    ASSERT_TRUE(Download().finished);
    if (!journaled) {
      // Turns the finished batch into the other stopped state: no journal, the new file in place,
      // and a marker whose digest matches it. Marker and file agree, so only the server's manifest
      // shows that the content is outdated.
      fs::remove(driver()->journal()->path());
      WriteFile(src() + "/nox/a.bundle.download", Md5Of("the changed a"));
    }
    BundleResourceDownloadMan::Destroy();

    const std::string back = "3." + std::to_string(changed + 1);
    Publish(3, changed + 1, kFirst);
    ASSERT_TRUE(Check(back));
    EXPECT_TRUE(driver()->GetIsNeedUpdate()) << "the disk holds the withdrawn a";
    ASSERT_TRUE(Download().finished);
    ASSERT_TRUE(CopyIntoPlace());
    EXPECT_EQ(ReadFile(src() + "/nox/a.bundle"), first);
    EXPECT_TRUE(ReadFile(src() + "/Version.txt").starts_with("3\t" + std::to_string(changed + 1) + "\t"));
    EXPECT_EQ(Markers(), 0);
    // Checks the same version once more: the older content must now count as installed, or the
    // device would update for ever.
    ASSERT_TRUE(Check(back));
    EXPECT_FALSE(driver()->GetIsNeedUpdate());
  }
}

TEST_F(UpdateDriverTest, AStoppedCopyIntoPlaceIsCompletedByTheNextCheck) {
  Publish(3, 1, kFirst);
  driver()->SetDownloadModule({0, 1, 2});
  ASSERT_TRUE(Check("3.1"));
  ASSERT_TRUE(Download().finished);
  // Stopped before the copy into place: every file is on the disk, journaled.
  BundleResourceDownloadMan::Destroy();
  ASSERT_TRUE(Check("3.1"));
  // The three files are already on the disk and journalled, so the check has nothing to fetch and
  // finishes the copy by itself.
  EXPECT_FALSE(driver()->GetIsNeedUpdate());
  EXPECT_TRUE(ReadFile(src() + "/Version.txt").starts_with("3\t1\t")) << "the check recorded the version";
  EXPECT_FALSE(fs::exists(driver()->journal()->path()));

  // Stopped after the new local manifest, before the list was made again.
  fs::remove(src() + "/" + ResourceLoaderConfig::GetResourceListName());
  BundleResourceDownloadMan::Destroy();
  ASSERT_TRUE(Check("3.1"));
  EXPECT_FALSE(driver()->GetIsNeedUpdate()) << "the list is made again from the disk, nothing is fetched";
  EXPECT_TRUE(fs::exists(src() + "/" + ResourceLoaderConfig::GetResourceListName()));
}

TEST_F(UpdateDriverTest, AMarkerWhoseTargetMatchesKeepsTheTarget) {
  WriteFile(src() + "/nox/kept.bundle", "complete");
  WriteFile(src() + "/nox/kept.bundle.download", Md5Of("complete"));
  // This marker has no target at all. The sweep must remove it without treating the absent file as
  // an error.
  WriteFile(src() + "/nox/gone.bundle.download", Md5Of("never written"));
  bool swept = false;
  driver()->DeleteLocalResInfo([&](bool result) { swept = result; });
  EXPECT_TRUE(swept);
  EXPECT_EQ(ReadFile(src() + "/nox/kept.bundle"), "complete");
  EXPECT_EQ(Markers(), 0);
}

TEST_F(UpdateDriverTest, AHostileNameInTheServerManifestIsRefusedAndNothingLeavesTheFolder) {
  // The manifest is built by hand because Publish writes each file under its manifest name, and
  // these names would then be written outside the server folder.
  WriteFile(server_dir() / "3.1/nox/good.bundle", "good");
  VersionBase manifest;
  manifest.Version = 3;
  manifest.BranchVersion = 1;
  for (const std::string name : {"nox/good.bundle", "../../escaped.txt", "/tmp/absolute.txt"}) {
    auto info = std::make_shared<VersionUpdateInfo>();
    info->m_BranchPackage = 1;
    info->m_BranchVersion = 1;
    info->m_Length = 4;
    info->m_md5 = Md5Of("good");
    info->m_ResourceName = name;
    info->m_hashCode = name;
    manifest.TotalSize += info->m_Length;
    manifest.Put(name, info);
  }
  ASSERT_TRUE(manifest.MakeVersion((server_dir() / "3.1/Version.txt").string()));
  testing_support::ConsoleCapture console;
  ASSERT_TRUE(Check("3.1"));
  // Two of the three names are refused, the one climbing with ".." and the absolute one. The check
  // still succeeds, and the remaining name is the only one in the download list.
  EXPECT_EQ(console.Count(engine::LogType::Error, "it leaves the resource folder"), 2);
  EXPECT_EQ(driver()->versionManager()->GetNeedDownLoadFileLst().size(), 1u);
  ASSERT_TRUE(Download().finished);
  EXPECT_FALSE(fs::exists(fs::path(src()) / "../../escaped.txt"));
  EXPECT_EQ(ReadFile(src() + "/nox/good.bundle"), "good");
}

TEST_F(UpdateDriverTest, AMissingServerManifestFailsTheCheckWithItsUrl) {
  std::string failure;
  EXPECT_FALSE(Check("9.9", 0, &failure));
  // Searching from position 0 and expecting 0 tests for a prefix: the text must begin with the
  // manifest's full URL and a line break, before the request's own error.
  EXPECT_EQ(failure.rfind(base_url() + "9.9/Version.txt\n", 0), 0u) << failure;
  EXPECT_NE(failure.find("404"), std::string::npos) << failure;
}

TEST_F(UpdateDriverTest, TheImmediateVerificationNamesAMissingOrMismatchedFile) {
  Publish(3, 1, kFirst);
  driver()->SetDownloadModule({1});
  ASSERT_TRUE(Check("3.1"));
  ASSERT_TRUE(Download().finished);
  driver()->OnClearUpdateData();
  // The answer is returned without a tick, so the callback has to run inside CheckDownloadFile.
  // The fresh-install test, which has not cleared the update data, waits for it with ticks.
  auto verify = [&] {
    std::pair<std::optional<std::string>, std::optional<std::string>> answer;
    driver()->CheckDownloadFile([&](auto n, auto m) { answer = {n, m}; });
    return answer;
  };
  EXPECT_EQ(verify().first, std::nullopt);
  fs::remove(src() + "/nox/b.bundle");
  // A missing file is named by its full path on the disk, while the mismatch below is named by its
  // manifest name. Callers that show or parse the name meet both forms.
  EXPECT_EQ(verify(), std::make_pair(std::optional<std::string>(src() + "/nox/b.bundle"),
                                     std::optional<std::string>("file can't find!!!")));
  WriteFile(src() + "/nox/b.bundle", "x");
  // The file and this journal line agree on "x", but the version was published with "bee bytes".
  // Agreement between disk and journal must not be enough to pass.
  driver()->journal()->WriterBundleMd5Info("nox/b.bundle\t" + Md5Of("x"));
  EXPECT_EQ(verify(), std::make_pair(std::optional<std::string>("nox/b.bundle"),
                                     std::optional<std::string>("file hash can't match!!!")));
}

TEST_F(UpdateDriverTest, CopyIntoPlaceWithAnEmptyJournalChangesNothing) {
  // The finish callback comes even with nothing to copy, but no version may be recorded, or a
  // device without files would look up to date.
  ASSERT_TRUE(CopyIntoPlace());
  EXPECT_FALSE(fs::exists(src() + "/Version.txt"));
  EXPECT_FALSE(engine::Prefs::HasKey("ResVersion"));
}

TEST_F(UpdateDriverTest, ShutdownUnhooksTheDriverAndRemovesTheDownloads) {
  // No tick follows, so the download is still waiting when Shutdown runs and must be removed from
  // there.
  driver()->AddDownload(src() + "/x.bin", base_url() + "none", "-1", true);
  EXPECT_EQ(downloader_->GetCurrentWaitingTaskCount(), 1);
  EXPECT_EQ(downloader_->OnDownloadStart.Count(), 1u);
  driver()->Shutdown();
  EXPECT_EQ(downloader_->GetCurrentWaitingTaskCount(), 0);
  EXPECT_EQ(downloader_->OnDownloadStart.Count(), 0u);
  EXPECT_EQ(downloader_->OnDownloadFailure.Count(), 0u);
  // A driver that has been shut down has no downloader to pass the request to and answers with -1
  // in place of a serial id.
  EXPECT_EQ(driver()->AddDownload(src() + "/x.bin", base_url() + "none", "-1", true), -1);
}

}  // namespace

namespace {

// Uses the packing tool's manifest in place of the one Publish makes, so the tool and the driver
// must agree on the format. The total of 5008 bytes is 5000 for the bundle plus 8 for "return 1".
TEST_F(UpdateDriverTest, AServerFolderMadeByNoxPackUpdatesTheDevice) {
  WriteFile(server_dir() / "4.2/nox/x.bundle", std::string(5000, 'x'));
  WriteFile(server_dir() / "4.2/updater/y.lua", "return 1");
  const auto made = testing_support::RunCommand(std::string(NOX_BINARY_DIR) + "/tools/nox-pack manifest " +
                                                testing_support::ShellQuote((server_dir() / "4.2").string()) + " 4.2");
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_NE(made.output.find("2 files, 5008 bytes"), std::string::npos) << made.output;
  ASSERT_TRUE(Check("4.2"));
  ASSERT_TRUE(Download().finished);
  ASSERT_TRUE(CopyIntoPlace());
  EXPECT_EQ(ReadFile(src() + "/updater/y.lua"), "return 1");
  BundleResourceDownloadMan::Destroy();
  ASSERT_TRUE(Check("4.2"));
  EXPECT_FALSE(driver()->GetIsNeedUpdate());
}

}  // namespace
