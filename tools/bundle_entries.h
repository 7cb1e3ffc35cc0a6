// The entries of a bundle made from a folder: every file below it, named by
// its '/'-separated path from there, in name order. A file that resolves
// (through a symbolic link) outside the folder fails the whole listing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bundle/asset_bundle_builder.h"

namespace nox_pack {

bool BundleEntriesFromFolder(const std::filesystem::path& folder, std::vector<engine::BundleEntry>& entries,
                             std::string& error);

}  // namespace nox_pack
