/*
 * Serves Lua chunks by dotted name from one table that is filled a whole group archive at a time.
 * Get tries the table, takes the group from the text before the first dot and, on that group's
 * first request, lets ReadArchive decode the archive and insert its records. groupsRead remembers
 * the outcome, so later misses cost no read.
 */
#include "scripting/cache/lua_cache.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/crypto/script_cache_archive.h"
#include "platform/console/console.h"
#include "resources/loader/resource_loader.h"

namespace {

struct CacheState {
  CacheState() { dictCustomCache.reserve(1024); }
  std::unordered_map<std::string, std::string> dictCustomCache;
  // Each group looked at since Clear, and whether its archive was usable.
  std::unordered_map<std::string, bool> groupsRead;
  int archiveReads = 0;
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
CacheState& S() {
  static CacheState state;
  return state;
}

std::optional<std::string> Find(const CacheState& s, const std::string& key) {
  if (auto it = s.dictCustomCache.find(key); it != s.dictCustomCache.end()) return it->second;
  return std::nullopt;
}

// Adds the archive's records to the table and answers whether it was usable.
// A damaged archive adds nothing; a name that is already present stops the
// read with the records before it kept.
bool ReadArchive(CacheState& s, const std::string& group, const std::string& path) {
  const auto file = ResourceLoader::getLocAsset(path);
  if (!file) return false;
  // Counted as soon as the file's bytes are there, so a damaged archive counts and a missing one
  // does not.
  ++s.archiveReads;
  std::string why;
  const auto payload = ScriptCacheArchive::Unpack(*file, &why);
  if (!payload) {
    engine::Console::Warning("[LuaCache:Get] Decompress " + path + " error!!!");
    engine::Console::Warning("[LuaCache:Get] " + path + ": " + why);
    return false;
  }
  // Records wait here until the payload has decoded whole, so damage near its end leaves the table
  // untouched. The views must point into payload, which lives until the function returns.
  std::vector<std::pair<std::string, std::string_view>> records;
  const bool whole = ScriptCacheArchive::DecodePayload(
      *payload,
      [&](std::string_view name, engine::ByteView chunk) {
        // Record "ui.panel" of group "nox" gets the key "nox.ui.panel", the form Get looks up.
        records.emplace_back(group + "." + std::string(name),
                             std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()));
        return true;
      },
      &why);
  if (!whole) {
    engine::Console::Warning("[LuaCache:Get] Parse " + path + " error: " + why + "; nothing of it is used");
    return false;
  }
  for (const auto& [key, chunk] : records) {
    if (s.dictCustomCache.contains(key)) {
      engine::Console::Warning("[LuaCache:Get] Parse " + path + " error, key:" + key + " already exists!!!");
      return false;
    }
    s.dictCustomCache.emplace(key, std::string(chunk));
  }
  return true;
}

}  // namespace

std::optional<std::string> LuaCache::Get(const std::string& strLuaName) {
  CacheState& s = S();
  if (auto found = Find(s, strLuaName)) return found;
  const auto dot = strLuaName.find('.');
  // "nox.ui.panel" gives group "nox" and path "/nox/config.bytes"; a leading dot would give an
  // empty group.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string group = strLuaName.substr(0, dot);
  const std::string path = "/" + group + "/config.bytes";
  auto [entry, first] = s.groupsRead.try_emplace(group, false);
  if (first) {
    entry->second = ReadArchive(s, group, path);
    // Looked up even when ReadArchive answered false, because records inserted before a duplicate
    // name stay usable.
    if (auto found = Find(s, strLuaName)) return found;
  }
  // An archive that could not be used was reported when it was read.
  if (entry->second) engine::Console::Warning("load config file " + path + " error! " + strLuaName);
  return std::nullopt;
}

bool LuaCache::ContainsKey(const std::string& strLuaName) { return S().dictCustomCache.contains(strLuaName); }

void LuaCache::Clear() {
  CacheState& s = S();
  s.dictCustomCache.clear();
  // Must go together with the table: groups still marked as read would never be loaded again, and
  // a reread over a full table would stop at the first duplicate.
  s.groupsRead.clear();
  s.archiveReads = 0;
}

int LuaCache::ArchiveReads() { return S().archiveReads; }
std::size_t LuaCache::Count() { return S().dictCustomCache.size(); }
