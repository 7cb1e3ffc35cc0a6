/*
 * Maps a target name to a path under one of the app's two writable folders. ResolveDownloadTarget
 * normalises the slashes and picks the base folder, and Inside checks the remainder and joins the
 * two.
 */
#include "core/web/download_target.h"

#include <algorithm>
#include <string>

#include "platform/app/app_paths.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"

namespace {

std::optional<std::filesystem::path> Inside(const std::string& base, std::string_view relative,
                                            std::string_view dstName) {
  const auto safe = engine::SafeRelativePath(relative);
  // An empty path is refused too, since it would name the folder and not a file in it.
  if (!safe || safe->empty()) {
    engine::Console::Error("Download target '" + std::string(dstName) + "' refused: it leaves '" + base + "'");
    return std::nullopt;
  }
  return std::filesystem::path(base) / *safe;
}

}  // namespace

std::optional<std::filesystem::path> ResolveDownloadTarget(std::string_view dstName) {
  std::string path(dstName);
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string& persistent = engine::AppPaths::persistentFolder();
  if (persistent.empty()) {
    engine::Console::Error("Download target '" + path + "' refused: the app's data folder is not set");
    return std::nullopt;
  }
  for (const std::string* base : {&persistent, &engine::AppPaths::temporaryCachePath()}) {
    // The added "/" keeps "/data/app2/x" from matching the base "/data/app". An empty base is
    // skipped, as it would turn the prefix into "/" and match every absolute path.
    if (!base->empty() && path.starts_with(*base + "/"))
      return Inside(*base, std::string_view(path).substr(base->size() + 1), dstName);
  }
  if (path.starts_with("/")) {
    engine::Console::Error("Download target '" + path + "' refused: it is outside the app's writable folders");
    return std::nullopt;
  }
  return Inside(persistent, path, dstName);
}
