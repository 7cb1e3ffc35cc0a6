/*
 * Finds a module's chunk in the script cache, in enciphered module files or in loose files.
 * LoadBundled only picks the order of the first two: LoadFromCache needs dots and LoadFromFile
 * needs slashes, so each converts its own copy of the name. File paths pass the relative-path
 * check before the disk is touched. The Exists calls make the same check without logging a
 * refusal.
 */
#include "scripting/cache/lua_module_search.h"

#include <algorithm>
#include <filesystem>

#include "core/io/file_utils.h"
#include "core/log/log.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"
#include "resources/config/resource_loader_config.h"
#include "resources/config/shipped_read.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/cache/lua_module_file.h"

namespace {

// The error_code overload turns a missing path or a file system error into false instead of an
// exception.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The module's path below a source folder, or none (logged) when it leaves it.
std::optional<std::string> SafeModulePath(const std::string& name) {
  auto rel = engine::SafeRelativePath(LuaModuleFile::RelativePath(name));
  // An empty path is refused as well, since it would leave a file name made of the ending alone.
  if (!rel || rel->empty()) {
    engine::Console::Error("[LuaModuleSearch] refused module '" + name + "': its path leaves the source folders");
    return std::nullopt;
  }
  return rel;
}

std::optional<engine::Bytes> ReadShipped(const std::string& url) {
  auto read = nox::ReadShippedBytes(url);
  // Only missing bytes cause the second read, and its result replaces the first one's error text
  // too.
  if (!read.bytes) {
    Log::Error("资源加载失败二次加载:" + url);
    read = nox::ReadShippedBytes(url);
  }
  // Bytes that come with an error text still count as a failure.
  if (!read.error.empty() || !read.bytes) {
    engine::Console::Warning("load assetname error:" + url + "   " + read.error);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace

std::optional<std::string> LuaModuleSearch::LoadBundled(const std::string& name) {
  if (ResourceLoaderConfig::UseLuaCache()) {
    // The test is for presence, so an empty chunk counts as found and ends the search.
    if (auto chunk = LoadFromCache(name)) return chunk;
    return LoadFromFile(name);
  }
  if (auto chunk = LoadFromFile(name)) return chunk;
  return LoadFromCache(name);
}

std::optional<std::string> LuaModuleSearch::LoadFromCache(const std::string& name) {
  std::string dotted = name;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return LuaCache::Get(dotted);
}

std::optional<std::string> LuaModuleSearch::LoadFromFile(const std::string& name) {
  const auto rel = SafeModulePath(name);
  if (!rel) return std::nullopt;
  const std::string file = "/" + *rel + std::string(LuaModuleFile::kEnding);
  const std::string local = ResourceLoaderConfig::LocalSrcPath() + file;
  std::optional<engine::Bytes> bytes;
  // A file in the writable folder hides the shipped copy. If it exists but cannot be read, the
  // load fails here without trying the shipped one.
  if (IsFile(local)) {
    bytes = nox::ReadWholeFile(local);
    if (!bytes) engine::Console::Warning("load assetname error:" + local + "   the file cannot be read");
  } else {
    bytes = ReadShipped(ResourceLoaderConfig::StreamingSrcPath() + file);
  }
  if (!bytes) return std::nullopt;
  // The key word is derived from the module name, as Make does it, and not from the path the
  // safety check returned.
  return LuaModuleFile::Open(*bytes, LuaModuleFile::RelativePath(name));
}

std::optional<std::string> LuaModuleSearch::LoadLoose(std::string& name) {
  // Done before the path check, so the caller's "a.b.c" becomes "a/b/c" even when the load then
  // fails.
  name = LuaModuleFile::RelativePath(name);
  const auto rel = SafeModulePath(name);
  if (!rel) return std::nullopt;
  const std::string base = ResourceLoaderConfig::RootPath() + "/" + *rel;
  // Plain source wins over an enciphered file of the same module.
  if (IsFile(base + ".lua.txt")) return Nox::FileUtils::ReadFromFile(base + ".lua.txt");
  if (IsFile(base + std::string(LuaModuleFile::kEnding))) {
    const auto bytes = nox::ReadWholeFile(base + std::string(LuaModuleFile::kEnding));
    if (!bytes) return std::nullopt;
    return LuaModuleFile::Open(*bytes, name);
  }
  return std::nullopt;
}

// False does not mean that LoadBundled would fail, as the module may still lie in an archive that
// has not been read yet.
bool LuaModuleSearch::ExistsBundled(const std::string& name) {
  if (const auto rel = engine::SafeRelativePath(LuaModuleFile::RelativePath(name)); rel && !rel->empty()) {
    if (IsFile(ResourceLoaderConfig::LocalSrcPath() + "/" + *rel + std::string(LuaModuleFile::kEnding))) return true;
  }
  std::string dotted = name;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return LuaCache::ContainsKey(dotted);
}

bool LuaModuleSearch::ExistsLoose(std::string& name) {
  // Rewrites the caller's name just as LoadLoose does, whatever the answer.
  name = LuaModuleFile::RelativePath(name);
  const auto rel = engine::SafeRelativePath(name);
  if (!rel || rel->empty()) return false;
  const std::string base = ResourceLoaderConfig::RootPath() + "/" + *rel;
  return IsFile(base + ".lua.txt") || IsFile(base + std::string(LuaModuleFile::kEnding));
}
