// The module lists ("filelist.txt": a version line, then token TAB path per
// file) and the update server's patch descriptions.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nox::module {

struct ModuleVersion {
  int32_t major = 0;
  int32_t minor = 0;
  auto operator<=>(const ModuleVersion&) const = default;
};

struct ModuleFiles {
  ModuleVersion version;
  std::map<std::string, std::string> tokens;  // path relative to the source folder → token
};

struct ModuleListResult {
  std::optional<ModuleFiles> files;
  bool bad_version = false;  // the first line gave no two int32 fields
  std::string error;         // a repeated path
};

// Entry paths are outside input: one that leaves the source folder is
// refused (logged with `where`) and its line skipped.
ModuleListResult ParseModuleList(std::string_view text, const std::string& where);

// True for a non-empty relative path that stays inside its base folder.
bool IsInsideRelative(std::string_view path);
// A module name names one folder directly under the source folder.
bool IsModuleName(std::string_view name);

struct PatchDescription {
  int64_t length = 0;
  std::string md5;
};
// The parsed description, or the message that says why it is unusable.
struct PatchDescriptionResult {
  std::optional<PatchDescription> description;
  std::string error;
};
PatchDescriptionResult ParsePatchDescription(std::string_view text);

std::string PatchName(const std::string& module, int32_t major, int32_t minor);

}  // namespace nox::module
