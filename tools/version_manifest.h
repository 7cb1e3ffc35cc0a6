// The manifest an update server publishes for one version folder, and the one
// an app package ships: every file below a folder with its length and MD5.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nox_pack {

struct VersionText {
  int32_t major = 0;
  int32_t branch = 0;
};

struct ManifestSummary {
  int32_t files = 0;
  int64_t bytes = 0;
};

// "3.1" as major 3, branch 1; none unless it is two numbers.
std::optional<VersionText> ParseVersionText(const std::string& text);

// Lists every file below `folder` (its own manifests left out) as version
// major.branch, every entry in `package`, and writes "Version.txt" and
// "ResourceList.txt" into it. None on failure (`error` set).
std::optional<ManifestSummary> WriteVersionManifest(const std::string& folder, VersionText version,
                                                    int32_t package, std::string& error);

}  // namespace nox_pack
