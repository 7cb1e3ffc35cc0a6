// The SQLite file behind Prefs: reads every value at open and writes a batch of
// changes in one transaction (the journal keeps the file whole if the process
// dies half-way).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefChanges {
  bool delete_all = false;                                          // applied first
  std::map<std::string, std::optional<PrefValue>, std::less<>> keys;  // nullopt: delete
  bool empty() const { return !delete_all && keys.empty(); }
};

class PrefsStore {
 public:
  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (or makes) the file and reads its values into `values`. False
  // (logged) when the file cannot be used; it is then left untouched.
  bool Open(const std::string& path, PrefMap& values);
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  bool Write(const PrefChanges& changes);
  void Close();

 private:
  bool Exec(const char* sql);
  bool Fail(const char* what);

  sqlite3* db_ = nullptr;
  std::string path_;
};

}  // namespace engine
