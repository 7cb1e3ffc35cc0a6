// The scripts' view of the game identity and the resource-name settings.
#include <vector>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/config/nox_game_config.h"
#include "core/config/resources_ini.h"
#include "core/launch/startup_bindings.h"
#include "platform/lua/lua_bind.h"

// Registers four classes under the names scripts use. The quoted strings are the contract with the
// scripts and Lua names are case-sensitive, so a C++ member can be renamed alone but its string
// cannot. Entries given as addresses refer to the variable itself, while those given as lambdas
// run code for the value, so no setting is read while registering.
void BindConfigClasses() {
  using engine::lua::Bind;
  // GameID is exposed raw next to its accessors, and the two differ while it is unset: the field
  // holds 0 where GetGameId returns 46. GetGameName goes through GetGameId, so it also uses 46
  // then. init does nothing when there is launch text, whereas SetGameId always assigns.
  Bind<EnvHelper>("EnvHelper")
      .StaticField("UIRoot", &EnvHelper::UIRoot)
      .StaticField("MainBehaviour", &EnvHelper::MainBehaviour)
      .StaticField("GameID", &EnvHelper::GameID)
      .Static("init", &EnvHelper::init)
      .Static("SetGameId", &EnvHelper::SetGameId)
      .Static("GetGameId", &EnvHelper::GetGameId)
      .Static("GetGameName", &EnvHelper::GetGameName);

  // Instance is looked up through a getter and handed over as a plain pointer, so it carries no
  // share of ownership. The last two entries are lambdas because the members return a shared
  // pointer and a reference. Both lambdas return the vector by value, so a script changing its
  // list leaves the stored one alone. GetResNumByGameId can dereference directly for an unlisted
  // id, since the member then supplies an empty list.
  Bind<GameConfigInfo>("GameConfigInfo")
      .StaticProperty("Instance", [] { return GameConfigInfo::Instance().get(); })
      .Method("LoaderGameConfigFromRes", &GameConfigInfo::LoaderGameConfigFromRes)
      .Method("LoaderGameConfigFromAb", &GameConfigInfo::LoaderGameConfigFromAb)
      .Method("GetDefaultID", &GameConfigInfo::GetDefaultID)
      .Method("GetGameNameByGameId", &GameConfigInfo::GetGameNameByGameId)
      .Method("GetResNumByGameId", [](GameConfigInfo& info, int32_t id) { return *info.GetResNumByGameId(id); })
      .Method("GetLstGameId", [](GameConfigInfo& info) { return info.GetLstGameId(); });

  using G = Nox::GameConfig;
  // Getter and setter share one name in G, told apart by their arguments, so each is wrapped in a
  // lambda that makes the intended call. An entry with a single lambda has no setter, as with
  // Cache_Root_Path, while RootPath has both. String setters take their argument by value and move
  // it on.
  Bind<G>("Nox.GameConfig")
      .StaticField("projectName", &G::projectName)
      .StaticProperty("Game_Name", [] { return G::Game_Name(); })
      .StaticField("IsInGame", &G::IsInGame)
      .StaticField("PushAssets_Root_Path", &G::PushAssets_Root_Path)
      .StaticProperty("EnabledABMode", [] { return G::EnabledABMode(); }, [](bool v) { G::EnabledABMode(v); })
      .StaticProperty("UseLuaCache", [] { return G::UseLuaCache(); }, [](bool v) { G::UseLuaCache(v); })
      .StaticProperty("AssetBundleName_Root_Path", [] { return G::AssetBundleName_Root_Path(); })
      .StaticProperty("Cache_Root_Path", [] { return G::Cache_Root_Path(); })
      .StaticProperty("BuildAssetBundlePath", [] { return G::BuildAssetBundlePath(); },
                      [](std::string v) { G::BuildAssetBundlePath(std::move(v)); })
      .StaticProperty("RootPath", [] { return G::RootPath(); }, [](std::string v) { G::RootPath(std::move(v)); })
      .StaticProperty("LocalSrcPath", [] { return G::LocalSrcPath(); },
                      [](std::string v) { G::LocalSrcPath(std::move(v)); })
      .StaticProperty("StreamingRootPath", [] { return G::StreamingRootPath(); })
      .StaticProperty("StreamingSrcPath", [] { return G::StreamingSrcPath(); })
      .StaticProperty("LocalCachePath", [] { return G::LocalCachePath(); });

  using Ini = Nox::ResourcesIni;
  // The first six names are bound to the variables themselves. The others pass only a getter that
  // returns the current value, which gives scripts no setter for the suffixes and file names.
  Bind<Ini>("Nox.ResourcesIni")
      .StaticField("AB_ROOT_NAME", &Ini::AB_ROOT_NAME)
      .StaticField("MAIN_AB_PATH", &Ini::MAIN_AB_PATH)
      .StaticField("AssetBundleMap_Key", &Ini::AssetBundleMap_Key)
      .StaticField("AssetBundle_Depend_Key", &Ini::AssetBundle_Depend_Key)
      .StaticField("AssetBundle_Map_FileName", &Ini::AssetBundle_Map_FileName)
      .StaticField("AssetBundle_Depend_FileName", &Ini::AssetBundle_Depend_FileName)
      .StaticProperty("Nox_ROOT_NAME", [] { return Ini::Nox_ROOT_NAME; })
      .StaticProperty("PlatformClient_ROOT_Name", [] { return Ini::PlatformClient_ROOT_Name; })
      .StaticProperty("UPDATER_ROOT_Name", [] { return Ini::UPDATER_ROOT_Name; })
      .StaticProperty("AB_SUFFIX", [] { return Ini::AB_SUFFIX; })
      .StaticProperty("EDITOR_ASSET_PATH", [] { return Ini::EDITOR_ASSET_PATH; })
      .StaticProperty("PREFAB_ASSET_SUFFIX", [] { return Ini::PREFAB_ASSET_SUFFIX; })
      .StaticProperty("META_ASSET_SUFFIX", [] { return Ini::META_ASSET_SUFFIX; })
      .StaticProperty("MANIFEST_ASSET_SUFFIX", [] { return Ini::MANIFEST_ASSET_SUFFIX; })
      .StaticProperty("MANIFEST_META_ASSET_SUFFIX", [] { return Ini::MANIFEST_META_ASSET_SUFFIX; })
      .StaticProperty("LUA_FILE_SUFFIX", [] { return Ini::LUA_FILE_SUFFIX; })
      .StaticProperty("LUA_Txt_FILE_SUFFIX", [] { return Ini::LUA_Txt_FILE_SUFFIX; })
      .StaticProperty("LUAC_FILE_BYTE_SUFFIX", [] { return Ini::LUAC_FILE_BYTE_SUFFIX; })
      .StaticProperty("SCENE_ASSET_SUFFIX", [] { return Ini::SCENE_ASSET_SUFFIX; })
      .StaticProperty("MANIFEST_AB_NAME", [] { return Ini::MANIFEST_AB_NAME; })
      .StaticProperty("FileList_FileName", [] { return Ini::FileList_FileName; })
      .StaticProperty("Dirs_FileName", [] { return Ini::Dirs_FileName; })
      .StaticProperty("Version_FileName", [] { return Ini::Version_FileName; })
      .StaticProperty("Res_Empty_Scene_Path", [] { return Ini::Res_Empty_Scene_Path; });
}
