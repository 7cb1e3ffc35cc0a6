/*
 * Lists a folder's files, checks where each one really lies, then reads them into bundle entries.
 * The listing is finished and sorted before any file is read.
 */
#include "bundle_entries.h"

#include <algorithm>

#include "file_io.h"
#include "platform/text/format.h"

namespace nox_pack {

namespace fs = std::filesystem;

bool BundleEntriesFromFolder(const fs::path& folder, std::vector<engine::BundleEntry>& entries, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = engine::Format("'{0}' is not a folder", folder.string());
    return false;
  }
  std::vector<fs::path> files;
  // The error_code forms do not throw; a failed step ends the loop and is reported below it.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  if (ec) {
    error = engine::Format("cannot list '{0}': {1}", folder.string(), ec.message());
    return false;
  }
  // Directory order is unspecified; sorting gives the same folder the same entry order each time.
  std::sort(files.begin(), files.end());
  // A link may point anywhere: what it resolves to must stay below the folder.
  const fs::path base = fs::canonical(folder, ec);
  if (ec) {
    error = engine::Format("cannot resolve '{0}': {1}", folder.string(), ec.message());
    return false;
  }
  entries.clear();
  for (const fs::path& file : files) {
    const fs::path target = fs::canonical(file, ec);
    // With base /d/in, a target /d/out/x becomes "../out/x" and is refused. A file that cannot be
    // resolved gives an empty path and is refused too.
    const fs::path inside = ec ? fs::path() : target.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") {
      error = engine::Format("refusing '{0}': it resolves outside '{1}'", file.string(), folder.string());
      return false;
    }
    engine::BundleEntry entry{file.lexically_relative(folder).generic_string(), {}};
    if (!ReadWholeFile(file, entry.bytes, error)) return false;
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace nox_pack
