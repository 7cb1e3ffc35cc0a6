/*
 * Prepares blank engine state and a temporary package around each test, and writes the package's
 * files on request.
 */
#include "support/app_package.h"

#include <fstream>

#include "platform/app/app_paths.h"
#include "platform/assets/resources.h"
#include "platform/assets/texture2d.h"
#include "platform/scene/scene_manager.h"

namespace testing_support {

void AppPackageTest::SetUp() {
  EngineTest::SetUp();
  engine::SceneManager::Reset();
  std::filesystem::create_directories(dir_ / "app/builtin");
  ASSERT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data"));
}

void AppPackageTest::TearDown() {
  // The world and the scenes go first, so that the assets they used can count as unused when the
  // cache is emptied.
  EngineTest::TearDown();
  engine::SceneManager::Reset();
  engine::Resources::UnloadUnusedAssets();
  engine::AppPaths::Reset();
}

void AppPackageTest::Write(const std::string& rel, const std::string& body) const {
  const std::filesystem::path p = dir_ / "app/builtin" / rel;
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary, so the file is flushed and closed when the statement ends; binary
  // mode keeps PNG bytes unchanged.
  std::ofstream(p, std::ios::binary) << body;
}

void AppPackageTest::WritePng(const std::string& rel) const {
  const std::vector<uint8_t> png = engine::Texture2D(1, 1).EncodeToPNG();
  Write(rel, std::string(png.begin(), png.end()));
}

}  // namespace testing_support
