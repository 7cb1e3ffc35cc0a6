/*
 * Checks the facade's edges: where raw files are read from, how the catalogue is read or rejected,
 * and how the editor form and the launcher-side facade differ from the normal loader. Tests
 * arrange files or the platform first and call Init afterwards, because Init picks up both.
 * Failures are judged by the returned null or empty value together with the number of log lines.
 */
#include "core/crypto/encrypt_config.h"
#include "loader_fixture.h"
#include "nox/build_settings.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

// Adds no setup of its own: each test needs a different catalogue, or none, and therefore calls
// Init itself where it needs one.
class LoaderFacade : public LoaderFixture {};

TEST_F(LoaderFacade, LocalFileComesFirstThenTheShippedCopy) {
  WriteFile(Shipped() / "fish" / "a.bytes", "shipped");
  EXPECT_EQ(ResourceLoader::getLocAsset("/fish/a.bytes"), engine::ToBytes("shipped"));
  // The second read sees the new file without any Init between, so the earlier result is not
  // served again.
  WriteFile(Local() / "fish" / "a.bytes", "local");
  EXPECT_EQ(ResourceLoader::getLocAsset("/fish/a.bytes"), engine::ToBytes("local"));
  // A zero-length local file is read again from the shipped copy.
  WriteFile(Local() / "fish" / "a.bytes", "");
  EXPECT_EQ(ResourceLoader::getLocAsset("/fish/a.bytes"), engine::ToBytes("shipped"));
}

TEST_F(LoaderFacade, AFileInNeitherPlaceLogsOneErrorAndOneWarning) {
  ConsoleCapture capture;
  EXPECT_EQ(ResourceLoader::getLocAsset("/fish/none.bytes"), std::nullopt);
  EXPECT_EQ(capture.Count(LogType::Error, "资源加载失败二次加载:"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "[ResourceLoader:getLocAsset] can't find /fish/none.bytes, load "), 1);
  // The total is checked as well, so an additional message of any kind fails the test.
  EXPECT_EQ(capture.Entries().size(), 2u);
}

TEST_F(LoaderFacade, PathsThatLeaveTheSourceFoldersAreRefused) {
  // The file really exists, so the empty result below comes from the refusal and not from a
  // missing file; the logged message confirms it.
  WriteFile(Root() / "secret.txt", "x");
  ConsoleCapture capture;
  EXPECT_EQ(ResourceLoader::getLocAsset("/../../../secret.txt"), std::nullopt);
  EXPECT_EQ(capture.Count(LogType::Error, "refused '/../../../secret.txt'"), 1);
}

TEST_F(LoaderFacade, CatalogueRoundTripThroughTheEnvelope) {
  WriteCatalogue(*Map({{"UI/A.txt", "A", "ui/b.bundle"}}), *Depends({{"ui/b.bundle", {"d.bundle"}}}));
  ResourceLoader::Init();
  ASSERT_NE(ResourceLoader::GetResMap(), nullptr);
  // The entry was added as "UI/A.txt" and is found in lower case.
  EXPECT_EQ(ResourceLoader::GetResMap()->GetEntity("ui/a.txt")->AssetName(), "A");
  EXPECT_EQ(ResourceLoader::GetResDepend()->GetDepends("ui/b.bundle"), std::vector<std::string>{"d.bundle"});
  // The bundle loader holds the same dependency table object as the facade, not an equal copy.
  // Opening a bundle's dependencies relies on this link.
  EXPECT_EQ(Loader::Instance()->ResDepend, ResourceLoader::GetResDepend());
}

TEST_F(LoaderFacade, DamagedOrMissingCataloguesLeaveNoTableAndLoadsFailCleanly) {
  struct Case {
    const char* what;
    std::string map;
    // Expected number of "cannot decipher" errors, which separates a file that fails at decryption
    // from one that fails later.
    int errors;
  };
  // The content ends after a single integer. Enciphered with the right word it gets through
  // decryption and fails while being parsed, so 0 decipher errors; with another word it already
  // fails at decryption, so 1.
  nox::BinaryWriter cut;
  cut.WriteInt32(5);
  const auto cut_file = EncryptConfig::Encrypt(cut.bytes(), nox::settings::kWordAssetMap);
  const auto wrong_key = EncryptConfig::Encrypt(cut.bytes(), "SomeOtherWord");
  const Case cases[] = {
      {"missing", "", 0},
      {"cut short", std::string(cut_file.begin(), cut_file.end()), 0},
      {"wrong key", std::string(wrong_key.begin(), wrong_key.end()), 1},
  };
  for (const Case& c : cases) {
    // Removes the previous case's file, so that Init cannot find an old catalogue.
    std::filesystem::remove_all(Shipped() / "fish");
    // An empty string means that no file is written. The dependency file is absent in all three
    // cases, so the error count concerns the map alone.
    if (!c.map.empty()) WriteFile(Shipped() / "fish" / "assetbundle_map.bytes", c.map);
    ConsoleCapture capture;
    ResourceLoader::Init();
    EXPECT_EQ(ResourceLoader::GetResMap(), nullptr) << c.what;
    // A loader exists even without a table, so a load runs into the ordinary unknown-path warning.
    EXPECT_NE(ResourceLoader::AssetLoader(), nullptr) << c.what;
    EXPECT_EQ(ResourceLoader::LoadObj("UI/A.txt"), nullptr) << c.what;
    EXPECT_EQ(capture.Count(LogType::Warning, "AssetNameCfg.GetEntity ret null UI/A.txt"), 1) << c.what;
    EXPECT_EQ(capture.Count(LogType::Error, "cannot decipher"), c.errors) << c.what;
  }
}

