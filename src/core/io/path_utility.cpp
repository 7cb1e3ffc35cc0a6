/*
 * Creates, removes and copies folders through the error-code forms of std::filesystem, so a
 * failing file operation ends in Report and a false result instead of an exception. The Ensure
 * methods describe a wanted end state, so they answer true without touching anything when it
 * already holds. The variants that take a file path reduce it to its parent folder and share the
 * folder code.
 */
#include "core/io/path_utility.h"

#include <filesystem>
#include <string>

#include "platform/console/console.h"

namespace fs = std::filesystem;

namespace {

bool Report(std::string_view what, const fs::path& path, const std::error_code& ec) {
  engine::Console::Exception(std::string(what) + " '" + path.string() + "' failed: " + ec.message());
  return false;
}

// "a/b.txt" gives "a", while a bare "b.txt" gives an empty path, which the folder helpers accept
// as nothing to do.
fs::path FolderOf(std::string_view file) { return fs::path(std::string(file)).parent_path(); }

// Removes the folder with everything in it. A path that is missing or names a file counts as
// success and is left alone.
bool RemoveFolder(const fs::path& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return true;
  fs::remove_all(folder, ec);
  return ec ? Report("Deleting the folder", folder, ec) : true;
}

// Copies the files of one level first, then descends into the folders it collected on the way.
bool CopyTree(const fs::path& source, const fs::path& dest, std::string_view filter) {
  std::error_code ec;
  fs::create_directories(dest, ec);
  if (ec) return Report("Making the folder", dest, ec);
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    // The type check has its own error code because the loop condition reads ec; a failed check
    // must not end the listing.
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      folders.push_back(path);
      continue;
    }
    // The filter applies to files only: with ".meta", "a/b.meta" is left out, but a folder named
    // "x.meta" is still copied.
    if (!filter.empty() && path.string().ends_with(filter)) continue;
    fs::copy_file(path, dest / path.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) return Report("Copying", path, ec);
  }
  if (ec) return Report("Listing", source, ec);
  for (const auto& folder : folders)
    if (!CopyTree(folder, dest / folder.filename(), filter)) return false;
  return true;
}

}  // namespace

bool PathUtility::EnsureExistDirectory(std::string_view dir) {
  const fs::path folder{std::string(dir)};
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return ec ? Report("Making the folder", folder, ec) : true;
}

bool PathUtility::EnsureExistFileDirectory(std::string_view file) {
  return EnsureExistDirectory(FolderOf(file).string());
}

bool PathUtility::EnsureNotExistDirectory(std::string_view dir) { return RemoveFolder(fs::path(std::string(dir))); }

// This deletes the whole folder around the file, neighbouring files included, not just the file.
bool PathUtility::EnsureNotExistFileDirectory(std::string_view file) { return RemoveFolder(FolderOf(file)); }

bool PathUtility::EnsureNotExistFile(std::string_view file) {
  const fs::path path{std::string(file)};
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;
  fs::remove(path, ec);
  return ec ? Report("Deleting", path, ec) : true;
}

bool PathUtility::CopyFolder(std::string_view sourceFolder, std::string_view destFolder,
                             std::string_view fileExtensionFilter) {
  return CopyTree(fs::path(std::string(sourceFolder)), fs::path(std::string(destFolder)), fileExtensionFilter);
}
