// The framework's resource-name settings and constants, shared across the
// system and offered to the scripts. The static fields are writable by the
// scripts; the constants are fixed names every user writes the same.
#pragma once

#include <string>

namespace Nox {

class ResourcesIni {
 public:
  static std::string AB_ROOT_NAME;
  static std::string MAIN_AB_PATH;
  // Purpose words of the two catalogue files' key texts.
  static std::string AssetBundleMap_Key;
  static std::string AssetBundle_Depend_Key;
  static std::string AssetBundle_Map_FileName;
  static std::string AssetBundle_Depend_FileName;

  static constexpr const char* Nox_ROOT_NAME = "nox";
  static constexpr const char* PlatformClient_ROOT_Name = "platform_client";
  static constexpr const char* UPDATER_ROOT_Name = "updater";
  static constexpr const char* AB_SUFFIX = ".bundle";
  static constexpr const char* EDITOR_ASSET_PATH = "Assets/";
  static constexpr const char* PREFAB_ASSET_SUFFIX = ".prefab";
  static constexpr const char* META_ASSET_SUFFIX = ".meta";
  static constexpr const char* MANIFEST_ASSET_SUFFIX = ".manifest";
  // Spelled so in the files that ship.
  static constexpr const char* MANIFEST_META_ASSET_SUFFIX = ".manifest.mate";
  static constexpr const char* LUA_FILE_SUFFIX = ".lua";
  static constexpr const char* LUA_Txt_FILE_SUFFIX = ".lua.txt";
  static constexpr const char* LUAC_FILE_BYTE_SUFFIX = ".luac.bytes";
  static constexpr const char* SCENE_ASSET_SUFFIX = ".scene";
  static constexpr const char* MANIFEST_AB_NAME = "AssetBundleManifest";
  static constexpr const char* FileList_FileName = "filelist.txt";
  static constexpr const char* Dirs_FileName = "dirs.txt";
  static constexpr const char* Version_FileName = "version.txt";
  static constexpr const char* Res_Empty_Scene_Path = "InternalRes/Empty";
};

}  // namespace Nox
