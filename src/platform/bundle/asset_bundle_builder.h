// Writes a bundle: a zip archive of asset files. The archive is written beside
// the target and renamed into place, so a failed build never leaves a broken
// bundle where a good one was.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace engine {

struct BundleEntry {
  std::string path;  // entry name with ending, '/'-separated
  std::vector<uint8_t> bytes;
};

// The time stamp of every entry (2000-01-01 00:00:00 UTC): bundles built from
// the same entries are the same bytes, whenever they are built.
inline constexpr std::time_t kBundleEntryTime = 946684800;

// False, with the reason logged and in `error`, when the archive cannot be written
// or an entry name is empty, absolute or climbs out with "..".
bool BuildAssetBundle(const std::string& out_path, const std::vector<BundleEntry>& entries,
                      std::string* error = nullptr);

}  // namespace engine
