// The test app package of the start-up chain, assembled into a throw-away
// folder: the package's files as they ship in tests/fixtures/startup-app, and
// the start-up script enciphered with the library's own writer (or a script
// or bytes a test chooses). The launch arguments and every start-up static
// start blank; Boot loads the first scene and runs frames.
#pragma once

#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace launcher_test {

class LauncherAppTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The fixture's own start-up script.
  static std::string FixtureScript();
  // Enciphers `lua` as the start-up script of the package.
  void WriteStartupScript(const std::string& lua) const;
  // Writes raw bytes as the start-up script (damaged or wrongly keyed forms).
  void WriteStartupBytes(const std::string& bytes) const;

  // "AppConfig:" + Base64 of `json`.
  static std::string AppConfigArg(const std::string& json);

  // Loads the first scene with these launch arguments and runs `frames` frames.
  void Boot(std::vector<std::string> args = {}, int frames = 3);
  void Frames(int n, float dt = 1.0f / 30.0f);

  testing_support::TempDir dir_;
  testing_support::ConsoleCapture console_;
};

}  // namespace launcher_test
