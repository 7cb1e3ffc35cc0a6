/*
 * Checks how AppPaths turns an app folder and a data folder into the full set of paths, and that a
 * refused Configure leaves the earlier set in force. AppPaths and AppPlatform both keep their
 * state for the whole process, so whatever a test changes must be put back before the next one
 * runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using engine::AppPaths;
namespace fs = std::filesystem;

class AppPathsTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, so no configured folder leaks into a later test.
  void TearDown() override { AppPaths::Reset(); }
  testing_support::TempDir dir_;
};

TEST_F(AppPathsTest, GoodPackageGivesTheLayoutAndMakesTheDataFolders) {
  fs::create_directories(dir_ / "app/builtin");
  // The trailing "./" must vanish: the data path expected below ends in plain "/app".
  ASSERT_TRUE(AppPaths::Configure(dir_ / "app/./", dir_ / "data"));
  const std::string root = dir_.path().generic_string();
  EXPECT_EQ(AppPaths::dataPath(), root + "/app");
  EXPECT_EQ(AppPaths::builtinPath(), root + "/app/builtin");
  EXPECT_EQ(AppPaths::shippedFolder(), root + "/app/shipped");
  EXPECT_EQ(AppPaths::persistentFolder(), root + "/data/persistent");
  EXPECT_EQ(AppPaths::temporaryCachePath(), root + "/data/cache");
  EXPECT_TRUE(fs::is_directory(dir_ / "data/persistent"));
  EXPECT_TRUE(fs::is_directory(dir_ / "data/cache"));
}

TEST_F(AppPathsTest, UnusableFoldersAreRefusedAndKeepThePreviousOnes) {
  fs::create_directories(dir_ / "good/builtin");
  fs::create_directories(dir_ / "nobuiltin");
  std::ofstream(dir_ / "file") << "x";
  ASSERT_TRUE(AppPaths::Configure(dir_ / "good", dir_ / "data"));
  // Taken after the good call, as the value that every refused call below must leave unchanged.
  const std::string kept = AppPaths::persistentFolder();

  struct Case {
    fs::path app, data;
    const char* reason;
  };
  // The plain file serves twice: as an app path that exists without being a folder, and as a data
  // path under which no folder can be made.
  const Case cases[] = {
      {dir_ / "missing", dir_ / "data", "is not a folder"},
      {dir_ / "file", dir_ / "data", "is not a folder"},
      {dir_ / "nobuiltin", dir_ / "data", "has no 'builtin' folder"},
      {dir_ / "good", dir_ / "file", "cannot make data folder"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row keeps the count at that row's own errors. The reason must reach
    // both the caller's string and the console, where it appears exactly once.
    testing_support::ConsoleCapture capture;
    std::string error;
    EXPECT_FALSE(AppPaths::Configure(c.app, c.data, &error)) << c.app;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(capture.Count(engine::LogType::Error, c.reason), 1) << c.app;
    EXPECT_EQ(AppPaths::persistentFolder(), kept);
  }
}

TEST(AppPlatform, IsAnAndroidPlayerUntilATestSwitchesToTheEditor) {
  using engine::AppPlatform;
  using engine::RuntimePlatform;
  EXPECT_EQ(AppPlatform::platform(), RuntimePlatform::AndroidPlayer);
  EXPECT_FALSE(AppPlatform::isEditor());
  AppPlatform::SetPlatform(RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(AppPlatform::isEditor());
  // EXPECT does not stop a test on failure, so this switch back is reached even if the editor
  // check fails.
  AppPlatform::SetPlatform(RuntimePlatform::AndroidPlayer);
  EXPECT_FALSE(AppPlatform::isEditor());
}

}  // namespace
