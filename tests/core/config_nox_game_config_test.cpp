/*
 * Checks which folders the game configuration picks on Android and in the Windows editor. The
 * paths come from AppPaths and the current platform and are kept once computed, so the fixture
 * points AppPaths at a temporary folder and resets the configuration around each test.
 */
#include <gtest/gtest.h>

#include "core/config/nox_game_config.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "support/temp_dir.h"

namespace {

class NoxGameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "app/builtin");
    ASSERT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data"));
    // Drops paths computed earlier, so that the next read uses the temporary folders set just
    // above.
    Nox::GameConfig::Reset();
  }
  void TearDown() override {
    // Puts back the platform that the Android test relies on without setting it.
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    Nox::GameConfig::Reset();
    engine::AppPaths::Reset();
  }
  testing_support::TempDir dir_;
};

TEST_F(NoxGameConfigTest, AndroidInBundleModeRootsAtThePersistentDataFolder) {
  EXPECT_TRUE(Nox::GameConfig::EnabledABMode());
  EXPECT_EQ(Nox::GameConfig::RootPath(), engine::AppPaths::persistentFolder());
  EXPECT_EQ(Nox::GameConfig::LocalSrcPath(), engine::AppPaths::persistentFolder() + "/src");
  EXPECT_EQ(Nox::GameConfig::LocalCachePath(), engine::AppPaths::persistentFolder() + "/cache");
  EXPECT_EQ(Nox::GameConfig::StreamingSrcPath(), engine::AppPaths::shippedFolder() + "/src");
  EXPECT_EQ(Nox::GameConfig::AssetBundleName_Root_Path(), "android_ab");
}

TEST_F(NoxGameConfigTest, EditorWithoutBundleModeUsesTheAssetFolderAndKeepsWhatIsSet) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  EXPECT_FALSE(Nox::GameConfig::EnabledABMode());
  const std::string root = Nox::GameConfig::RootPath();
  EXPECT_TRUE(root.ends_with("/Assets/Res")) << root;
  EXPECT_EQ(Nox::GameConfig::LocalSrcPath(), root) << "the editor reads sources at the root";
  // Has to follow the first read of LocalSrcPath. That read fixed the source path, so changing the
  // root afterwards moves RootPath alone.
  Nox::GameConfig::RootPath("/elsewhere");
  EXPECT_EQ(Nox::GameConfig::RootPath(), "/elsewhere");
  EXPECT_EQ(Nox::GameConfig::LocalSrcPath(), root) << "computed once and kept";
}

}  // namespace
