// Where resources live and how they are loaded. Every other part of the game
// asks here for folders instead of composing them itself.
//
// Folder properties are computed on first read and cached; a setter replaces
// the cached text, and an empty cached text is computed again on the next
// read. The platform facts (editor or player, runtime platform, the engine's
// folders) come from engine::AppPlatform and engine::AppPaths.
#pragma once

#include <optional>
#include <string>

#include "platform/app/app_platform.h"

class ResourceLoaderConfig {
 public:
  static constexpr const char* resPath = "Assets/Res/";
  static constexpr const char* VERSION_NAME = "Version.txt";
  static constexpr const char* RESOURCE_LIST_NAME = "ResourceList.txt";
  static constexpr const char* SERVER_VERSION_NAME = "ServerVersion.txt";

  static const std::string& RootPath();
  static void RootPath(std::string value);
  static const std::string& LocalSrcPath();
  static void LocalSrcPath(std::string value);
  static const std::string& StreamingRootPath();
  static const std::string& StreamingSrcPath();
  static const std::string& CocosSrcPath();
  static void CocosSrcPath(std::string value);
  static const std::string& LocalCachePath();
  static const std::string& LocalResCachePath();
  static std::string CacheDirectory();
  static const std::string& BuildAssetBundlePath();
  static void BuildAssetBundlePath(std::string value);
  static std::string AssetBundleName();

  static bool EnabledABMode();
  static void EnabledABMode(bool value);
  static bool EnabledUpdate();
  static void EnabledUpdate(bool value);
  static bool NewPlayerClient();
  static void NewPlayerClient(bool value);
  static bool IsCacheOldPlayer();
  static void IsCacheOldPlayer(bool value);
  static bool EnableTestMode();
  static void EnableTestMode(bool value);
  static bool UseLuaCache();
  static void UseLuaCache(bool value);
  static bool IsUseEngineDownload();
  static void IsUseEngineDownload(bool value);

  static std::string GetResourceListName() { return RESOURCE_LIST_NAME; }
  // Null (no value) for a platform without a resource folder name.
  static std::optional<std::string> GetPlatformName(engine::RuntimePlatform platform);
  static std::optional<std::string> GetPlatformName();

  // One value of the shipped "AppConfig.json" as text, "" when the file or the
  // key is missing. A body that is not JSON throws the JSON reader's error
  // (scripts see it as a failed call).
  static std::string GetAppConfigProperty(const std::string& key);
  // "innerVersionName" of the shipped "AppGameConfig.json". Throws when the
  // file cannot be read, is not JSON or lacks the member.
  static std::string GetInnerVersionName();
  // Writes "innerVersionName" = "Inner" + game name + ".txt" into the shipped
  // "AppGameConfig.json" (desktop and editor builds, where that folder is
  // plain). Throws, leaving the file as it was, when an existing document
  // lacks the member or the file cannot be written.
  static void UpdateInnerVersionName();

  // Back to the values a fresh process starts with (tests).
  static void Reset();
};
