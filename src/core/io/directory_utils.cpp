/*
 * Reshapes paths as text and lists, copies, reads and deletes the files behind them. Filesystem
 * errors are taken as error codes and become false, an empty result or zero, mostly with a logged
 * warning. Listings go through Walk, which filters by MatchesWildcard and hands each hit to a
 * callback; the folder copy and the bulk file deletes build on those listings. CopyFileTo and
 * CopyFolderTo have EnsurePath make the target's folder before they copy.
 */
#include "core/io/directory_utils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/app/app_platform.h"
#include "platform/console/console.h"

namespace fs = std::filesystem;

namespace Nox {
namespace {

void Warn(std::string_view what, std::string_view path, std::string_view why) {
  engine::Console::Warning(std::string(what) + " '" + std::string(path) + "' failed: " + std::string(why));
}

// The search resumes behind the inserted text, so one pass doesn't collapse longer runs: "a///b"
// with "//" to "/" gives "a//b". An empty `from` would match at every position and never finish,
// hence the early return.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// `dir` joined with `rel` the way the platform's listing reports entries.
std::string Join(std::string_view dir, std::string_view rel) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
  out += rel;
  return out;
}

// Walks `dirPath` and reports entries whose name matches; false after a failure (logged).
template <class Visit>
bool Walk(std::string_view dirPath, std::string_view pattern, SearchOption option, bool folders, Visit visit) {
  std::error_code ec;
  const fs::path root{std::string(dirPath)};
  if (dirPath.empty() || !fs::is_directory(root, ec)) {
    Warn("Listing", dirPath, dirPath.empty() ? "an empty path names no folder" : "no such folder");
    return false;
  }
  auto consider = [&](const fs::directory_entry& entry) {
    // Kept apart from `ec`, which ends the loops below: an entry whose type can't be read is
    // skipped and the walk goes on.
    std::error_code type_ec;
    const bool is_dir = entry.is_directory(type_ec);
    // Both tests follow links, so a link to a file counts as a file; sockets, devices and dangling
    // links are left out.
    if (is_dir != folders || (!is_dir && !entry.is_regular_file(type_ec))) return;
    // The pattern sees the last path component only, not the folders above it.
    if (!DirectoryUtils::MatchesWildcard(entry.path().filename().string(), pattern)) return;
    visit(Join(dirPath, entry.path().lexically_relative(root).string()));
  };
  if (option == SearchOption::AllDirectories) {
    // A link to a folder is reported as a folder but not entered, so links can't make the walk go
    // in circles.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  } else {
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  }
  // Entries met before the error have already been visited, so a caller may hold a partial list.
  if (ec) {
    Warn("Listing", dirPath, ec.message());
    return false;
  }
  return true;
}

bool CopyOneFile(const fs::path& from, const fs::path& to, bool overwrite) {
  std::error_code ec;
  if (!overwrite && fs::exists(to, ec)) {
    Warn("Copying to", to.string(), "the file exists");
    return false;
  }
  // With `none`, copy_file itself still refuses a target that appears after the check above.
  fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
  if (ec) {
    Warn("Copying '" + from.string() + "' to", to.string(), ec.message());
    return false;
  }
  return true;
}

// The Windows shell is part of the platform; this headless build has none.
bool ShellFileOperation(DirectoryUtils::SHFILEOPSTRUCT& record) {
  (void)record;
  engine::Console::Error("SHFileOperation failed: shell32.dll is not available on this platform");
  return false;
}

// Every `from` turned into `to`; with `ensureEnd` exactly one `to` at the end.
std::string WithSeparator(std::string_view path, char from, char to, bool ensureEnd) {
  std::string out(path);
  std::replace(out.begin(), out.end(), from, to);
  if (ensureEnd) {
    while (!out.empty() && out.back() == to) out.pop_back();
    // An empty path, or one made of separators alone, comes out as a single separator.
    out += to;
  }
  return out;
}

}  // namespace

std::string DirectoryUtils::UniformPath(std::string_view path, bool enSureEnd) {
  return WithSeparator(path, '\\', '/', enSureEnd);
}

std::string DirectoryUtils::UniformPathR(std::string_view path, bool ensureEnd) {
  return WithSeparator(path, '/', '\\', ensureEnd);
}

// Cuts at the last slash: "a/b/c.txt" and "a/b/" both give "a/b". A name without a slash comes
// back whole, and "/x" gives an empty string; EnsurePath handles both cases.
std::string DirectoryUtils::GetFolderPath(std::string_view path) {
  std::string out = UniformPath(path, false);
  const size_t slash = out.rfind('/');
  return slash == std::string::npos ? out : out.substr(0, slash);
}

// Trailing slashes go first, so "a/b/" gives "b" rather than nothing; "/" alone gives an empty
// string.
std::string DirectoryUtils::GetFolderName(std::string_view path) {
  std::string out = UniformPath(path, false);
  while (!out.empty() && out.back() == '/') out.pop_back();
  const size_t slash = out.rfind('/');
  return slash == std::string::npos ? out : out.substr(slash + 1);
}

