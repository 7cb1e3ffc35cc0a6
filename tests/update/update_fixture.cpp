/*
 * Gives update tests a fresh device and a published server folder, and runs the driver's
 * callback-based steps to their end. SetUp clears static state, creates the local folders and adds
 * the downloader before a driver is asked for, because the driver binds to it at creation. Publish
 * writes files and a matching manifest; Check, Download and CopyIntoPlace then start a step and
 * rely on TickUntil to advance engine and driver until a callback sets their result.
 */
#include "update/update_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/config/env_helper.h"
#include "platform/codec/digest.h"
#include "platform/engine/engine.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "resources/config/resource_loader_config.h"
#include "support/static_file_server.h"

namespace update_testing {
namespace {

// Adds nothing to Behaviour; it gives EnvHelper::MainBehaviour a live component in a scene that
// has no application.
class RoutineHost : public engine::Behaviour {};

// The file server is shared within the process, so each SetUp takes a new number for its folder.
// The process id in the prefix keeps test programs running side by side apart.
std::atomic<int> g_server_folders{0};

}  // namespace

std::string Md5Of(const std::string& content) {
  return engine::HexLower(engine::Digest::Of(engine::DigestKind::Md5, engine::AsBytes(content)));
}

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty checks for existence as well.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of the statement, so the content can be read back as
  // soon as this returns.
  std::ofstream(path, std::ios::binary) << content;
}

void UpdateTest::SetUp() {
  EngineTest::SetUp();
  BundleResourceDownloadMan::Destroy();
  DownloaderDef::ResetLimits();
  folders_ = std::make_unique<testing_support::AppFolders>();
  ResourceLoaderConfig::Reset();
  ResourceLoaderConfig::LocalSrcPath(folders_->persistent() + "/src");
  std::filesystem::create_directories(src());
  EnvHelper::MainBehaviour = engine::SceneObject::Create("Main")->AddComponent<RoutineHost>();
  downloader_ = engine::SceneObject::Create("TzDownloader")->AddComponent<TzDownloader>();
  prefix_ = "update" + std::to_string(++g_server_folders) + "-" + std::to_string(::getpid()) + "/";
  ASSERT_TRUE(testing_support::StaticFileServer::Shared().ok());
}

void UpdateTest::TearDown() {
  // The driver goes while its downloader still exists; the engine's teardown comes after it, and
  // the folders go last, when nothing is left to write into them.
  BundleResourceDownloadMan::Destroy();
  EnvHelper::MainBehaviour = nullptr;
  EngineTest::TearDown();
  ResourceLoaderConfig::Reset();
  folders_.reset();
  DownloaderDef::ResetLimits();
}

std::string UpdateTest::base_url() const { return testing_support::StaticFileServer::Shared().url(prefix_); }
std::filesystem::path UpdateTest::server_dir() const { return testing_support::StaticFileServer::Shared().root() / prefix_; }
std::string UpdateTest::src() const { return ResourceLoaderConfig::LocalSrcPath(); }

void UpdateTest::Publish(int32_t major, int32_t branch, const std::map<std::string, PublishedFile>& files) {
  const std::string dir = std::to_string(major) + "." + std::to_string(branch);
  VersionBase manifest;
  manifest.Version = major;
  manifest.BranchVersion = branch;
  for (const auto& [name, file] : files) {
    WriteFile(server_dir() / dir / name, file.content);
    auto info = std::make_shared<VersionUpdateInfo>();
    info->m_BranchPackage = file.package;
    info->m_BranchVersion = branch;
    info->m_Length = static_cast<int64_t>(file.content.size());
    // A stated digest is written as given, which lets a test publish a file whose manifest entry
    // cannot match its content.
    info->m_md5 = file.stated_md5.empty() ? Md5Of(file.content) : file.stated_md5;
    info->m_ResourceName = name;
    info->m_hashCode = info->m_md5;
    manifest.TotalSize += info->m_Length;
    manifest.Put(name, info);
  }
  // With no files to publish, nothing above has made the version folder, and the manifest could
  // not be written.
  std::filesystem::create_directories(server_dir() / dir);
  EXPECT_TRUE(manifest.MakeVersion((server_dir() / dir / "Version.txt").string()));

}

bool UpdateTest::TickUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so a state that already holds succeeds without a
  // tick, and one reached in the last pass still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Each pass gives the engine 0.1 seconds but sleeps only 2 milliseconds, so engine time can
    // run well ahead of the real time that limits the loop. Ten passes are one engine second.
    engine::Engine::Tick(0.1f);
    driver()->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::shared_ptr<BundleResourceDownloadMan> UpdateTest::driver() { return BundleResourceDownloadMan::Instance(); }

bool UpdateTest::Check(const std::string& version, int32_t budget, std::string* failure, const std::string& base) {
  auto d = driver();
  d->InitWebUrl(base.empty() ? base_url() : base, version);
  d->InitData(nullptr, nullptr);
  d->SetMaxDownloadNum(budget);
  bool completed = false, failed = false;
  d->CheckVersion([&] { completed = true; },
                  [&](std::string why) {
                    failed = true;
                    if (failure) *failure = why;
                  },
                  nullptr);
  // The result of the wait is not needed: on a time-out completed is still false. The caller sees
  // false for a failure and a time-out alike, but failure is filled only by the former.
  TickUntil([&] { return completed || failed; });
  return completed;
}

UpdateTest::BatchResult UpdateTest::Download(double seconds) {
  // The callbacks share ownership of the result, so one that arrives after a time-out still writes
  // to live memory.
  auto result = std::make_shared<BatchResult>();
  driver()->DownloadFiles(nullptr, [result] { result->finished = true; },
                          [result](std::string path, std::string text) {
                            ++result->errors;
                            result->error_path = path;
                            result->error_text = text;
                          });
  // The first error ends the wait, so a batch that reports a failure returns at once with its path
  // and text.
  TickUntil([&] { return result->finished || result->errors > 0; }, seconds);
  return *result;
}

bool UpdateTest::CopyIntoPlace() {
  bool done = false;
  driver()->CopyToBase(nullptr, [&] { done = true; });
  return TickUntil([&] { return done; });
}

}  // namespace update_testing
