// A process-wide key/value store for the scripts in five independent typed
// tables (one key may live in several). Main thread only; never cleared, so
// it survives restarts of the Lua environments.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

class MemoryCache {
 public:
  // A missing string is null: std::nullopt.
  using String = std::optional<std::string>;

  template <std::same_as<bool> B>
  static void SetValue(const std::string& key, B value) {
    SetBool(key, value);
  }
  template <std::same_as<std::int32_t> I>
  static void SetValue(const std::string& key, I value) {
    SetInt(key, value);
  }
  template <std::same_as<float> F>
  static void SetValue(const std::string& key, F value) {
    SetFloat(key, value);
  }
  static void SetValue(const std::string& key, String value) { SetString(key, std::move(value)); }
  static void SetValue(const std::string& key, const std::string& value) { SetString(key, value); }
  static void SetValue(const std::string& key, const char* value) { SetString(key, value ? String(value) : String()); }
  // Any other object; an empty std::any is null.
  static void SetValue(const std::string& key, std::any value) { SetCustom(key, std::move(value)); }

  template <std::same_as<bool> B>
  static bool GetValue(const std::string& key, B defVal) {
    return GetBool(key, defVal);
  }
  template <std::same_as<std::int32_t> I>
  static std::int32_t GetValue(const std::string& key, I defVal) {
    return GetInt(key, defVal);
  }
  template <std::same_as<float> F>
  static float GetValue(const std::string& key, F defVal) {
    return GetFloat(key, defVal);
  }
  // `defVal` also when the stored string is null.
  static String GetValue(const std::string& key, String defVal) { return GetString(key, std::move(defVal)); }
  static String GetValue(const std::string& key, const char* defVal) {
    return GetString(key, defVal ? String(defVal) : String());
  }
  static std::any GetValue(const std::string& key, std::any defVal) { return GetCustom(key, std::move(defVal)); }

  // True when any table holds the key.
  static bool HasKey(const std::string& key);
  // Removes the key from the first table holding it: bool, int32, float, string, object.
  static void RemoveKey(const std::string& key);

 private:
  static void SetBool(const std::string& key, bool value);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, String value);
  static void SetCustom(const std::string& key, std::any value);
  static bool GetBool(const std::string& key, bool defVal);
  static std::int32_t GetInt(const std::string& key, std::int32_t defVal);
  static float GetFloat(const std::string& key, float defVal);
  static String GetString(const std::string& key, String defVal);
  static std::any GetCustom(const std::string& key, std::any defVal);
};
