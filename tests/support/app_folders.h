// An app package and a data folder under a temporary folder, configured as
// the app's folders while this lives (forgotten again afterwards).
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class AppFolders {
 public:
  AppFolders();
  ~AppFolders();
  const std::filesystem::path& root() const { return dir_.path(); }
  std::string persistent() const;
  std::string cache() const;

 private:
  TempDir dir_;
};

}  // namespace testing_support
