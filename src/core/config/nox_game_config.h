// The framework's static project settings and folder roots, offered to the
// scripts. A set of the folder rules of its own, independent of the resource
// loaders' configuration: each folder is computed on first read and kept
// unless a script sets it.
#pragma once

#include <string>

namespace Nox {

class GameConfig {
 public:
  static std::string projectName;
  static bool IsInGame;
  static std::string PushAssets_Root_Path;

  // The game's name when the class was first used; not updated afterwards.
  static const std::string& Game_Name();

  // True outside the editor; inside it the stored flag (false at first).
  static bool EnabledABMode();
  static void EnabledABMode(bool value);
  static bool UseLuaCache();
  static void UseLuaCache(bool value);

  static std::string AssetBundleName_Root_Path();
  static std::string Cache_Root_Path();
  static const std::string& BuildAssetBundlePath();
  static void BuildAssetBundlePath(std::string value);
  static const std::string& RootPath();
  static void RootPath(std::string value);
  static const std::string& LocalSrcPath();
  static void LocalSrcPath(std::string value);
  static const std::string& StreamingRootPath();
  static const std::string& StreamingSrcPath();
  static const std::string& LocalCachePath();

  // Forgets every computed folder and setting (tests).
  static void Reset();
};

}  // namespace Nox
