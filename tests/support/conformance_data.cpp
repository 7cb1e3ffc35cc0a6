/*
 * Locates a conformance suite below NOX_TESTDATA_DIR and lists its files; absent data gives no
 * folder or an empty list instead of an exception.
 */
#include "support/conformance_data.h"

#include <algorithm>

namespace testing_support {

namespace fs = std::filesystem;

std::optional<fs::path> ConformanceDir(std::string_view name) {
  if (std::string_view(NOX_TESTDATA_DIR).empty()) return std::nullopt;
  const fs::path dir = fs::path(NOX_TESTDATA_DIR) / "conformance" / name;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

std::vector<fs::path> ConformanceFiles(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix))
      files.push_back(entry.path());
  // Directory iteration has no set order, so sorting keeps test runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace testing_support
