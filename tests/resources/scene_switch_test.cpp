/*
 * Runs scene switches through ResourceLoader, either straight with LoadSceneAsyncWithoutLoading or
 * by way of an empty scene whose Lua module starts the real load. The tests pump frames with Tick
 * or RunUntilLoaded, then compare progress reports, open bundle counts, root names and the loading
 * flag. Progress lands in two separate places: the member `reports_` through Recorder for the
 * straight form, and the Lua table `reports` when the loading module runs. The flag clears one
 * frame before the completion callback runs, so tests that check the callback tick once more after
 * the load.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/background_loading.h"
#include "platform/lua/lua_env.h"
#include "resources/lua/resource_bindings.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

// Both forms; the normal one as the game drives it: the loading-screen module
// runs in the game environment of the empty scene and starts the real load,
// recording its progress in `reports`.
class SceneSwitch : public SceneFixture {
 protected:
  // The loading module is put into package.preload, so require finds it by name without a script
  // file. Its body just defines the global main; the real load starts when main is called.
  void SetUp() override {
    SceneFixture::SetUp();
    BindResourceClasses();
    env_ = std::make_unique<engine::lua::LuaEnv>();
    ResourceLoader::SetGameLuaEnvProvider([this] { return env_.get(); });
    ASSERT_TRUE(env_->DoString(R"(
      reports = {}
      package.preload["game.loading"] = function()
        function main()
          ResourceLoader.LoadSceneAsyncFromLoading(function(p) reports[#reports + 1] = p end)
        end
      end)"));
    ResourceLoader::LoadingSceneScript("game.loading");
  }
  // The provider hands out a raw pointer taken from `env_`, so it is cleared before `env_` is
  // destroyed. The script name is static state of ResourceLoader and would otherwise carry over
  // into the next test.
  void TearDown() override {
    ResourceLoader::SetGameLuaEnvProvider(nullptr);
    ResourceLoader::LoadingSceneScript("");
    env_.reset();
    SceneFixture::TearDown();
  }

  // A table that cannot be read as floats comes back as an empty list, so the tests see it as
  // missing reports.
  std::vector<float> LuaReports() const {
    return env_->GetGlobal<std::vector<float>>("reports").value_or(std::vector<float>{});
  }
  // The callback keeps `this`, so it may be called only while the fixture is alive.
  ResourceLoader::ProgressCallback Recorder() {
    return [this](float p) { reports_.push_back(p); };
  }

  std::unique_ptr<engine::lua::LuaEnv> env_;
  std::vector<float> reports_;
};

// The size is asserted first because the loop indexes both lists with the same i. A failed ASSERT
// returns from this helper alone; the calling test goes on.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "report " << i;
}

TEST_F(SceneSwitch, WithoutPreloadsProgressIsHalfBundleHalfScene) {
  MakeGame(false);
  bool called = false;
  ResourceLoader::LoadSceneAsyncWithoutLoading("Scenes/Main.scene", [&] { called = true; }, Recorder());
  EXPECT_TRUE(ResourceLoader::LoadingSceneState());
  RunUntilLoaded();
  // 0 at the start, the bundle's progress halved (0, then 1 once open), the
  // scene load's (0, 0.9) on the second half, then 1.
  ExpectNear(reports_, {0.0f, 0.0f, 0.5f, 0.5f, 0.95f, 1.0f});
  EXPECT_FALSE(called);  // the waiting routine sees the flag clear one frame later
  Tick();
  EXPECT_TRUE(called);
  EXPECT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"scenes/main.bundle", 1}}));
}

// With two preloads each slice is 0.8 / 2 = 0.4, which gives the steps 0.4 and 0.8. The remaining
// 0.2 is split evenly between the scene's bundle and the scene: an open bundle gives 0.9, and a
// scene progress of 0.9 gives 0.9 + 0.9 * 0.1 = 0.99.
TEST_F(SceneSwitch, TwoPreloadsAtProgressZeroShareTheFirstEightTenths) {
  MakeGame(false);  // the preload bundles cannot be opened: their progress stays 0
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", std::vector<std::string>{"ui/a.png", "ui/b.png"}, nullptr);
  // Two frames bring in the empty scene and the third runs its loading module, so the real load is
  // under way before RunUntilLoaded takes over.
  Tick(3);
  RunUntilLoaded();
  ExpectNear(Distinct(LuaReports()), {0.0f, 0.4f, 0.8f, 0.9f, 0.99f, 1.0f});
  // Bundles that never opened are still on the list the next switch releases.
  EXPECT_EQ(ResourceLoader::preload_Loaded(), (std::vector<std::string>{"ui/a.bundle", "ui/b.bundle"}));
  // The request list is used up by the switch; what was preloaded is now tracked in preload_Loaded
  // instead.
  EXPECT_EQ(ResourceLoader::willPreload(), std::nullopt);
}

// A preload slice climbs by at most a hundredth of its share per frame while
// its bundle loads; a bundle that is in holds nothing back (no climb to its 1),
// and the reported progress never goes back.
TEST_F(SceneSwitch, FinishedPreloadsDoNotHoldTheSwitchBackAndProgressOnlyRises) {
  MakeGame(true);
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", std::vector<std::string>{"ui/a.png", "ui/b.png"}, nullptr);
  Tick(3);
  const int frames = RunUntilLoaded();
  EXPECT_LT(frames, 20) << "two preloads that open at once cost a few frames, not a hundred each";
  const std::vector<float> reports = LuaReports();
  ASSERT_FALSE(reports.empty());
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]) << "report " << i;
  // Within the first slice (up to the second slice's start, 0.4) it climbs by a hundredth of 0.4 at most.
  for (std::size_t i = 1; i < reports.size() && reports[i] < 0.4f - 1e-4f; ++i)
    EXPECT_LE(reports[i] - reports[i - 1], 0.01f * 0.4f + 1e-4f) << "report " << i;
  // The loop above stops at the first report within 0.0001 of 0.4, so a jump to that value is not
  // held to the step limit of 0.004. This check then demands that 0.4 itself was reported.
  EXPECT_NE(std::find_if(reports.begin(), reports.end(), [](float p) { return std::abs(p - 0.4f) < 1e-4f; }),
            reports.end());
  EXPECT_NEAR(reports.back(), 1.0f, 1e-6f);
  EXPECT_EQ(OpenBundles(),
            (std::map<std::string, int>{{"scenes/main.bundle", 1}, {"ui/a.bundle", 1}, {"ui/b.bundle", 1}}));
}

// A switch takes back one reference per preloaded bundle, not whatever count the bundle has
// reached. The second holder raises ui/a.bundle to 2, so one release leaves it at 1 and a double
// release would close it.
TEST_F(SceneSwitch, TheNextSwitchReleasesEachPreloadedBundleOnce) {
  MakeGame(true);
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", std::vector<std::string>{"ui/a.png", "ui/b.png"}, nullptr);
  Tick(3);
  RunUntilLoaded();
  Loader::Instance()->LoadAssetBundle("ui/a.bundle");  // someone else holds ui/a.bundle too
  ASSERT_EQ(OpenBundles(),
            (std::map<std::string, int>{{"scenes/main.bundle", 1}, {"ui/a.bundle", 2}, {"ui/b.bundle", 1}}));

  ResourceLoader::LoadSceneAsync("Scenes/Other.scene", nullptr);
  // No frame has run since the call: the release happens inside LoadSceneAsync itself.
  // scenes/main.bundle was not a preload and keeps its reference.
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"scenes/main.bundle", 1}, {"ui/a.bundle", 1}}));
  EXPECT_EQ(ResourceLoader::preload_Loaded(), std::nullopt);
  EXPECT_EQ(ResourceLoader::willLoading(), "Scenes/Other.scene");
  EXPECT_EQ(ResourceLoader::willLoadingSceneName(), "Scenes/Other.scene");
}

TEST_F(SceneSwitch, AfterASwitchTheIntermediateCanvasesAreRenamed) {
  MakeGame(false);
  // Puts a scene in place for the switch to come from, with a canvas of its own that could be
  // confused with the one in Main.
  engine::SceneManager::LoadScene("InternalRes/Launcher");
  ResourceLoader::LoadSceneAsyncWithoutLoading("Scenes/Main.scene", nullptr, nullptr);
  RunUntilLoaded();
  EXPECT_EQ(RootNames("Launcher"), (std::vector<std::string>{"Canvas_Launcher", "LauncherCamera"}));
  EXPECT_EQ(RootNames("Main"), (std::vector<std::string>{"Canvas", "World"}));
  // Both scenes are still loaded here. Because the launcher's canvas carries its scene name as a
  // suffix, a lookup of plain "Canvas" lands on the one in Main.
  engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->scene(), engine::SceneManager::GetSceneByName("Main"));

  ResourceLoader::UnloadLoadingScene();
  // The unload gets one frame to take effect before the scene list is read.
  Tick();
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Launcher"), nullptr);
  EXPECT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
}

// A switch that cannot start must still end like a finished one, or callers would wait on the flag
// for good. The first frame clears the flag, the second runs the callback, and the starting 0
// remains the single progress report.
TEST_F(SceneSwitch, FailuresClearTheFlagAndCallBack) {
  struct Case {
    const char* what;
    const char* scene;
    bool bundleMode;
    const char* warning;
  };
  // The case outside bundle mode has to stay last: it changes the platform and the mode inside the
  // loop, and nothing there sets them back for a following case. A null warning skips the log
  // check.
  const Case cases[] = {
      {"not in the catalogue", "Scenes/None.scene", true, "can't find scene:Scenes/None.scene..."},
      {"not in bundle mode", "Scenes/Main.scene", false, nullptr},
  };
  MakeGame(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bundleMode) {
      engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
      ResourceLoaderConfig::EnabledABMode(false);
    }
    reports_.clear();
    ConsoleCapture capture;
    int called = 0;
    ResourceLoader::LoadSceneAsyncWithoutLoading(c.scene, [&] { ++called; }, Recorder());
    Tick();
    EXPECT_FALSE(ResourceLoader::LoadingSceneState());
    Tick();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(reports_, std::vector<float>{0.0f});
    if (c.warning) {
      EXPECT_EQ(capture.Count(LogType::Warning, c.warning), 1);
    }
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Main"), nullptr);
  }
}

// An unknown preload path costs one warning and gets no place on the release list, while the other
// preload and the scene itself carry on.
TEST_F(SceneSwitch, APreloadPathTheCatalogueLacksIsSkipped) {
  MakeGame(true);
  ConsoleCapture capture;
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", std::vector<std::string>{"ui/none.png", "ui/b.png"}, nullptr);
  Tick(3);
  RunUntilLoaded();
  EXPECT_EQ(capture.Count(LogType::Warning, "[load secene] can't find ab from assets:ui/none.png"), 1);
  EXPECT_EQ(ResourceLoader::preload_Loaded(), std::vector<std::string>{"ui/b.bundle"});
  EXPECT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
}

TEST_F(SceneSwitch, ASceneTheBundleLacksEndsTheSwitchInsteadOfWaitingForever) {
  // The catalogue sends Main to a bundle that holds just Other.scene. Lookup and opening therefore
  // succeed, and the failure comes at the last stage, the scene load itself.
  MakeBundle("scenes/main.bundle", {{"Other.scene", R"({"type": "Scene", "roots": []})"}});
  WriteCatalogue(*Map({{"Scenes/Main.scene", "Main", "scenes/main.bundle"}}), *Depends({}));
  ResourceLoader::Init();
  ConsoleCapture capture;
  bool called = false;
  ResourceLoader::LoadSceneAsyncWithoutLoading("Scenes/Main.scene", [&] { called = true; }, nullptr);
  RunUntilLoaded(20);
  EXPECT_FALSE(ResourceLoader::LoadingSceneState());
  Tick();
  EXPECT_TRUE(called);
  EXPECT_EQ(capture.Count(LogType::Error, "cannot be loaded from bundle 'scenes/main.bundle'"), 1);
}

TEST_F(SceneSwitch, WithoutAMainBehaviourNothingStarts) {
  MakeGame(false);
  // Cleared after MakeGame, so that the scene and its catalogue are in place and the missing
  // behaviour is what stops the switch. The error and the clear flag are checked without a Tick,
  // since the refusal comes during the call.
  EnvHelper::MainBehaviour = nullptr;
  ConsoleCapture capture;
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "there is no main behaviour"), 1);
  EXPECT_FALSE(ResourceLoader::LoadingSceneState());
}

TEST_F(SceneSwitch, LoadAssetEventNamesTheScene) {
  MakeGame(false);
  std::vector<std::string> seen;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { seen.push_back(s); });
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
  // The straight form names the path of the loaded scene of that name: none is loaded yet.
  ResourceLoader::LoadSceneAsyncWithoutLoading("Main", nullptr, nullptr);
  // The listener writes to the local `seen`, so it has to be removed before the test returns. Both
  // events were raised during the calls, without any frame being run.
  ResourceLoader::RemoveLoadAssetEvent(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"Scenes/Main.scene", ""}));
}

TEST_F(SceneSwitch, TheEmptySceneRunsTheLoadingModuleWhichLoadsTheScene) {
  MakeGame(true);
  Loader::Instance()->LoadAssetBundle("ui/a.bundle");  // the old scene's bundles go at the empty scene
  // Set to false beforehand, so that a callback that never runs reads as false and not as a
  // missing global.
  env_->SetGlobal("done", false);
  ASSERT_TRUE(env_->DoString(R"(ResourceLoader.LoadSceneAsync("Scenes/Main.scene", function() done = true end))"));
  EXPECT_EQ(engine::BackgroundLoading::priority(), engine::ThreadPriority::High);
  Tick(2);  // the empty scene is in at the end of the second frame
  ASSERT_NE(engine::SceneManager::GetSceneByName("Empty"), nullptr);
  // The third frame runs the loading module. By its end the background priority has dropped from
  // High to BelowNormal and the bundle opened above has been released.
  Tick();
  EXPECT_TRUE(ResourceLoader::LoadingSceneState());
  EXPECT_EQ(engine::BackgroundLoading::priority(), engine::ThreadPriority::BelowNormal);
  EXPECT_EQ(OpenBundles().count("ui/a.bundle"), 0u);
  RunUntilLoaded();
  Tick();
  EXPECT_EQ(env_->GetGlobal<bool>("done"), true);
  // Without preloads the loading module reports the same halves as the straight form: 0.5 once the
  // bundle is open, 0.95 for a scene progress of 0.9.
  ExpectNear(Distinct(LuaReports()), {0.0f, 0.5f, 0.95f, 1.0f});
  EXPECT_EQ(RootNames("Empty"), (std::vector<std::string>{"EmptyCanvas", "Canvas_Empty"}));
  EXPECT_EQ(engine::SceneObject::Find("Canvas")->scene(), engine::SceneManager::GetSceneByName("Main"));
  EXPECT_TRUE(hub_->transform() != nullptr);  // the main behaviour's object outlived the single load
}

// The module is what starts the real load, so when it cannot be found the flag stays set. One
// error over ten frames shows that the module is not tried again. LoadSceneAsync has stored the
// target scene, which is why the later LoadSceneAsyncFromLoading call needs no path.
TEST_F(SceneSwitch, ALoadingModuleThatFailsLeavesTheSwitchWaiting) {
  MakeGame(false);
  ResourceLoader::LoadingSceneScript("game.missing");
  ConsoleCapture capture;
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
  Tick(10);
  EXPECT_TRUE(ResourceLoader::LoadingSceneState());
  EXPECT_EQ(capture.Count(LogType::Error, "game.missing"), 1);
  // Whoever starts the loading routine later still ends the wait.
  ResourceLoader::LoadSceneAsyncFromLoading(nullptr);
  RunUntilLoaded();
  EXPECT_FALSE(ResourceLoader::LoadingSceneState());
}

TEST_F(SceneSwitch, AModuleNameIsNeverReadAsCode) {
  MakeGame(false);
  env_->SetGlobal("hacked", false);
  // Pasted into quoted Lua source, this name would close the string at its quote, run the
  // assignment on the next line and comment out the rest. Handled as a plain name it merely fails
  // to be found, and `hacked` stays false.
  ResourceLoader::LoadingSceneScript("x'\nhacked = true\n--");
  ConsoleCapture capture;
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
  Tick(3);
  EXPECT_EQ(env_->GetGlobal<bool>("hacked"), false);
  // The quote after x belongs to the name itself, so this matches just the beginning of the
  // reported name.
  EXPECT_GE(capture.Count(LogType::Error, "module 'x'"), 1);
}

}  // namespace
