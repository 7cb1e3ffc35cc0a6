/*
 * Keeps the app's folder paths in one process-wide record. Configure checks the package, creates
 * the writable folders and then fills the record, which the getters read. Until it succeeds, or
 * after Reset, the getters answer empty strings.
 */
#include "platform/app/app_paths.h"

#include <system_error>

#include "platform/console/console.h"

namespace engine {
namespace {

struct Folders {
  std::string data, builtin, streaming, persistent, cache;
};

Folders& Current() {
  // A local static is built on first use, so the record exists however early a getter is called.
  static Folders folders;
  return folders;
}

// "a/b/../c/" becomes "a/c"; a lone "/" is kept.
std::string Normal(const std::filesystem::path& p) {
  std::string s = p.lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool Fail(std::string message, std::string* error) {
  Console::Error(message);
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool AppPaths::Configure(const std::filesystem::path& app_package, const std::filesystem::path& data,
                         std::string* error) {
  std::error_code ec;
  const std::filesystem::path app = std::filesystem::absolute(app_package, ec);
  if (ec || !std::filesystem::is_directory(app, ec))
    return Fail("AppPaths: app package '" + app_package.string() + "' is not a folder", error);
  if (!std::filesystem::is_directory(app / "builtin", ec))
    return Fail("AppPaths: app package '" + app_package.string() + "' has no 'builtin' folder", error);

  const std::filesystem::path root = std::filesystem::absolute(data, ec);
  if (ec) return Fail("AppPaths: data folder '" + data.string() + "': " + ec.message(), error);
  for (const char* sub : {"persistent", "cache"}) {
    // Folders that already exist are left as they are, so configuring again over the same data is
    // fine.
    std::filesystem::create_directories(root / sub, ec);
    if (ec || !std::filesystem::is_directory(root / sub))
      return Fail("AppPaths: cannot make data folder '" + (root / sub).string() + "': " +
                      (ec ? ec.message() : std::string("not a folder")),
                  error);
  }

  // Nothing is stored before this point, so a failed call leaves the earlier paths in force,
  // though it may have created a folder.
  Folders& f = Current();
  f.data = Normal(app);
  f.builtin = Normal(app / "builtin");
  // Unlike "builtin", this folder is not checked, so the path may name one that does not exist.
  f.streaming = Normal(app / "shipped");
  f.persistent = Normal(root / "persistent");
  f.cache = Normal(root / "cache");
  return true;
}

void AppPaths::Reset() { Current() = Folders{}; }

const std::string& AppPaths::dataPath() { return Current().data; }
const std::string& AppPaths::builtinPath() { return Current().builtin; }
const std::string& AppPaths::shippedFolder() { return Current().streaming; }
const std::string& AppPaths::persistentFolder() { return Current().persistent; }
const std::string& AppPaths::temporaryCachePath() { return Current().cache; }

}  // namespace engine
