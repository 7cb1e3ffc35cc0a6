/*
 * Checks which folders and names the resource configuration gives on each platform, and what its
 * setters do to them. The fixture starts every test as an Android player with first-run values; a
 * test for another platform switches before it reads a path, because a computed folder is kept
 * after its first read. The editor chooses between loose files and bundles by a flag, while the
 * Android player is in bundle mode whatever the flag says. The last tests cover platform names and
 * the starting values of the flags.
 */
#include "config_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::AppPaths;
using engine::AppPlatform;
using engine::RuntimePlatform;
using Config = ResourceLoaderConfig;

class ConfigPaths : public AppFolders {};

TEST_F(ConfigPaths, AndroidPlayerUsesThePersistentFolderInBundleMode) {
  Config::EnabledABMode(false);  // only the editor consults the flag
  EXPECT_TRUE(Config::EnabledABMode());
  EXPECT_EQ(Config::RootPath(), AppPaths::persistentFolder());
  // Callers append "/src" and the like, so the root must not end in a slash.
  EXPECT_NE(Config::RootPath().back(), '/');
  EXPECT_EQ(Config::LocalSrcPath(), AppPaths::persistentFolder() + "/src");
  EXPECT_EQ(Config::LocalCachePath(), AppPaths::persistentFolder() + "/cache");
  EXPECT_EQ(Config::LocalResCachePath(), AppPaths::persistentFolder() + "/ResCache");
  EXPECT_EQ(Config::StreamingRootPath(), AppPaths::shippedFolder());
  EXPECT_EQ(Config::StreamingSrcPath(), AppPaths::shippedFolder() + "/src");
  EXPECT_EQ(Config::CocosSrcPath(), Config::StreamingSrcPath());
  EXPECT_EQ(Config::CacheDirectory(), Config::RootPath());
  EXPECT_EQ(Config::AssetBundleName(), "android_ab");
  // The path is joined as text and keeps its "..", unlike the root derived from it in the editor.
  EXPECT_EQ(Config::BuildAssetBundlePath(), AppPaths::dataPath() + "/../android_ab/src");
}

TEST_F(ConfigPaths, EditorFollowsTheFlagAndUsesTheLooseFolder) {
  AppPlatform::SetPlatform(RuntimePlatform::WindowsEditor);
  EXPECT_FALSE(Config::EnabledABMode());
  const std::string cwd = std::filesystem::current_path().generic_string();
  EXPECT_EQ(Config::RootPath(), cwd + "/Assets/Res");
  // With loose files there is no "src" level, so the local source folder is the root itself.
  EXPECT_EQ(Config::LocalSrcPath(), Config::RootPath());
  // In the editor the cache moves out of the root, which here lies inside the project's working
  // folder.
  EXPECT_EQ(Config::CacheDirectory(), AppPaths::temporaryCachePath());
  Config::EnabledABMode(true);
  EXPECT_TRUE(Config::EnabledABMode());
}

TEST_F(ConfigPaths, EditorInBundleModeRootsAtTheBuildFolder) {
  AppPlatform::SetPlatform(RuntimePlatform::WindowsEditor);
  Config::EnabledABMode(true);
  // Deriving the root cleans the path: "x/.." cancels out and the trailing slash is dropped,
  // leaving "/built/windows_ab/src".
  Config::BuildAssetBundlePath(Root().generic_string() + "/built/x/../windows_ab/src/");
  EXPECT_EQ(Config::RootPath(), Root().generic_string() + "/built/windows_ab/src");
}

TEST_F(ConfigPaths, SettersStoreTextUnchangedAndEmptyRecomputes) {
  // A root that is set by hand is not cleaned: the backslash and the trailing slash come back as
  // given.
  Config::RootPath("some\\odd/path/");
  EXPECT_EQ(Config::RootPath(), "some\\odd/path/");
  // Empty text is not stored as a path; it makes the next read compute the default again.
  Config::RootPath("");
  EXPECT_EQ(Config::RootPath(), AppPaths::persistentFolder());
  Config::CocosSrcPath("/elsewhere");
  EXPECT_EQ(Config::CocosSrcPath(), "/elsewhere");
  Config::CocosSrcPath("");
  EXPECT_EQ(Config::CocosSrcPath(), Config::StreamingSrcPath());
}

TEST_F(ConfigPaths, DerivedFoldersKeepTheRootTheyWereComputedFrom) {
  // This first read computes the folder and keeps it, so the new root set next does not reach it.
  // A root has to be set before the folders below it are read.
  const std::string first = Config::LocalSrcPath();
  Config::RootPath("/other");
  EXPECT_EQ(Config::LocalSrcPath(), first);
  EXPECT_EQ(Config::RootPath(), "/other");
}

TEST_F(ConfigPaths, PlatformNames) {
  // A null name stands for a platform that has no name.
  struct Case {
    RuntimePlatform platform;
    const char* name;
  };
  const Case cases[] = {{RuntimePlatform::MacPlayer, "osx"},     {RuntimePlatform::WindowsPlayer, "windows"},
                        {RuntimePlatform::WindowsEditor, "windows"}, {RuntimePlatform::IosPlayer, "ios"},
                        {RuntimePlatform::AndroidPlayer, "android"}, {RuntimePlatform::MacEditor, nullptr}};
  for (const Case& c : cases) {
    auto name = Config::GetPlatformName(c.platform);
    if (c.name) EXPECT_EQ(name, std::string(c.name));
    else EXPECT_FALSE(name.has_value());
  }
  AppPlatform::SetPlatform(RuntimePlatform::MacEditor);
  // The missing name adds nothing to the text, so only the suffix "_ab" is left.
  EXPECT_EQ(Config::AssetBundleName(), "_ab");
}

TEST_F(ConfigPaths, WindowsPlayerRootsAtTheBuildFolderWithoutSrc) {
  AppPlatform::SetPlatform(RuntimePlatform::WindowsPlayer);
  Config::BuildAssetBundlePath(Root().generic_string() + "/b");
  EXPECT_EQ(Config::RootPath(), Root().generic_string() + "/b");
  // The Windows player takes the build folder as it is, without a "src" level for local sources.
  EXPECT_EQ(Config::LocalSrcPath(), Config::RootPath());
}

TEST_F(ConfigPaths, TestModeOnlyInTheEditor) {
  Config::EnableTestMode(true);
  // The flag was stored although it reads false here: after the switch to the editor it reads true
  // without being set again.
  EXPECT_FALSE(Config::EnableTestMode());
  AppPlatform::SetPlatform(RuntimePlatform::MacEditor);
  EXPECT_TRUE(Config::EnableTestMode());
}

// The values come from the Reset call in the fixture's SetUp, so that call has to restore each of
// them.
TEST_F(ConfigPaths, FlagsStartAsAFreshProcessHasThem) {
  EXPECT_TRUE(Config::IsUseEngineDownload());
  EXPECT_TRUE(Config::UseLuaCache());
  EXPECT_FALSE(Config::EnabledUpdate());
  EXPECT_FALSE(Config::NewPlayerClient());
  EXPECT_FALSE(Config::IsCacheOldPlayer());
  EXPECT_EQ(Config::GetResourceListName(), "ResourceList.txt");
}

}  // namespace
