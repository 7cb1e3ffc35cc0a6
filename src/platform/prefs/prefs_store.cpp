/*
 * Loads the whole prefs table into a map on Open and writes back only changed keys on Write, over
 * one connection that Open creates and Close releases. Errors go through Fail, which logs SQLite's
 * latest message, so it has to run before Close or a rollback replaces it. A failed Open leaves
 * the store closed, and Write then returns false.
 */
#include "platform/prefs/prefs_store.h"

#include <sqlite3.h>

#include <type_traits>

#include "platform/console/console.h"

namespace engine {
namespace {

// These numbers are saved in the kind column and Write takes them from variant::index(), so
// reordering PrefValue would misread existing files: a string has index 2 and is stored as kind 2.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };
// The stored kind is the value's alternative index.
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, PrefValue>, float> &&
              std::is_same_v<std::variant_alternative_t<kString, PrefValue>, std::string>);

// Finalizes on every path out of a function.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Fail(const char* what) {
  Console::Error(std::string("Prefs: ") + what + " '" + path_ + "' failed: " +
                 (db_ ? sqlite3_errmsg(db_) : "out of memory"));
  return false;
}

bool PrefsStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsStore::Open(const std::string& path, PrefMap& values) {
  Close();
  path_ = path;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Fail("opening");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL with full syncs: a committed Save survives power loss, a torn one is rolled back.
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
      !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
    Fail("preparing");
    Close();
    return false;
  }
  Statement read;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &read.stmt, nullptr) != SQLITE_OK) {
    Fail("reading");
    Close();
    return false;
  }
  values.clear();
  int rc;
  while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(read.stmt, 0)));
    switch (sqlite3_column_int(read.stmt, 1)) {
      case kInt: values[key] = static_cast<int>(sqlite3_column_int64(read.stmt, 2)); break;
      case kFloat: values[key] = static_cast<float>(sqlite3_column_double(read.stmt, 2)); break;
      case kString: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, 2));
        values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(read.stmt, 2)));
        break;
      }
      default: Console::Warning("Prefs: key '" + key + "' in '" + path_ + "' has an unknown kind; skipped");
    }
  }
  // The loop also ends on an error; the rows read so far are then dropped so that the caller is
  // not left with a partial set.
  if (rc != SQLITE_DONE) {
    Fail("reading");
    values.clear();
    Close();
    return false;
  }
  return true;
}

bool PrefsStore::Write(const PrefChanges& changes) {
  if (!db_) return false;
  // IMMEDIATE takes the write lock now, so a database locked by another writer fails here, once
  // the 2000 ms timeout runs out, and not midway through the batch.
  if (!Exec("BEGIN IMMEDIATE")) return Fail("starting a save of");
  bool ok = !changes.delete_all || Exec("DELETE FROM prefs");
  Statement put, del;
  ok = ok &&
       sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put.stmt,
                          nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del.stmt, nullptr) == SQLITE_OK;
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* s = value ? put.stmt : del.stmt;
    // A stepped statement must be reset before it can be bound again; old bindings persist, but
    // each parameter is rebound below.
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      sqlite3_bind_int(s, 2, static_cast<int>(value->index()));
      // The value column has no declared type, so SQLite stores an int as INTEGER and a float as
      // REAL; a double holds any finite float exactly, so it reads back unchanged.
      if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int64(s, 3, *i);
      else if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(s, 3, *f);
      else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  if (ok && Exec("COMMIT")) return true;
  Fail("saving");
  Exec("ROLLBACK");
  return false;
}

void PrefsStore::Close() {
  // sqlite3_close_v2 tolerates unfinalised statements: when Open fails while reading rows, Close
  // runs before the Statement destructor, and SQLite frees the connection once that statement is
  // finalised.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine
