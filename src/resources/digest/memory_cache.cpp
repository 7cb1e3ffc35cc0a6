/*
 * Keeps the typed tables behind MemoryCache in one function-local static. The public overloads in
 * the header pick a table by the value's type, and the private setters and getters here work on
 * that table alone, so a key stored as an int is not found by a bool read. Overwriting a value
 * logs a warning but still takes effect. Nothing here locks.
 */
#include "resources/digest/memory_cache.h"

#include <unordered_map>

#include "platform/console/console.h"
#include "platform/text/format.h"

namespace {

struct Tables {
  std::unordered_map<std::string, bool> dictBoolCache;
  std::unordered_map<std::string, std::int32_t> dictIntCache;
  std::unordered_map<std::string, float> dictFloatCache;
  std::unordered_map<std::string, MemoryCache::String> dictStringCache;
  std::unordered_map<std::string, std::any> dictCustomCache;
};

Tables& Cache() {
  static Tables tables;
  return tables;
}

// The one warning text of every form (the ".int" included).
template <class T>
void WarnReplaced(const std::string& key, const T& old_value) {
  std::string text;
  // If the text cannot be formatted the warning is dropped, but the caller still stores the new
  // value.
  if (!engine::TryFormatTo(text, "[MemoryCache::SetValue.int] key {0} aleady exists, old value is {1}  ", key,
                           old_value))
    return;
  engine::Console::Warning(text + "the value will be reset with new value");
}

// Warns before assigning, because the old value is gone afterwards. Storing an equal value again
// warns as well.
template <class Map, class Value>
void Store(Map& map, const std::string& key, Value value) {
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(key, std::move(value));
    return;
  }
  WarnReplaced(key, it->second);
  it->second = std::move(value);
}

template <class Map, class Value>
Value Lookup(const Map& map, const std::string& key, Value defVal) {
  const auto it = map.find(key);
  return it == map.end() ? defVal : it->second;
}

}  // namespace

void MemoryCache::SetBool(const std::string& key, bool value) { Store(Cache().dictBoolCache, key, value); }
void MemoryCache::SetInt(const std::string& key, std::int32_t value) { Store(Cache().dictIntCache, key, value); }
void MemoryCache::SetFloat(const std::string& key, float value) { Store(Cache().dictFloatCache, key, value); }

// Does not use Store, since an old null has no text to show; replacing a null is silent. Storing
// null keeps the key, so HasKey still reports it.
void MemoryCache::SetString(const std::string& key, String value) {
  auto& map = Cache().dictStringCache;
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(key, std::move(value));
    return;
  }
  if (it->second) WarnReplaced(key, *it->second);
  it->second = std::move(value);
}

void MemoryCache::SetCustom(const std::string& key, std::any value) {
  auto& map = Cache().dictCustomCache;
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(key, std::move(value));
    return;
  }
  // The content of a std::any cannot be printed in general, so the warning names its type, in the
  // spelling of the compiler's library.
  if (it->second.has_value()) WarnReplaced(key, it->second.type().name());
  it->second = std::move(value);
}

bool MemoryCache::GetBool(const std::string& key, bool defVal) { return Lookup(Cache().dictBoolCache, key, defVal); }
std::int32_t MemoryCache::GetInt(const std::string& key, std::int32_t defVal) {
  return Lookup(Cache().dictIntCache, key, defVal);
}
float MemoryCache::GetFloat(const std::string& key, float defVal) { return Lookup(Cache().dictFloatCache, key, defVal); }

// A stored null counts as absent and gives the default, which the shared Lookup would not do.
MemoryCache::String MemoryCache::GetString(const std::string& key, String defVal) {
  const auto& map = Cache().dictStringCache;
  const auto it = map.find(key);
  if (it != map.end() && it->second) return *it->second;
  return defVal;
}

// Unlike GetString, a key stored with an empty std::any returns that empty value and not the
// default.
std::any MemoryCache::GetCustom(const std::string& key, std::any defVal) {
  return Lookup(Cache().dictCustomCache, key, std::move(defVal));
}

bool MemoryCache::HasKey(const std::string& key) {
  const Tables& t = Cache();
  return t.dictBoolCache.contains(key) || t.dictIntCache.contains(key) || t.dictFloatCache.contains(key) ||
         t.dictStringCache.contains(key) || t.dictCustomCache.contains(key);
}

void MemoryCache::RemoveKey(const std::string& key) {
  Tables& t = Cache();
  // The chain stops at the first table that erased something. For a key held as both bool and int,
  // one call removes the bool, HasKey stays true, and a second call removes the int.
  if (t.dictBoolCache.erase(key) || t.dictIntCache.erase(key) || t.dictFloatCache.erase(key) ||
      t.dictStringCache.erase(key))
    return;
  t.dictCustomCache.erase(key);
}