std::string DirectoryUtils::GetFilePathWithOutExt(std::string_view path) {
  std::string out = UniformPath(path, false);
  const size_t dot = out.rfind('.');
  // Only the last dot counts: "b.tar.gz" gives "b.tar".
  return dot == std::string::npos ? out : out.substr(0, dot);
}

std::string DirectoryUtils::GetCurProjectPath() {
  std::error_code ec;
  // The closing slash makes the prefix test in GetRelPathToAssets stop at a folder boundary:
  // "/work/game/" is no prefix of "/work/game2/a".
  return UniformPath(fs::current_path(ec).string() + "/", false);
}

std::string DirectoryUtils::GetExePath() {
  std::error_code ec;
  // On Linux this link points at the running binary; GetFolderPath then drops the binary's name.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : GetFolderPath(exe.string());
}

std::string DirectoryUtils::GetRelPathToAssets(std::string_view absPath) {
  std::string path(absPath);
  std::error_code ec;
  // Lets the project folder itself match the prefix, which ends in a slash; its relative path is
  // then empty. For a project at "/work/game/", "/work/game/Assets/x.png" gives "Assets/x.png".
  if (fs::is_directory(fs::path(path), ec)) path += '/';
  const std::string project = GetCurProjectPath();
  if (!path.starts_with(project)) return path;
  path = ReplaceAll(std::move(path), project, "");
  const size_t start = path.find_first_not_of('/');
  return start == std::string::npos ? std::string() : path.substr(start);
}

std::optional<std::string> DirectoryUtils::GetPlatformName() {
  switch (engine::AppPlatform::platform()) {
    case engine::RuntimePlatform::AndroidPlayer: return "android";
    case engine::RuntimePlatform::IosPlayer: return "ios";
    case engine::RuntimePlatform::MacPlayer: return "osx";
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::WindowsEditor: return "windows";
    // The Mac editor has no name here, unlike the Mac player.
    case engine::RuntimePlatform::MacEditor: return std::nullopt;
  }
  return std::nullopt;
}

std::string DirectoryUtils::GetFileProtocol() {
  const auto p = engine::AppPlatform::platform();
  // A Windows path starts with a drive letter, so the prefix brings the third slash; elsewhere an
  // absolute path brings its own.
  return p == engine::RuntimePlatform::WindowsPlayer || p == engine::RuntimePlatform::WindowsEditor ? "file:///"
                                                                                                      : "file://";
}

// Compares byte by byte and case-sensitively; `?` takes exactly one byte.
bool DirectoryUtils::MatchesWildcard(std::string_view name, std::string_view pattern) {
  // Greedy match with one backtrack point: linear for the patterns file listings use.
  size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first takes nothing, and each later mismatch gives it one more character. For
      // "aab" against "*ab", the first "a" matches, the second fails against "b", and the retry
      // from position 1 succeeds.
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over: "a*" matches "a", "a?" does not.
  return p == pattern.size();
}

std::vector<std::string> DirectoryUtils::GetFileListInPath(std::string_view dirPath, std::string_view pattern,
                                                          SearchOption option) {
  std::vector<std::string> files;
  Walk(dirPath, pattern, option, false, [&](std::string path) { files.push_back(UniformPath(path)); });
  return files;
}

std::vector<std::string> DirectoryUtils::GetFolderListInPath(std::string_view dirPath, std::string_view pattern,
                                                            SearchOption option, bool containSelf) {
  std::vector<std::string> folders;
  // Unlike the file list, these paths keep the separators Walk gave them.
  Walk(dirPath, pattern, option, true, [&](std::string path) { folders.push_back(std::move(path)); });
  // Comes last, and is added even if the walk failed or the name doesn't fit the pattern.
  if (containSelf) folders.emplace_back(dirPath);
  return folders;
}

std::vector<std::string> DirectoryUtils::GetFolderAndFile(std::string_view dirPath, std::string_view pattern,
                                                         SearchOption option, bool containSelf) {
  // Folders come before files. The tree is walked twice, so a missing folder is logged twice.
  std::vector<std::string> all = GetFolderListInPath(dirPath, pattern, option, containSelf);
  for (auto& file : GetFileListInPath(dirPath, pattern, option)) all.push_back(std::move(file));
  return all;
}

std::vector<std::string> DirectoryUtils::GetAllFilesInAssets(std::string_view pattern) {
  return GetFileListInPath("", pattern, SearchOption::AllDirectories);
}

int64_t DirectoryUtils::GetFileSize(std::string_view file) {
  std::error_code ec;
  const auto size = fs::file_size(fs::path(std::string(file)), ec);
  // Zero means either an empty file or a failure, and nothing is logged.
  return ec ? 0 : static_cast<int64_t>(size);
}

// An empty file gives an empty string; nullopt is kept for failure.
std::optional<std::string> DirectoryUtils::ReadAllBytes(std::string_view resPath) {
  std::ifstream in{std::string(resPath), std::ios::binary};
  if (!in) {
    Warn("Reading", resPath, "cannot open the file");
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Warn("Reading", resPath, "read error");
    return std::nullopt;
  }
  return bytes;
}

