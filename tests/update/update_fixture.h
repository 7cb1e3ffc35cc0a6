// An update server folder on the shared loopback nginx, published with our own
// manifest writer, and a device (app folders, downloader, driver) that updates
// from it, with helpers that tick the engine until an answer comes.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/app_folders.h"
#include "support/engine_fixture.h"
#include "update/driver/bundle_resource_download_man.h"

namespace update_testing {

struct PublishedFile {
  std::string content;
  int32_t package = 1;
  // The MD5 the manifest states; empty for the content's real one.
  std::string stated_md5;
};

class UpdateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes version V.B of the server: every file under "V.B/" and the manifest
  // "V.B/Version.txt".
  void Publish(int32_t major, int32_t branch, const std::map<std::string, PublishedFile>& files);
  std::string base_url() const;
  std::filesystem::path server_dir() const;
  std::string src() const;
  std::string persistent() const { return folders_->persistent(); }

  // Ticks (in 0.1 s frames) until `done` or `seconds` of real time pass.
  bool TickUntil(const std::function<bool()>& done, double seconds = 20);

  std::shared_ptr<BundleResourceDownloadMan> driver();
  // InitWebUrl + InitData + SetMaxDownloadNum + CheckVersion; true once the
  // check completed (false on failure or time-out, `failure` set when it failed).
  // `base` replaces base_url() when given.
  bool Check(const std::string& version, int32_t budget = 0, std::string* failure = nullptr,
             const std::string& base = "");
  struct BatchResult {
    bool finished = false;
    int errors = 0;
    std::string error_path, error_text;
  };
  BatchResult Download(double seconds = 20);
  bool CopyIntoPlace();

  std::unique_ptr<testing_support::AppFolders> folders_;
  TzDownloader* downloader_ = nullptr;
  std::string prefix_;
};

std::string Md5Of(const std::string& content);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace update_testing
