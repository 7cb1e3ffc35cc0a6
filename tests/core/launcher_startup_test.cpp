/*
 * Boots the application from its first scene and checks what the start-up chain leaves behind: the
 * order of its log lines, the objects and singletons it makes, engine settings, and the table the
 * start-up script ran in. Variations are prepared before Boot, as command line arguments, platform
 * choice or files under the built-in directory. Tests of broken start-up scripts share one
 * parameterised body, which expects a single error and a launcher that stays alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/config/env_helper.h"
#include "core/crypto/encrypt_config.h"
#include "core/launch/hot_update_launcher.h"
#include "core/launch/launcher.h"
#include "core/lifecycle/lifecycle_manager.h"
#include "launcher_app_fixture.h"
#include "platform/app/app_platform.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "update/download/tz_downloader.h"

using engine::LogType;
using engine::SceneObject;

namespace launcher_test {
namespace {

// Index of the first entry containing `needle`, or -1.
int IndexOf(const testing_support::ConsoleCapture& console, const std::string& needle) {
  // Works on one snapshot of the log and returns the first match, so a needle must be specific
  // enough not to occur in an earlier message.
  const auto entries = console.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].message.find(needle) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

using LauncherStartupTest = LauncherAppTest;

TEST_F(LauncherStartupTest, BootsInTheOrderOfTheStartUpChain) {
  Boot({AppConfigArg(R"({"GameID":7,"GameName":"deepsea"})")});

  // Listed in the order they must appear. Matching is by substring, so the last entry can leave
  // out the measured time that follows it.
  const char* banners[] = {"----------------- GameStart.Start -----------------",
                           "------------------- HotUpdateLauncher.Start -------------------",
                           "HotUpdateLauncher Start parseCmdLine: {\"GameID\":7,\"GameName\":\"deepsea\"}",
                           "------------------- HotUpdateLauncher.RunGame -------------------",
                           "----------------- Launcher.Main -----------------",
                           "----------------------  TzDownloader  True",
                           "startGame initDelegate cost "};
  // Starting at -1 makes index 0 acceptable for the first banner. A missing banner gives -1 as
  // well, which can't be greater than the previous position and so fails under its own name.
  int previous = -1;
  for (const char* banner : banners) {
    const int at = IndexOf(console_, banner);
    EXPECT_GT(at, previous) << banner;
    previous = at;
  }
  EXPECT_EQ(console_.Count(LogType::Error), 0);

  Launcher* launcher = Launcher::Instance();
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(launcher->sceneObject()->name(), "Application");
  EXPECT_TRUE(launcher->sceneObject()->surviveSceneLoad());
  ASSERT_NE(SceneObject::Find("TzDownloader"), nullptr);
  EXPECT_NE(SceneObject::Find("TzDownloader")->GetComponent<TzDownloader>(), nullptr);
  ASSERT_NE(SceneObject::Find("Diagnostic"), nullptr);
  // Comparing with Instance checks that the component on this object is the registered manager and
  // not a second copy.
  EXPECT_EQ(SceneObject::Find("Diagnostic")->GetComponent<Kesh::Engine::Diagnostics::LifecycleManager>(),
            Kesh::Engine::Diagnostics::LifecycleManager::Instance());
  EXPECT_NE(launcher->GetComponent<engine::AnalyticsAgent>(), nullptr);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_TRUE(launcher->EnabledABMode) << "forced on outside the editor";
}

TEST_F(LauncherStartupTest, StartUpScriptRunsInItsOwnTableWithTheLaunchText) {
  Boot({AppConfigArg(R"({"GameID":7,"GameName":"deepsea"})")});
  Launcher* launcher = Launcher::Instance();
  ASSERT_NE(launcher, nullptr);
  ASSERT_NE(launcher->luaEnv(), nullptr);
  EXPECT_EQ(launcher->scriptEnv().Get<std::string>("launchedWith"), R"({"GameID":7,"GameName":"deepsea"})");
  EXPECT_EQ(launcher->scriptEnv().Get<bool>("editor"), false);
  // The table gets the same launch text that the native static holds, so scripts can read it
  // without going through the Launcher binding.
  EXPECT_EQ(launcher->scriptEnv().Get<std::string>("CommandLine"), Launcher::CommandLine);
  EXPECT_EQ(launcher->luaEnv()->GetGlobal<std::string>("launchedWith"), std::nullopt)
      << "top-level names stay in the table";
  // With a launch text the game id is the scripts' to set.
  EXPECT_EQ(EnvHelper::GameID, 0);
  EXPECT_EQ(engine::TweenEngine::tweensCapacity(), 2000);
  EXPECT_EQ(engine::TweenEngine::sequencesCapacity(), 500);
}

TEST_F(LauncherStartupTest, WithoutALaunchTextTheListsDefaultIdIsTaken) {
  // No argument means an empty launch text, and then start-up itself picks the id, 46, from the
  // game list. The launcher and EnvHelper must agree on it. With a launch text the id would have
  // stayed 0 until a script set it.
  Boot();
  EXPECT_EQ(Launcher::CommandLine, "");
  EXPECT_EQ(EnvHelper::GameID, 46);
  EXPECT_EQ(EnvHelper::GetGameName(), "fishing");
  EXPECT_EQ(Launcher::Instance()->iGameId(), 46);
}

TEST_F(LauncherStartupTest, SplashIsShownOpaqueUnderTheApplication) {
  Boot();
  SceneObject* splash = Launcher::Instance()->SplashCanvas();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->name(), "SplashCanvas");
  // The full path checks the parent as well as the name: the splash must hang below the
  // Application object.
  SceneObject* image = SceneObject::Find("Application/SplashCanvas/splash");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(LauncherStartupTest, DefaultPipelineIsInstalledWhenItIsForThePipelineInUse) {
  Boot();
  ASSERT_NE(engine::GraphicsSettings::renderPipelineAsset(), nullptr);
  // The asset has to be installed in both the graphics and the quality settings, and it must be
  // the same object in each.
  EXPECT_EQ(engine::QualitySettings::renderPipeline(), engine::GraphicsSettings::renderPipelineAsset());
}

TEST_F(LauncherStartupTest, PipelineAssetOfAnotherPipelineIsNotInstalled) {
  // Overwrites the default asset before Boot reads it, with one that names a different pipeline.
  // The launcher must then leave DefaultRender empty and set no current pipeline.
  std::ofstream(dir_ / "app/builtin/render/DefaultPipeline.asset")
      << R"({"type": "RenderPipelineAsset", "pipeline": "SomeOtherPipeline"})";
  Boot();
  EXPECT_FALSE(Launcher::Instance()->DefaultRender);
  EXPECT_EQ(engine::GraphicsSettings::currentRenderPipeline(), nullptr);
}

TEST_F(LauncherStartupTest, ASecondStartOfTheFirstSceneWhileALauncherLivesInstantiatesNothing) {
  Boot({}, 2);
  std::ofstream(dir_ / "app/builtin/InternalRes/Again.scene")
      << R"({"type": "Scene", "roots": [{"name": "GameStart", "components": [{"type": "GameStart"}]}]})";
  // Loading additively keeps the first scene and its launcher in place, so the second GameStart
  // meets a living one. Its start is logged, making two in all, but it ends in a warning instead
  // of a second set of objects.
  ASSERT_NE(engine::SceneManager::LoadScene("InternalRes/Again", engine::LoadSceneMode::Additive), nullptr);
  Frames(2);
  EXPECT_EQ(console_.Count(LogType::Log, "GameStart.Start"), 2);
  EXPECT_EQ(console_.Count(LogType::Warning, "HotUpdateLauncher.Start"), 1);
}

TEST_F(LauncherStartupTest, AnUnreadableDesktopConfigurationIsAnErrorAndStartUpGoesOn) {
  // The platform is set before Boot because the launch configuration is read during start-up.
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
  // The argument has the prefix but nothing after it. That counts as one parse error, the launch
  // text stays empty and the chain still goes on to create the launcher.
  Boot({"AppConfig:"}, 2);
  EXPECT_EQ(console_.Count(LogType::Error, "HotUpdateLauncher parseCmdLine error: "), 1);
  EXPECT_EQ(Buildin::HotUpdateLauncher::CommandLine, "");
  EXPECT_NE(Launcher::Instance(), nullptr);
}

// One broken start-up script and the text its error must contain. Either bytes or lua is filled
// in: bytes go into the asset as they are, while lua is enciphered first and so gets past
// deciphering to fail in Lua itself.
struct BadScript {
  const char* name;
  // Bytes of the start-up asset; empty with `lua` set: `lua` enciphered.
  std::string bytes;
  std::string lua;
  const char* error;
};

// GoogleTest finds this overload by argument lookup and prints the case name; without it, a
// failure would dump the raw bytes of the struct.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class LauncherBadScriptTest : public LauncherAppTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(LauncherBadScriptTest, IsReportedAndStopsTheStageWithoutACrash) {
  const BadScript& c = GetParam();
  // An empty lua member selects the raw bytes, so a case testing an empty Lua script could not be
  // expressed with this struct.
  if (c.lua.empty()) {
    WriteStartupBytes(c.bytes);
  } else {
    WriteStartupScript(c.lua);
  }
  // Ten frames give a retry time to show: the error count must still be one at the end.
  Boot({}, 10);
  EXPECT_EQ(console_.Count(LogType::Error, c.error), 1);
  // The hub starts the tween engine at errors-only while the launcher wakes;
  // the launcher's own start after the script would change the level in
  // builds with assertions.
  EXPECT_EQ(engine::TweenEngine::logLevel(), engine::TweenLogLevel::ErrorsOnly) << "the steps after it do not run";
  ASSERT_NE(Launcher::Instance(), nullptr) << "the launcher lives on";
  EXPECT_FALSE(Launcher::Instance()->IsInvoking("InitFinishedDelay"));
}

// Enciphers a valid script under a different key, so the content is sound and deciphering alone
// can fail. It is called while GoogleTest builds the parameter list, outside any fixture, so it
// must not depend on engine set-up.
std::string WrongKey() {
  const engine::Bytes bytes = EncryptConfig::Encrypt(engine::AsBytes("Launcher.Instance:InitFinished()"), "another",
                                                     /*with_header=*/false);
  return std::string(engine::AsText(bytes));
}

// The first three cases fail before Lua sees anything, the last two inside Lua, one at compile
// time and one at run time. Case names become part of the test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StartUpScripts, LauncherBadScriptTest,
    ::testing::Values(BadScript{"plain_text", "Launcher.Instance:InitFinished()", "", "cannot be deciphered"},
                      BadScript{"damaged", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9), "",
                                "cannot be deciphered"},
                      BadScript{"wrong_key", WrongKey(), "", "cannot be deciphered"},
                      BadScript{"lua_error", "", "local x = = 1", "launch"},
                      BadScript{"runtime_error", "", "error('start-up script broke')", "start-up script broke"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace launcher_test
