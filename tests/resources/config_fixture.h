// A fresh app package and data folder for each test, with the resource
// configuration back at its first-run values and the platform an Android player.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "resources/config/resource_loader_config.h"
#include "support/temp_dir.h"

// A derived fixture that overrides SetUp or TearDown must call these versions too: first in SetUp,
// last in TearDown.
class AppFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "app" / "builtin");
    std::filesystem::create_directories(dir_ / "app" / "shipped" / "src");
    // The data folder is only named here, not created.
    ASSERT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data"));
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    ResourceLoaderConfig::Reset();
  }
  void TearDown() override {
    ResourceLoaderConfig::Reset();
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    engine::AppPaths::Reset();
  }

  std::filesystem::path Root() const { return dir_.path(); }
  // This and Local() ask the configuration on each call, so they follow the platform and the paths
  // set at that moment.
  std::filesystem::path Shipped() const { return ResourceLoaderConfig::StreamingSrcPath(); }
  std::filesystem::path Local() const { return ResourceLoaderConfig::LocalSrcPath(); }

  // Creates missing parent folders first, and writes in binary mode so line ends stay as given.
  static void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

 private:
  // As a member it outlives TearDown, so the folders still exist while the state is reset.
  testing_support::TempDir dir_;
};
