// The durable key-value preferences store. Values live in memory from the
// first use on; Set/Delete change memory at once and reach the disk at the
// next Save (or Close) in one SQLite transaction, so a crash loses at most
// the changes made since the last Save, never the store.
//
// The store is "prefs.db" in the persistent-data folder; it opens on first
// use and follows the folder when AppPaths moves it. Without a usable folder
// or file the values stay in memory and Save reports the failure.
// A value has one kind: reading it as another kind gives the default.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static int GetInt(std::string_view key, int default_value = 0);
  static float GetFloat(std::string_view key, float default_value = 0.0f);
  static std::string GetString(std::string_view key, std::string_view default_value = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the changes since the last Save; false (logged) when they could not
  // be written, in which case they stay pending for the next Save.
  static bool Save();
  // Saves, then closes the file; the next use opens it again (shutdown, tests).
  static void Close();

  static constexpr const char* kFileName = "prefs.db";
};

}  // namespace engine
