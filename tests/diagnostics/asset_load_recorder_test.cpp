/*
 * Tests the recorder that writes down which asset bundles a session loads, as a shortened copy of
 * the version manifest. Starting reads ServerVersion.txt and begins listening to the bundle
 * loader; each Load then picks out the manifest line of that bundle; stopping writes the version,
 * the required entries and the picked lines to the file named in AppGameConfig.json. The fixture
 * prepares the game list, the game id and that configuration, so a test has only to write a
 * manifest before it starts recording.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/config/game_info_config.h"
#include "diagnostics/asset_load_recorder.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "scripting/lua_host_fixture.h"

namespace lua_host_test {
namespace {

namespace fs = std::filesystem;

// The first line is the version, and each other line has five fields ending in the path. Two lines
// are irregular on purpose: fish.bundle is listed twice, where the later a7 line wins, and the
// ui.bundle line holds a tab, which must separate fields yet come out unchanged in the recording.
const char* kManifest =
    "1.0.5\n"
    "a1 10 0 0 common_shared_client/config.bytes\n"
    "a2 11 0 0 deepsea/config.bytes\n"
    "a3 12 0 0 deepsea/assetbundle_depend.bytes\n"
    "a4 13 0 0 deepsea/assetbundle_map.bytes\n"
    "a5 14 0 0 deepsea/fish.bundle\n"
    "a6 15\t0 0 deepsea/ui.bundle\n"
    "a7 16 0 0 deepsea/fish.bundle\n";

class AssetLoadRecorderTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    GameInfoConfig list;
    // Ties id 46 to "deepsea", the folder of the per-game files that a recording must contain.
    GameInfoConfig::GameIdName game;
    game.strGameName = "deepsea";
    game.iGameId = 46;
    list.m_lstGames.push_back(game);
    GameConfigInfo::Instance()->GameInfoListToMap(&list);
    EnvHelper::SetGameId(46);
    Write(Shipped() / "AppGameConfig.json", R"({"innerVersionName":"InnerDeepsea.txt"})");
  }
  void TearDown() override {
    // The game id and the bundle loader are static and would otherwise carry over into the next
    // test.
    EnvHelper::SetGameId(0);
    AssetManager::AssetBundleLoader::Destroy();
    LuaHostTest::TearDown();
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // recorder reads it. Binary mode keeps the newlines as they are.
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Load(const std::string& bundle) { AssetManager::AssetBundleLoader::Instance()->LoadAssetBundle(bundle); }

  AssetLoadRecorder recorder;
};

TEST_F(AssetLoadRecorderTest, RecordsEachListedBundleOnceInFirstLoadOrder) {
  Write(Local() / "ServerVersion.txt", kManifest);
  Write(Local() / "InnerDeepsea.txt", "an earlier recording\n");
  recorder.StartRecordAsset();
  ASSERT_TRUE(recorder.recording());
  // Loaded in the opposite order to the manifest, so the expected a6 before a7 can only come from
  // load order. The repeated ui.bundle adds no second line and the unlisted bundle adds none.
  Load("deepsea/ui.bundle");
  Load("deepsea/fish.bundle");
  Load("deepsea/ui.bundle");
  Load("deepsea/unlisted.bundle");
  EXPECT_EQ(Read(Local() / "InnerDeepsea.txt"), "an earlier recording\n") << "replaced only when complete";
  recorder.StopRecordAsset();
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(Read(Local() / "InnerDeepsea.txt"),
            "1.0.5\n"
            "a1 10 0 0 common_shared_client/config.bytes\n"
            "a2 11 0 0 deepsea/config.bytes\n"
            "a3 12 0 0 deepsea/assetbundle_depend.bytes\n"
            "a4 13 0 0 deepsea/assetbundle_map.bytes\n"
            "a6 15\t0 0 deepsea/ui.bundle\n"
            "a7 16 0 0 deepsea/fish.bundle\n");
  EXPECT_FALSE(fs::exists(Local() / "InnerDeepsea.txt.tmp"));

  Load("deepsea/fish.bundle");  // no longer listening
  recorder.StopRecordAsset();   // nothing open: nothing happens
}

TEST_F(AssetLoadRecorderTest, ASecondStartKeepsTheFileAndClearsTheLines) {
  Write(Local() / "ServerVersion.txt", kManifest);
  recorder.StartRecordAsset();
  Load("deepsea/ui.bundle");
  recorder.StartRecordAsset();
  Load("deepsea/fish.bundle");
  recorder.StopRecordAsset();
  const std::string written = Read(Local() / "InnerDeepsea.txt");
  // The second start has dropped the line gathered for ui.bundle, so only the load after it is
  // written.
  EXPECT_EQ(written.find("deepsea/ui.bundle"), std::string::npos);
  EXPECT_NE(written.find("a7 16 0 0 deepsea/fish.bundle\n"), std::string::npos);
}

TEST_F(AssetLoadRecorderTest, AMissingRequiredEntryIsReportedAndTheRecordedLinesStillWritten) {
  // Three of the four required entries are absent here. One error covers them all, and the one
  // that is present, a2, is not written either; the version and the recorded a5 line still are.
  Write(Local() / "ServerVersion.txt",
        "1.0.5\na2 11 0 0 deepsea/config.bytes\na5 14 0 0 deepsea/fish.bundle\n");
  recorder.StartRecordAsset();
  Load("deepsea/fish.bundle");
  recorder.StopRecordAsset();
  EXPECT_EQ(console_.Count(engine::LogType::Error, "Write Required Files Error: "), 1);
  EXPECT_EQ(Read(Local() / "InnerDeepsea.txt"), "1.0.5\na5 14 0 0 deepsea/fish.bundle\n");
}

TEST_F(AssetLoadRecorderTest, ManifestFailuresStopTheStart) {
  const struct {
    const char* manifest;  // null: no file
    const char* error;
  } cases[] = {
      {nullptr, "Cannot Find ServerVersion.txt!"},
      {"1.0.5\na1 10 0 deepsea/fish.bundle\n", "fewer than five fields"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // Removed in each round so that the case without a manifest cannot find one left behind. The
    // second manifest has a line of only four fields.
    fs::remove(Local() / "ServerVersion.txt");
    if (c.manifest) Write(Local() / "ServerVersion.txt", c.manifest);
    // Cleared so that the expected count of 1 belongs to this case alone.
    console_.Clear();
    recorder.StartRecordAsset();
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(console_.Count(engine::LogType::Error, c.error), 1);
  }
}

TEST_F(AssetLoadRecorderTest, ARecordingNameThatLeavesTheFolderIsRefused) {
  Write(Local() / "ServerVersion.txt", kManifest);
  // Replaces the configuration from SetUp, and must do so before the start, which reads the name.
  Write(Shipped() / "AppGameConfig.json", R"({"innerVersionName":"../../outside.txt"})");
  recorder.StartRecordAsset();
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(console_.Count(engine::LogType::Error, "names no file inside the resource folder"), 1);
  // Two levels up from the local folder is where the name would have led. Even the temporary file
  // must not appear there.
  EXPECT_FALSE(fs::exists(Local().parent_path().parent_path() / "outside.txt.tmp"));
}

}  // namespace
}  // namespace lua_host_test
