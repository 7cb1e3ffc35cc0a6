// A throw-away app package and data folder for tests of assets, scenes and
// prefs: files are written below "builtin/" with the library's own writers,
// and AppPaths points at them for the test's life. The world, the scenes and
// the resource cache start and end blank.
#pragma once

#include <string>

#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

class AppPackageTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `body` to builtin/`rel`, making its folders.
  void Write(const std::string& rel, const std::string& body) const;
  // Writes a 1x1 PNG texture to builtin/`rel`.
  void WritePng(const std::string& rel) const;

  TempDir dir_;
};

}  // namespace testing_support
