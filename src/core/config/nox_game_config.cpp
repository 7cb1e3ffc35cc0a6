/*
 * Computes the project's folder roots on demand and keeps them in one shared Folders object. An
 * empty string there marks a folder not yet computed, so a getter fills its slot on first read and
 * returns a reference to it. The folders build on each other: LocalSrcPath starts from RootPath,
 * which in bundle mode may start from BuildAssetBundlePath. A setter changes only its own slot, so
 * roots must be set before the folders derived from them are first read.
 */
#include "core/config/nox_game_config.h"

#include <filesystem>
#include <optional>

#include "core/config/env_helper.h"
#include "core/config/resources_ini.h"
#include "core/io/directory_utils.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"

namespace Nox {
namespace {

struct Folders {
  // Optional, unlike the paths below, so that an empty name also counts as read and is not asked
  // for again.
  std::optional<std::string> gameName;
  bool enabledABMode = false;
  bool useLuaCache = true;
  std::string buildAssetBundlePath;
  std::string rootPath;
  std::string localSrcPath;
  std::string streamingRootPath;
  std::string streamingSrcPath;
  std::string localCachePath;
};

Folders& F() {
  static Folders folders;
  return folders;
}

// The editor and the desktop player keep their resources beside the project.
bool ProjectLayout() {
  return engine::AppPlatform::isEditor() || engine::AppPlatform::platform() == engine::RuntimePlatform::WindowsPlayer;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(DirectoryUtils::UniformPath(path), ec);
  if (ec) p = DirectoryUtils::UniformPath(path);
  // Normalizing works on the text alone and removes the "/../" the getters join in:
  // "/a/b/../cache" becomes "/a/cache".
  return DirectoryUtils::UniformPath(p.lexically_normal().generic_string());
}

}  // namespace

std::string GameConfig::projectName = "Reelwick";
bool GameConfig::IsInGame = false;
std::string GameConfig::PushAssets_Root_Path = "src";

const std::string& GameConfig::Game_Name() {
  if (!F().gameName) F().gameName = EnvHelper::GetGameName();
  return *F().gameName;
}

// Outside the editor a stored value has no effect, since bundles are then the sole source.
bool GameConfig::EnabledABMode() { return engine::AppPlatform::isEditor() ? F().enabledABMode : true; }
void GameConfig::EnabledABMode(bool value) { F().enabledABMode = value; }
bool GameConfig::UseLuaCache() { return F().useLuaCache; }
void GameConfig::UseLuaCache(bool value) { F().useLuaCache = value; }

std::string GameConfig::AssetBundleName_Root_Path() { return DirectoryUtils::GetPlatformName().value_or("") + "_ab"; }
std::string GameConfig::Cache_Root_Path() { return "cache"; }

const std::string& GameConfig::BuildAssetBundlePath() {
  std::string& p = F().buildAssetBundlePath;
  if (p.empty()) p = engine::AppPaths::dataPath() + "/../" + AssetBundleName_Root_Path() + "/" + PushAssets_Root_Path;
  return p;
}
void GameConfig::BuildAssetBundlePath(std::string value) { F().buildAssetBundlePath = std::move(value); }

const std::string& GameConfig::RootPath() {
  std::string& root = F().rootPath;
  if (root.empty()) {
    std::string base = ResourcesIni::MAIN_AB_PATH;
    if (!EnabledABMode()) {
      if (!base.empty() && base.back() == '/') base.pop_back();
    } else {
      base = ProjectLayout() ? BuildAssetBundlePath() : engine::AppPaths::persistentFolder();
    }
    // Without bundle mode the base is the relative MAIN_AB_PATH, which is resolved here against
    // the working directory.
    root = Absolute(base);
    // Users of the root add their own "/", so a trailing one would be doubled.
    if (!root.empty() && root.back() == '/') root.pop_back();
  }
  return root;
}
void GameConfig::RootPath(std::string value) { F().rootPath = std::move(value); }

const std::string& GameConfig::LocalSrcPath() {
  std::string& src = F().localSrcPath;
  // In bundle mode the project layout's default root already ends in PushAssets_Root_Path, through
  // BuildAssetBundlePath; the other layout still needs it added.
  if (src.empty()) src = ProjectLayout() ? RootPath() : RootPath() + "/" + PushAssets_Root_Path;
  return src;
}
void GameConfig::LocalSrcPath(std::string value) { F().localSrcPath = std::move(value); }

const std::string& GameConfig::StreamingRootPath() {
  std::string& root = F().streamingRootPath;
  if (root.empty()) root = DirectoryUtils::UniformPath(engine::AppPaths::shippedFolder());
  return root;
}

const std::string& GameConfig::StreamingSrcPath() {
  std::string& src = F().streamingSrcPath;
  if (src.empty()) src = StreamingRootPath() + "/" + PushAssets_Root_Path;
  return src;
}

const std::string& GameConfig::LocalCachePath() {
  std::string& p = F().localCachePath;
  if (p.empty()) {
    p = Absolute(ProjectLayout() ? engine::AppPaths::dataPath() + "/../" + Cache_Root_Path()
                                 : RootPath() + "/" + Cache_Root_Path());
  }
  return p;
}

void GameConfig::Reset() {
  // The getters return references into this object, so none may be kept across a reset.
  F() = Folders{};
  projectName = "Reelwick";
  IsInGame = false;
  PushAssets_Root_Path = "src";
}

}  // namespace Nox
