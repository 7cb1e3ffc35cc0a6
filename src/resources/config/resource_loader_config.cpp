/*
 * Answers the game's questions about resource folders, loading flags and the shipped version files
 * from one process-wide state object. Path getters build their text on first read, mostly from one
 * another: the local folders derive from the root, which depends on the bundle mode and platform,
 * while the shipped source folder derives from the shipped root. A derived path does not follow a
 * later change to what it was built from, so overrides and the bundle mode belong before the first
 * read. The version methods locate their JSON files through the shipped source folder.
 */
#include "resources/config/resource_loader_config.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/config/env_helper.h"
#include "core/io/path_utility.h"
#include "platform/app/app_paths.h"
#include "platform/console/console.h"
#include "platform/text/json_text.h"
#include "resources/config/shipped_read.h"

namespace {

// An empty path means "not computed yet", so an empty text can never be stored as a lasting value.
// The initializers are also what Reset returns to.
struct ConfigState {
  bool IsUseEngineDownload = true;
  std::string BuildAssetBundlePath;
  bool enabledABMode = false;
  bool EnabledUpdate = false;
  bool NewPlayerClient = false;
  bool IsCacheOldPlayer = false;
  bool enableTestMode = false;
  std::string StreamingRootPath;
  std::string StreamingSrcPath;
  std::string CocosSrcPath;
  std::string LocalCachePath;
  std::string LocalResCachePath;
  std::string LocalSrcPath;
  bool UseLuaCache = true;
  std::string RootPath;
};

// Built on first use, so other static initializers may call in at any time. The path getters
// return references into this object, so a setter or Reset changes the text behind a reference
// someone still holds.
ConfigState& S() {
  static ConfigState state;
  return state;
}

// Outside Windows std::filesystem treats a backslash as an ordinary character, so it has to be
// replaced before a path is split or normalized.
std::string Slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The absolute form of a folder, as the platform's full-path call gives it
// (relative to the working folder, "." and ".." folded, separators kept).
std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(Slashes(path), ec);
  // If the working folder cannot be resolved, the path is still normalized but may stay relative.
  if (ec) p = std::filesystem::path(Slashes(path));
  return Slashes(p.lexically_normal().generic_string());
}

bool IsWindowsPlayer() { return engine::AppPlatform::platform() == engine::RuntimePlatform::WindowsPlayer; }

// Booleans become "True" and "False" rather than JSON's lower-case words. A number such as 12
// gives "12", and an array or object gives its compact JSON. A null gives "", which a caller of
// GetAppConfigProperty cannot tell from a missing key.
std::string ValueAsText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_null()) return "";
  return v.dump();
}

std::string ShippedFile(const char* name) { return ResourceLoaderConfig::StreamingSrcPath() + "/" + name; }

}  // namespace

// Outside bundle mode the root is the project's resource folder; in bundle mode it is the build
// output on the editor and Windows player, and the persistent folder elsewhere. With the data path
// C:/Game/Data on Windows, the bundle root becomes C:/Game/windows_ab/src.
const std::string& ResourceLoaderConfig::RootPath() {
  std::string& root = S().RootPath;
  if (root.empty()) {
    std::string base;
    if (!EnabledABMode()) base = "Assets/Res";
    else if (engine::AppPlatform::isEditor() || IsWindowsPlayer()) base = BuildAssetBundlePath();
    else base = engine::AppPaths::persistentFolder();
    root = Absolute(base);
    // Normalizing keeps a trailing slash, and the other getters append "/src" or "/cache" to this
    // text.
    if (!root.empty() && root.back() == '/') root.pop_back();
  }
  return root;
}
void ResourceLoaderConfig::RootPath(std::string value) { S().RootPath = std::move(value); }

