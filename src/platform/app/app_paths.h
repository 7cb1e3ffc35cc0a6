// The app's folders: the read-only app package (built-in resources and the
// shipped resource copy) and the writable data folder with the persistent-data
// and temporary-cache folders below it. Everything that reads or writes app
// files asks here instead of composing folders itself.
//
// Layout:
//   <app>/                 dataPath
//   <app>/builtin/         builtinPath: built-in resources and scenes
//   <app>/shipped/         shippedFolder: the shipped resource copy
//   <data>/persistent/     persistentFolder
//   <data>/cache/          temporaryCachePath
// Paths are absolute, use '/' and carry no trailing '/'. Before Configure they
// are empty.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class AppPaths {
 public:
  // Checks the app package (a folder holding "builtin/") and makes the data
  // folders. On failure logs and returns false with the reason in `error`,
  // leaving the previous folders in place.
  static bool Configure(const std::filesystem::path& app_package, const std::filesystem::path& data,
                        std::string* error = nullptr);
  // Forgets the folders (tests).
  static void Reset();

  static const std::string& dataPath();
  static const std::string& builtinPath();
  static const std::string& shippedFolder();
  static const std::string& persistentFolder();
  static const std::string& temporaryCachePath();
};

}  // namespace engine
