/*
 * Checks the values read from two JSON files in the shipped source folder, and the rewriting of
 * the inner version name in one of them. Reading a plain property is lenient about a missing file
 * or key, while reading the inner version name throws in both cases. The second fixture also fills
 * the process-wide game list and game id, because the name written is built from the current
 * game's name. Both fixtures rest on AppFolders, which gives each test empty folders.
 */
#include "config_fixture.h"
#include "support/console_capture.h"

namespace {

using Config = ResourceLoaderConfig;
using engine::LogType;
using testing_support::ConsoleCapture;

// Adds nothing to the base; it gives these tests a suite name of their own.
class ConfigAppConfig : public AppFolders {};

TEST_F(ConfigAppConfig, ReadsOneValueAsTextAndLogsIt) {
  WriteFile(Shipped() / "AppConfig.json", R"({"Language": 2, "Name": "abc", "On": true})");
  ConsoleCapture capture;
  // The JSON number 2 comes back as the text "2". The boolean further down becomes "True" with a
  // capital letter, not the JSON spelling.
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "2");
  EXPECT_EQ(capture.Count(LogType::Warning, "AppConfig Property:Language|2"), 1);
  EXPECT_EQ(Config::GetAppConfigProperty("Name"), "abc");
  EXPECT_EQ(Config::GetAppConfigProperty("On"), "True");
}

TEST_F(ConfigAppConfig, MissingKeyOrFileGivesEmptyWithoutALogLine) {
  ConsoleCapture capture;
  // The folder exists but the file does not, and the second call finds the file without the key.
  // Both give the same empty text, so a caller cannot tell them apart.
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "");
  WriteFile(Shipped() / "AppConfig.json", R"({"Other": 1})");
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ConfigAppConfig, ABodyThatIsNotJsonFailsTheCall) {
  WriteFile(Shipped() / "AppConfig.json", "{not json");
  EXPECT_ANY_THROW(Config::GetAppConfigProperty("Language"));
}

TEST_F(ConfigAppConfig, InnerVersionName) {
  EXPECT_ANY_THROW(Config::GetInnerVersionName());  // no file
  // A file without the member throws just as a missing file does.
  WriteFile(Shipped() / "AppGameConfig.json", R"({"x": 1})");
  EXPECT_ANY_THROW(Config::GetInnerVersionName());
  WriteFile(Shipped() / "AppGameConfig.json", R"({"innerVersionName": "InnerFish.txt"})");
  ConsoleCapture capture;
  EXPECT_EQ(Config::GetInnerVersionName(), "InnerFish.txt");
  EXPECT_EQ(capture.Count(LogType::Warning, "GetInnerVersionName:InnerFish.txt"), 1);
}

}  // namespace

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "platform/assets/asset_file.h"
#include "platform/codec/bytes.h"

namespace {

// Sets up one known game, "fish" with id 7, as the current one.
class ConfigInnerVersion : public AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    // The type has to be registered before loading, since the JSON below picks it by the name in
    // its "type" member.
    engine::AssetTypes::Register<GameInfoConfig>();
    const std::string list = R"({"type": "GameInfoConfig", "m_lstGames": [{"strGameName": "fish", "iGameId": 7}]})";
    auto asset = engine::AssetCast<GameInfoConfig>(engine::LoadAssetFromBytes("games.asset", engine::AsBytes(list)));
    GameConfigInfo::Instance()->GameInfoListToMap(asset.get());
    // The id must match iGameId in the list above, or the current game would have no name to look
    // up.
    EnvHelper::SetGameId(7);
  }
  // The game id and the list are process-wide, so they are put back here before the base class
  // resets the folders.
  void TearDown() override {
    EnvHelper::GameID = 0;
    GameConfigInfo::Destroy();
    AppFolders::TearDown();
  }
  // Returns the file's exact text, which lets a test show that nothing was rewritten. A file that
  // cannot be opened gives an empty string.
  std::string Body() {
    std::ifstream in(Shipped() / "AppGameConfig.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ConfigInnerVersion, WritesTheGamesNameIntoANewOrExistingFile) {
  // Removes the folder that SetUp made, so the update has to create both the folder and the file.
  std::filesystem::remove_all(Shipped());
  ResourceLoaderConfig::UpdateInnerVersionName();
  // The name is "Inner" + "fish" + ".txt". Parsed documents are compared, so spacing and member
  // order in the file do not matter.
  EXPECT_EQ(nlohmann::json::parse(Body()), nlohmann::json({{"innerVersionName", "Innerfish.txt"}}));
  WriteFile(Shipped() / "AppGameConfig.json", R"({"innerVersionName": "old", "keep": 1})");
  ResourceLoaderConfig::UpdateInnerVersionName();
  // Only the one member is replaced; "keep" survives the rewrite.
  EXPECT_EQ(nlohmann::json::parse(Body()), nlohmann::json({{"innerVersionName", "Innerfish.txt"}, {"keep", 1}}));
  EXPECT_EQ(ResourceLoaderConfig::GetInnerVersionName(), "Innerfish.txt");
}

TEST_F(ConfigInnerVersion, ADocumentWithoutTheMemberFailsAndIsLeftAsItWas) {
  WriteFile(Shipped() / "AppGameConfig.json", R"({"other": 1})");
  EXPECT_ANY_THROW(ResourceLoaderConfig::UpdateInnerVersionName());
  // The raw text is compared, so even a rewrite with equal content but other spacing would fail.
  EXPECT_EQ(Body(), R"({"other": 1})");
}

}  // namespace