// The editor and Windows player use the root itself, whose default in bundle mode already ends in
// "/src"; other players get a "src" folder below it.
const std::string& ResourceLoaderConfig::LocalSrcPath() {
  std::string& src = S().LocalSrcPath;
  if (src.empty()) src = (engine::AppPlatform::isEditor() || IsWindowsPlayer()) ? RootPath() : RootPath() + "/src";
  return src;
}
void ResourceLoaderConfig::LocalSrcPath(std::string value) { S().LocalSrcPath = std::move(value); }

// Only the slashes are unified here. The shipped folder may be a URL, and Absolute would fold its
// double slash into one.
const std::string& ResourceLoaderConfig::StreamingRootPath() {
  std::string& root = S().StreamingRootPath;
  if (root.empty()) root = Slashes(engine::AppPaths::shippedFolder());
  return root;
}

const std::string& ResourceLoaderConfig::StreamingSrcPath() {
  std::string& src = S().StreamingSrcPath;
  if (src.empty()) src = StreamingRootPath() + "/src";
  return src;
}

// Follows the shipped source folder until a setter gives it a folder of its own; that override
// leaves StreamingSrcPath unchanged.
const std::string& ResourceLoaderConfig::CocosSrcPath() {
  std::string& src = S().CocosSrcPath;
  if (src.empty()) src = StreamingSrcPath();
  return src;
}
void ResourceLoaderConfig::CocosSrcPath(std::string value) { S().CocosSrcPath = std::move(value); }

const std::string& ResourceLoaderConfig::LocalCachePath() {
  std::string& p = S().LocalCachePath;
  if (p.empty()) p = Absolute(RootPath() + "/cache");
  return p;
}

const std::string& ResourceLoaderConfig::LocalResCachePath() {
  std::string& p = S().LocalResCachePath;
  if (p.empty()) p = Absolute(RootPath() + "/ResCache");
  return p;
}

// Computed on each call and returned by value, so unlike the cached paths it follows a change of
// bundle mode at once.
std::string ResourceLoaderConfig::CacheDirectory() {
  if (EnabledABMode()) return RootPath();
  std::string dir = Absolute(engine::AppPaths::temporaryCachePath());
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

// The ".." stays in this text; it is folded only when RootPath passes it through Absolute.
const std::string& ResourceLoaderConfig::BuildAssetBundlePath() {
  std::string& p = S().BuildAssetBundlePath;
  if (p.empty()) p = engine::AppPaths::dataPath() + "/../" + AssetBundleName() + "/src";
  return p;
}
void ResourceLoaderConfig::BuildAssetBundlePath(std::string value) { S().BuildAssetBundlePath = std::move(value); }

// Gives "windows_ab" on Windows. A platform without a name, such as the Mac editor, gives just
// "_ab".
std::string ResourceLoaderConfig::AssetBundleName() { return GetPlatformName().value_or("") + "_ab"; }

// A player is always in bundle mode; the stored flag counts only in the editor. Setting it does
// not recompute a RootPath that was already read.
bool ResourceLoaderConfig::EnabledABMode() { return !engine::AppPlatform::isEditor() || S().enabledABMode; }
void ResourceLoaderConfig::EnabledABMode(bool value) { S().enabledABMode = value; }
bool ResourceLoaderConfig::EnabledUpdate() { return S().EnabledUpdate; }
void ResourceLoaderConfig::EnabledUpdate(bool value) { S().EnabledUpdate = value; }
bool ResourceLoaderConfig::NewPlayerClient() { return S().NewPlayerClient; }
void ResourceLoaderConfig::NewPlayerClient(bool value) { S().NewPlayerClient = value; }
bool ResourceLoaderConfig::IsCacheOldPlayer() { return S().IsCacheOldPlayer; }
void ResourceLoaderConfig::IsCacheOldPlayer(bool value) { S().IsCacheOldPlayer = value; }
// The stored flag has no effect outside the editor, where this is always false.
bool ResourceLoaderConfig::EnableTestMode() { return engine::AppPlatform::isEditor() && S().enableTestMode; }
void ResourceLoaderConfig::EnableTestMode(bool value) { S().enableTestMode = value; }
bool ResourceLoaderConfig::UseLuaCache() { return S().UseLuaCache; }
void ResourceLoaderConfig::UseLuaCache(bool value) { S().UseLuaCache = value; }
bool ResourceLoaderConfig::IsUseEngineDownload() { return S().IsUseEngineDownload; }
void ResourceLoaderConfig::IsUseEngineDownload(bool value) { S().IsUseEngineDownload = value; }

// The Windows editor shares the player's name, while the Mac editor has none and falls through to
// no value.
std::optional<std::string> ResourceLoaderConfig::GetPlatformName(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::MacPlayer: return "osx";
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::WindowsEditor: return "windows";
    case engine::RuntimePlatform::IosPlayer: return "ios";
    case engine::RuntimePlatform::AndroidPlayer: return "android";
    case engine::RuntimePlatform::MacEditor: break;
  }
  return std::nullopt;
}

