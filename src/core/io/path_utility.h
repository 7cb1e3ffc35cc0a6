// Folder helpers: make sure a folder (or a file's folder) exists or does not,
// and copy a folder tree leaving out files with a given ending.
#pragma once

#include <string_view>

class PathUtility {
 public:
  static bool EnsureExistDirectory(std::string_view dir);
  // Makes the folder part of a file path; failures are reported on the engine console.
  static bool EnsureExistFileDirectory(std::string_view file);
  static bool EnsureNotExistDirectory(std::string_view dir);
  static bool EnsureNotExistFileDirectory(std::string_view file);
  static bool EnsureNotExistFile(std::string_view file);
  // Copies `sourceFolder` into `destFolder` (replacing files), leaving out files
  // whose path ends with `fileExtensionFilter` when it is not empty. The first
  // error stops the copy (files copied so far stay) and gives false.
  static bool CopyFolder(std::string_view sourceFolder, std::string_view destFolder,
                         std::string_view fileExtensionFilter);
};
