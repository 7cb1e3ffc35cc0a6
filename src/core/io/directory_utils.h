// Path text and file-system helpers shared by the framework, the resource code
// and the scripts. "/" is the separator written everywhere; a backslash is
// accepted on input and turned into "/" by UniformPath.
//
// Operations that fail (missing folder, no access, an existing target that may
// not be replaced) log a warning on the engine console naming the path and the
// reason, and answer false or an empty list; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nox {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

class DirectoryUtils {
 public:
  // The Windows shell's file-operation record, as the trash delete fills it.
  static constexpr int FO_DELETE = 3;
  static constexpr int FOF_ALLOWUNDO = 64;
  static constexpr int FOF_NOCONFIRMATION = 16;
  struct SHFILEOPSTRUCT {
    intptr_t hwnd = 0;
    int32_t wFunc = 0;
    std::string pFrom;  // paths, each ended by a NUL; the list ended by a second NUL
    std::string pTo;
    int16_t fFlags = 0;
    bool fAnyOperationsAborted = false;
    intptr_t hNameMappings = 0;
    std::string lPszProgressTitle;
  };

  // Path text.
  static std::string UniformPath(std::string_view path, bool enSureEnd = false);
  static std::string UniformPathR(std::string_view path, bool ensureEnd = false);
  static std::string GetFolderPath(std::string_view path);
  static std::string GetFolderName(std::string_view path);
  static std::string GetFilePathWithOutExt(std::string_view path);
  static std::string GetCurProjectPath();
  static std::string GetExePath();
  static std::string GetRelPathToAssets(std::string_view absPath);
  static std::string GetEditorAssetsPath() { return {}; }
  static std::string GetFilePathFromFileName(std::string_view, std::string_view) { return {}; }
  static std::string GetPathFromFileName(std::string_view, std::string_view) { return {}; }
  // "android", "ios", "osx", "windows", or nothing for a platform without a name.
  static std::optional<std::string> GetPlatformName();
  static std::string GetFileProtocol();

  // Listings.
  static std::vector<std::string> GetFileListInPath(std::string_view dirPath, std::string_view pattern,
                                                    SearchOption option);
  static std::vector<std::string> GetFolderListInPath(std::string_view dirPath, std::string_view pattern,
                                                      SearchOption option, bool containSelf);
  static std::vector<std::string> GetFolderAndFile(std::string_view dirPath, std::string_view pattern,
                                                   SearchOption option, bool containSelf);
  static std::vector<std::string> GetAllFilesInAssets(std::string_view pattern);

  // Files and folders.
  static int64_t GetFileSize(std::string_view file);
  static std::optional<std::string> ReadAllBytes(std::string_view resPath);
  static bool FileExistsWithDifferentCase(std::string_view filePath);
  static bool IsOccupied(std::string_view filePath);
  static bool EnsurePath(std::string_view path);
  static bool CopyFileTo(std::string_view srcFile, std::string_view desFile, bool overwrite);
  static bool CopyFileToFolder(std::string_view srcFile, std::string_view desFolder);
  static bool CopyFolderTo(std::string_view srcFolder, std::string_view desFolder, bool onlyChildren);
  static bool DeleteFolder(std::string_view dPath);
  static bool DeleteFilesInFolder(std::string_view dPath, std::string_view pattern, SearchOption option);
  static void EngineDeleteFilesInFolder(std::string_view dPath, std::string_view pattern, SearchOption option) {
    (void)dPath, (void)pattern, (void)option;
  }
  // Sends the files directly in `dPath` to the recycle bin through the Windows
  // shell; off Windows the shell is missing and the call fails (false).
  static bool DeleteFilesInFolder_Trash(std::string_view dPath);

  // "*" any run of characters, "?" one character; the whole name must match.
  static bool MatchesWildcard(std::string_view name, std::string_view pattern);
};

}  // namespace Nox