std::optional<std::string> ResourceLoaderConfig::GetPlatformName() {
  return GetPlatformName(engine::AppPlatform::platform());
}

std::string ResourceLoaderConfig::GetAppConfigProperty(const std::string& key) {
  const nox::ShippedText read = nox::ReadShippedText(ShippedFile("AppConfig.json"));
  // A failed read ends here as "", before the parser, so only a file that was read can raise a
  // JSON error.
  if (!read.error.empty() || !read.text) return "";
  const nlohmann::json doc = engine::ParseJsonText(*read.text);
  if (!doc.is_object() || !doc.contains(key)) return "";
  std::string value = ValueAsText(doc.at(key));
  engine::Console::Warning("AppConfig Property:" + key + "|" + value);
  return value;
}

std::string ResourceLoaderConfig::GetInnerVersionName() {
  const nox::ShippedText read = nox::ReadShippedText(ShippedFile("AppGameConfig.json"));
  // A failed read goes on as empty text instead of returning early, so it ends in an exception
  // rather than in "" as in GetAppConfigProperty.
  const nlohmann::json doc = engine::ParseJsonText(read.error.empty() && read.text ? *read.text : std::string());
  if (!doc.is_object() || !doc.contains("innerVersionName"))
    throw std::runtime_error("GetInnerVersionName: AppGameConfig.json has no member innerVersionName");
  std::string value = ValueAsText(doc.at("innerVersionName"));
  engine::Console::Warning("GetInnerVersionName:" + value);
  return value;
}

// Works through plain file calls, since it must write as well as read. A game name of "demo" gives
// "Innerdemo.txt".
void ResourceLoaderConfig::UpdateInnerVersionName() {
  std::string value = "Inner";
  value.append(EnvHelper::GetGameName()).append(".txt");
  const std::filesystem::path file = ShippedFile("AppGameConfig.json");
  nlohmann::json doc;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    doc = engine::ParseJsonText(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    if (!doc.is_object() || !doc.contains("innerVersionName"))
      throw std::runtime_error("UpdateInnerVersionName: AppGameConfig.json has no member innerVersionName");
    // Only this member is replaced, so the other members of an existing document are written back
    // with it.
    doc["innerVersionName"] = value;
  } else {
    PathUtility::EnsureExistFileDirectory(file.string());
    doc = nlohmann::json{{"innerVersionName", value}};
  }
  // Written beside the file and moved into place: a failed write leaves the old one whole.
  const std::filesystem::path temp = file.string() + ".partial";
  {
    // The enclosing block closes the stream before the rename, which Windows may refuse while the
    // file is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    if (!out) throw std::runtime_error("UpdateInnerVersionName: cannot write " + temp.string());
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The result of this cleanup is ignored on purpose: the failed rename is what gets reported.
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("UpdateInnerVersionName: cannot replace " + file.string());
  }
}

// Clears the cached paths along with the flags, so the next reads compute them again.
void ResourceLoaderConfig::Reset() { S() = ConfigState{}; }
