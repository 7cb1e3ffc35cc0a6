/*
 * Prepares each start-up test by clearing process-wide state, copying the app package into a
 * temporary folder and pointing the app paths at that copy. A test may then replace the start-up
 * script, after which Boot sets the launch arguments, loads the first scene and ticks the engine
 * by hand. Teardown clears the same state again, so that nothing reaches the next test.
 */
#include "launcher_app_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/crypto/encrypt_config.h"
#include "core/launch/hot_update_launcher.h"
#include "core/launch/hot_update_launcher_params.h"
#include "core/launch/launcher.h"
#include "nox/build_settings.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/assets/resources.h"
#include "platform/codec/base64.h"
#include "platform/engine/engine.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/log_viewer.h"
#include "platform/tween/tween_engine.h"
#include "update/driver/bundle_resource_download_man.h"

namespace launcher_test {
namespace {

const std::filesystem::path kPackage = std::filesystem::path(NOX_SOURCE_DIR) / "tests/fixtures/startup-app";

// Called from both SetUp and TearDown, since these values outlive a test. A new start-up static
// that a test can change belongs here too.
void ResetStartupStatics() {
  Launcher::CommandLine.clear();
  Buildin::HotUpdateLauncher::CommandLine.clear();
  using P = Buildin::HotUpdateLauncherParams;
  P::ApplicationBase = nullptr;
  P::EnabledABMode = false;
  P::EnableUpdate = false;
  P::StartupScript = nullptr;
  P::DefaultRender = nullptr;
  P::defaultGameInfo = nullptr;
  P::SplashCanvasBase = nullptr;
  EnvHelper::GameID = 0;
  GameConfigInfo::Destroy();
  BundleResourceDownloadMan::Destroy();
  engine::TweenEngine::Clear();
  engine::LogViewer::set_tempDisable(false);
  engine::QualitySettings::set_renderPipeline(nullptr);
  engine::GraphicsSettings::set_renderPipelineAsset(nullptr);
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
  engine::AppPlatform::SetCommandLineArgs({});
}

// A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void LauncherAppTest::SetUp() {
  EngineTest::SetUp();
  engine::SceneManager::Reset();
  ResetStartupStatics();
  // Tests overwrite the script in this copy, so the package in the source tree stays as it is.
  std::filesystem::copy(kPackage, dir_ / "app", std::filesystem::copy_options::recursive);
  WriteStartupScript(FixtureScript());
  // A fatal failure in SetUp makes the framework skip the test body.
  ASSERT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data"));
}

void LauncherAppTest::TearDown() {
  EngineTest::TearDown();
  engine::SceneManager::Reset();
  // Comes after the scenes are reset, so that assets held by them alone can count as unused.
  engine::Resources::UnloadUnusedAssets();
  engine::AppPaths::Reset();
  ResetStartupStatics();
}

std::string LauncherAppTest::FixtureScript() { return ReadFile(kPackage / "source/launch.lua"); }

void LauncherAppTest::WriteStartupScript(const std::string& lua) const {
  const engine::Bytes bytes =
      EncryptConfig::Encrypt(engine::AsBytes(lua), nox::settings::kWordStartupScript, /*with_header=*/false);
  WriteStartupBytes(std::string(engine::AsText(bytes)));
}

void LauncherAppTest::WriteStartupBytes(const std::string& bytes) const {
  // Replaces the script that SetUp wrote. The temporary stream closes at the end of the statement,
  // so the bytes are on disk before Boot runs.
  std::ofstream(dir_ / "app/builtin/launch.bytes", std::ios::binary) << bytes;
}

std::string LauncherAppTest::AppConfigArg(const std::string& json) {
  return "AppConfig:" + engine::Base64::Encode(engine::AsBytes(json));
}

void LauncherAppTest::Boot(std::vector<std::string> args, int frames) {
  // The first argument is the program name, as in argv, so the test's own arguments start at index
  // 1.
  args.insert(args.begin(), "nox-client");
  engine::AppPlatform::SetCommandLineArgs(std::move(args));
  // A failure here leaves only Boot, without running frames; the calling test carries on.
  ASSERT_NE(engine::SceneManager::LoadScene("InternalRes/Launcher"), nullptr);
  Frames(frames);
}

void LauncherAppTest::Frames(int n, float dt) {
  // Time advances by dt per tick and not by the clock, which keeps runs repeatable.
  for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
}

}  // namespace launcher_test
