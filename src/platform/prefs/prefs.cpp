/*
 * Serves preferences from an in-memory map and queues each change beside it until a save hands the
 * batch to the store. Every public call locks one mutex and, Close aside, goes through Ready,
 * which loads the file on first use or after the folder changes. Reads look at the map alone, so
 * they see unsaved changes.
 */
#include "platform/prefs/prefs.h"

#include <mutex>

#include "platform/app/app_paths.h"
#include "platform/console/console.h"
#include "platform/prefs/prefs_store.h"

namespace engine {
namespace {

struct PrefsState {
  std::mutex mutex;
  PrefsStore store;
  std::string folder;  // the persistent-data folder the values were read from
  bool loaded = false;
  PrefMap values;
  PrefChanges pending;
};

// PrefsStore's destructor closes the file without writing, so changes still pending at process
// exit are lost unless Save or Close ran first.
PrefsState& State() {
  static PrefsState state;
  return state;
}

// Needs the mutex held: std::mutex is not recursive, so this and Ready leave locking to their
// callers. Pending changes are dropped only after Write has committed them.
bool SaveLocked(PrefsState& s) {
  if (s.pending.empty()) return true;
  if (!s.store.IsOpen()) {
    Console::Error("Prefs: cannot save " + std::to_string(s.pending.keys.size()) +
                   " change(s): no store open in '" + s.folder + "'");
    return false;
  }
  if (!s.store.Write(s.pending)) return false;
  s.pending = {};
  return true;
}

// Opens the store of the current persistent-data folder, saving to and closing
// the previous one when the folder moved.
PrefsState& Ready() {
  PrefsState& s = State();
  const std::string& folder = AppPaths::persistentFolder();
  if (s.loaded && folder == s.folder) return s;
  if (s.loaded) {
    SaveLocked(s);
    s.store.Close();
  }
  // Set before the open is tried, so a failed open is not retried on every call; the next attempt
  // comes after Close or a folder change.
  s.loaded = true;
  s.folder = folder;
  s.values.clear();
  s.pending = {};
  if (folder.empty()) {
    Console::Warning("Prefs: no persistent-data folder set; preferences stay in memory");
    return s;
  }
  s.store.Open(folder + "/" + Prefs::kFileName, s.values);
  return s;
}

template <class T>
T Get(std::string_view key, T default_value) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  Ready();
  auto it = s.values.find(key);
  if (it == s.values.end()) return default_value;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : default_value;
}

void Set(std::string_view key, PrefValue value) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  Ready();
  // Copied here and moved on the next line; swapped, the map would receive a moved-from value.
  s.values.insert_or_assign(std::string(key), value);
  s.pending.keys.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

int Prefs::GetInt(std::string_view key, int default_value) { return Get<int>(key, default_value); }
float Prefs::GetFloat(std::string_view key, float default_value) { return Get<float>(key, default_value); }
std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  return Get<std::string>(key, std::string(default_value));
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return Ready().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  Ready();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  // Replaces a queued value for the same key, so a key set and deleted between saves ends as one
  // delete, harmless if the file never had it.
  s.pending.keys.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::DeleteAll() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  Ready();
  s.values.clear();
  // Earlier queued changes are moot once everything goes; keys set later are queued anew and
  // written after the wipe.
  s.pending = {};
  s.pending.delete_all = true;
}

bool Prefs::Save() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return SaveLocked(Ready());
}

void Prefs::Close() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.loaded) return;
  SaveLocked(s);
  s.store.Close();
  s.loaded = false;
  s.values.clear();
  s.pending = {};
}

}  // namespace engine