bool DirectoryUtils::FileExistsWithDifferentCase(std::string_view filePath) {
  std::error_code ec;
  const fs::path file{std::string(filePath)};
  if (!fs::is_regular_file(file, ec)) return false;
  const std::string name = file.filename().string();
  const std::string folder = file.parent_path().string();
  std::string first;
  // A bare file name has no parent path, so the current folder is listed.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (MatchesWildcard(it->path().filename().string(), name)) {
      first = Join(folder, it->path().filename().string());
      break;
    }
  }
  if (first.empty()) return false;
  // True when the listed spelling equals the one asked for. Doubled slashes are reduced first
  // because the rebuilt path has lost them: "a//b.txt" is listed as "a/b.txt".
  return UniformPath(first) == ReplaceAll(UniformPath(filePath), "//", "/");
}

bool DirectoryUtils::IsOccupied(std::string_view filePath) {
  const int fd = open(std::string(filePath).c_str(), O_RDONLY | O_CLOEXEC);
  // A file that can't be opened, a missing one included, counts as occupied.
  if (fd < 0) return true;
  // No share modes here: a file someone holds a lock on counts as occupied.
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  // Closing also drops the lock this probe may have taken.
  close(fd);
  return locked;
}

bool DirectoryUtils::EnsurePath(std::string_view path) {
  const std::string uniform = UniformPath(path);
  // A bare file name has no folder to make (its "folder part" would be the file itself).
  if (uniform.find('/') == std::string::npos) return true;
  // The part after the last slash is taken as a file name: "out/a/b.txt" makes "out/a", and so
  // does "out/a/".
  const fs::path folder{GetFolderPath(uniform)};
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec) {
    Warn("Making the folder", folder.string(), ec.message());
    return false;
  }
  return true;
}

bool DirectoryUtils::CopyFileTo(std::string_view srcFile, std::string_view desFile, bool overwrite) {
  return EnsurePath(desFile) && CopyOneFile(std::string(srcFile), std::string(desFile), overwrite);
}

bool DirectoryUtils::CopyFileToFolder(std::string_view srcFile, std::string_view desFolder) {
  std::error_code ec;
  fs::create_directories(fs::path(std::string(desFolder)), ec);
  if (ec) {
    Warn("Making the folder", desFolder, ec.message());
    return false;
  }
  // The forced end slash joins folder and name: "in/a.txt" into "out" becomes "out/a.txt". An
  // existing target is refused.
  const std::string target = UniformPath(desFolder, true) + fs::path(std::string(srcFile)).filename().string();
  return CopyOneFile(std::string(srcFile), target, false);
}

bool DirectoryUtils::CopyFolderTo(std::string_view srcFolder, std::string_view desFolder, bool onlyChildren) {
  const fs::path source{std::string(srcFolder)};
  // Copying "src/ui" to "out" fills "out/ui", or "out" itself with `onlyChildren`. Only files are
  // walked, so empty folders aren't recreated.
  const std::string target = onlyChildren ? std::string(desFolder) : Join(desFolder, GetFolderName(srcFolder));
  bool ok = true;
  const bool listed = Walk(srcFolder, "*", SearchOption::AllDirectories, false, [&](std::string file) {
    const fs::path rel = fs::path(file).lexically_relative(source);
    const std::string to = UniformPath(target + "/" + rel.generic_string());
    // `ok` stands last so that later files are still copied after one has failed.
    ok = EnsurePath(to) && CopyOneFile(file, to, true) && ok;
  });
  return listed && ok;
}

bool DirectoryUtils::DeleteFolder(std::string_view dPath) {
  std::error_code ec;
  const fs::path folder{std::string(dPath)};
  // A path that is missing or names a plain file counts as success and is left alone.
  if (!fs::is_directory(folder, ec)) return true;
  fs::remove_all(folder, ec);
  if (ec) {
    Warn("Deleting the folder", dPath, ec.message());
    return false;
  }
  return true;
}

bool DirectoryUtils::DeleteFilesInFolder(std::string_view dPath, std::string_view pattern, SearchOption option) {
  bool ok = true;
  // The list is complete before the first removal, so no folder changes while it is being walked.
  // A folder that can't be listed gives an empty list and true.
  for (const auto& file : GetFileListInPath(dPath, pattern, option)) {
    std::error_code ec;
    // A file already gone sets no error, so it doesn't count as a failure.
    fs::remove(fs::path(file), ec);
    if (ec) {
      Warn("Deleting", file, ec.message());
      ok = false;
    }
  }
  return ok;
}

bool DirectoryUtils::DeleteFilesInFolder_Trash(std::string_view dPath) {
  for (const auto& file : GetFileListInPath(dPath, "*", SearchOption::TopDirectoryOnly)) {
    SHFILEOPSTRUCT record;
    record.wFunc = FO_DELETE;
    // The shell reads a list closed by two nulls; the string's own terminator is the second.
    record.pFrom = file + '\0';
    record.fFlags = FOF_ALLOWUNDO + FOF_NOCONFIRMATION;
    // Stops at the first failure, where DeleteFilesInFolder carries on.
    if (!ShellFileOperation(record)) return false;
  }
  return true;
}

}  // namespace Nox
