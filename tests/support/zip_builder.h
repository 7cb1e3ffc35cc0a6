// Builds zip archives entry by entry with libzip, including entries no honest
// tool writes (absolute names, "..", links), for the extraction tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ZipFixtureEntry {
  std::string name;     // a trailing '/' makes a directory entry
  std::string content;  // a link's target when is_link
  bool is_link = false;
};

void WriteZip(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries);

}  // namespace testing_support
