// App folders with bundles in the writable folder and a catalogue in the
// shipped copy, all made with the library's own writers; the shared bundle
// loader and both facades start fresh for each test.
#pragma once

#include <map>
#include <vector>

#include "config_fixture.h"
#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "platform/assets/asset_file.h"
#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "platform/bundle/asset_bundle_builder.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/catalogue/catalogue_files.h"
#include "resources/loader/resource_loader.h"
#include "resources/loader/resource_loader_lite.h"

class LoaderFixture : public AppFolders {
 protected:
  using Loader = AssetManager::AssetBundleLoader;

  void SetUp() override {
    AppFolders::SetUp();
    // The current game is "fish": its catalogue lives in the folder of that name.
    engine::AssetTypes::Register<GameInfoConfig>();
    const std::string list = R"({"type": "GameInfoConfig", "iGameId": 7, "m_lstGames": [{"strGameName": "fish", "iGameId": 7}]})";
    auto asset = engine::AssetCast<GameInfoConfig>(
        engine::LoadAssetFromBytes("games.asset", engine::AsBytes(list)));
    ASSERT_NE(asset, nullptr);
    GameConfigInfo::Instance()->GameInfoListToMap(asset.get());
    EnvHelper::SetGameId(7);
  }
  void TearDown() override {
    ResourceLoader_Lite::Destory();
    ResourceLoader::Destory();
    ResourceLoader::InGame(false);
    Loader::Instance()->ResDepend = nullptr;
    Loader::Destroy();
    EnvHelper::GameID = 0;
    GameConfigInfo::Destroy();
    AppFolders::TearDown();
  }

  // A bundle of text assets in the writable folder: entry -> text.
  void MakeBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                  const std::filesystem::path& folder = {}) {
    std::vector<engine::BundleEntry> list;
    for (const auto& [path, text] : entries) list.push_back({path, {text.begin(), text.end()}});
    ASSERT_TRUE(engine::BuildAssetBundle(((folder.empty() ? Local() : folder) / name).string(), list));
  }

  static std::shared_ptr<AssetManager::AssetBundleDependence> Depends(
      const std::vector<std::pair<std::string, std::vector<std::string>>>& entries) {
    auto t = std::make_shared<AssetManager::AssetBundleDependence>();
    for (const auto& [name, deps] : entries) t->AddDepends(name, deps);
    return t;
  }

  static std::shared_ptr<AssetManager::AssetBundleMap> Map(
      const std::vector<std::array<std::string, 3>>& records) {
    auto m = std::make_shared<AssetManager::AssetBundleMap>();
    for (const auto& r : records) {
      auto e = std::make_shared<AssetManager::AssetEntity>();
      e->Path(r[0]);
      e->AssetName(r[1]);
      e->AssetBundleName(r[2]);
      m->AddAssetEntity(e);
    }
    return m;
  }

  // Both catalogue files, enciphered for their kind, in the shipped copy's game folder.
  void WriteCatalogue(const AssetManager::AssetBundleMap& map, const AssetManager::AssetBundleDependence& depend) {
    const auto em = nox::EncodeMapFile(map);
    const auto ed = nox::EncodeDependFile(depend);
    WriteFile(Shipped() / "fish" / "assetbundle_map.bytes", std::string(em.begin(), em.end()));
    WriteFile(Shipped() / "fish" / "assetbundle_depend.bytes", std::string(ed.begin(), ed.end()));
  }

  static std::map<std::string, int> OpenBundles() {
    std::map<std::string, int> open;
    for (const auto& [name, record] : Loader::Instance()->GetLoadedAssetBundles()) open[name] = record->ReferencedCount;
    return open;
  }

  static std::map<std::string, int> Counters() {
    std::map<std::string, int> counts;
    if (auto* loader = ResourceLoader::AssetLoader())
      for (const auto& [path, counter] : loader->AllAssets()) counts[path] = counter->counter;
    return counts;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ResourceLoader::Update();
  }
};