TEST_F(LoaderFacade, EditorFormCountsAndLoadsNothing) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  // The platform is set before the reset and the reset comes before Init, so that configuration
  // and loader are both set up for the editor.
  ResourceLoaderConfig::Reset();
  ResourceLoader::Init();
  EXPECT_EQ(ResourceLoader::GetResMap(), nullptr);
  auto map = Map({{"UI/A.txt", "A", "ui/b.bundle"}});
  // Init leaves no table in this form, so the map is handed to the loader directly; without it the
  // paths would be unknown.
  ResourceLoader::AssetLoader()->InitData(map, nullptr);
  bool called = false;
  EXPECT_EQ(ResourceLoader::LoadObj("UI/A.txt"), nullptr);
  EXPECT_EQ(ResourceLoader::AssetLoader()->LoadAssetAsync("UI/A.txt", engine::Asset::StaticType(),
                                                          [&](const auto&) { called = true; }),
            nullptr);
  // Gives a late callback the chance to arrive before its absence is checked.
  Frames(3);
  EXPECT_FALSE(called);
  // One synchronous and one asynchronous call, 1 + 1 = 2, although neither returned anything. The
  // two unloads below bring it back to 0.
  EXPECT_EQ(Counters(), (std::map<std::string, int>{{"ui/a.txt", 2}}));
  // No value at all, unlike the empty list that the normal loader gives for a missing bundle.
  EXPECT_EQ(ResourceLoader::LoadAllAssets("ui/b.bundle", engine::Asset::StaticType()), std::nullopt);
  ResourceLoader::UnloadObj("UI/A.txt");
  ResourceLoader::UnloadObj("UI/A.txt");
  EXPECT_TRUE(Counters().empty());
  EXPECT_TRUE(OpenBundles().empty());
  ResourceLoader_Lite::Init();
  EXPECT_EQ(ResourceLoader_Lite::LoadObj("nox/res/gameconfig_dir.asset"), nullptr);
}

TEST_F(LoaderFacade, LauncherSideLoadsTheFirstObjectOfTheDerivedBundle) {
  // Two entries, so that the test can tell the first object from the others.
  MakeBundle("nox/res/gameconfig_dir.bundle", {{"gameconfig_dir.txt", "list"}, {"other.txt", "x"}});
  MakeBundle("named/elsewhere.bundle", {{"gameconfig_dir.txt", "from catalogue"}});
  ResourceLoader_Lite::Init();
  // Without a catalogue the bundle name comes from the path: it is lowered and its ending
  // replaced, so "Nox/Res/GameConfig_Dir.asset" opens nox/res/gameconfig_dir.bundle.
  EXPECT_EQ(ResourceLoader_Lite::LoadObj<engine::TextAsset>("Nox/Res/GameConfig_Dir.asset")->text(), "list");
  EXPECT_EQ(ResourceLoader_Lite::LoadObj<engine::Texture2D>("nox/res/gameconfig_dir.asset"), nullptr);
  // Unlike the template form above, which gives null on a type mismatch, this form returns the
  // first object even though a texture was asked for.
  EXPECT_EQ(std::static_pointer_cast<engine::TextAsset>(
                ResourceLoader_Lite::LoadObj(engine::Texture2D::StaticType(), "nox/res/gameconfig_dir.bundle"))
                ->text(),
            "list");
  // With no ending to replace, no bundle name can be derived.
  EXPECT_EQ(ResourceLoader_Lite::LoadObj("no-ending"), nullptr);
  WriteCatalogue(*Map({{"nox/res/gameconfig_dir.asset", "gameconfig_dir", "named/elsewhere.bundle"}}),
                 AssetManager::AssetBundleDependence());
  // Once the main facade has a table, the launcher side follows it: the same path now leads to
  // named/elsewhere.bundle, without another Init of the launcher side.
  ResourceLoader::Init();
  EXPECT_EQ(ResourceLoader_Lite::LoadObj<engine::TextAsset>("nox/res/gameconfig_dir.asset")->text(),
            "from catalogue");
  EXPECT_EQ(AssetManager::AssetLoader_Runtime_Lite::DeriveBundleName("Scenes/Main.scene"), "scenes/main.bundle");
}

}  // namespace
