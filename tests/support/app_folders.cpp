/*
 * Lays out the package folder, points the process-wide AppPaths at it and resets them on
 * destruction, so keep one instance alive at a time.
 */
#include "support/app_folders.h"

#include <gtest/gtest.h>

#include "platform/app/app_paths.h"

namespace testing_support {

AppFolders::AppFolders() {
  std::filesystem::create_directories(dir_ / "app" / "builtin");
  std::string error;
  EXPECT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data", &error)) << error;
}

AppFolders::~AppFolders() { engine::AppPaths::Reset(); }

std::string AppFolders::persistent() const { return engine::AppPaths::persistentFolder(); }
std::string AppFolders::cache() const { return engine::AppPaths::temporaryCachePath(); }

}  // namespace testing_support
