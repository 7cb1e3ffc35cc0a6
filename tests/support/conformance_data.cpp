#include "support/conformance_data.h"

#include <algorithm>

namespace testing_support {

namespace fs = std::filesystem;

std::optional<fs::path> ConformanceDir(std::string_view name) {
  std::error_code ec;
  for (fs::path at = fs::weakly_canonical(NOX_SOURCE_DIR, ec); !at.empty(); at = at.parent_path()) {
    const fs::path dir = at / "shared/testdata/conformance" / name;
    if (fs::is_directory(dir, ec)) return dir;
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

std::vector<fs::path> ConformanceFiles(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace testing_support
