// Where a download may write: inside the app's persistent-data or
// temporary-cache folder. Targets come from the scripts and the update
// manifests, so anything that leaves those folders is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The target of `dstName` (a path inside one of the folders, or relative to
// the persistent-data folder); nullopt, logged, when it leaves them.
std::optional<std::filesystem::path> ResolveDownloadTarget(std::string_view dstName);
