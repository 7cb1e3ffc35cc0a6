/*
 * Boots the launcher with chosen start-up scripts and steps frames to follow what comes after
 * start-up: the update stage, restart, game switch, splash fade and teardown. Stages are handed on
 * through delayed invokes, so a test asks IsInvoking for a pending step and then runs enough frame
 * time to pass its delay. Scripts and tests meet in static state: Launcher::Instance,
 * Launcher::CommandLine and EnvHelper. Scripts and asset files that vary the boot are written
 * before Boot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "core/config/env_helper.h"
#include "core/launch/launcher.h"
#include "core/timer/timer.h"
#include "launcher_app_fixture.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/sdk/log_viewer.h"
#include "platform/sdk/ui_automation_agent.h"
#include "platform/ui/image.h"
#include "update/driver/bundle_resource_download_man.h"
#include "update/download/tz_downloader.h"

using engine::LogType;
using engine::SceneObject;

namespace launcher_test {
namespace {

// A start-up script whose update stage is a preloaded module; the module
// puts its "main" among the globals, where the stage's table falls through to.
constexpr const char* kStagedScript = R"(
package.preload["updater.script.main"] = function()
  _G.main = function() _G.updaterRuns = (_G.updaterRuns or 0) + 1 end
end
startupSawTable = CommandLine
Launcher.Instance:InitFinished()
)";

using LauncherStagesTest = LauncherAppTest;

// The update stage runs from the delayed call InitFinishedDelay. The script counts its runs in _G,
// so the count can be read from the environment whichever table the stage uses, while
// startupSawTable is a plain top-level name that shows which table is in force.
TEST_F(LauncherStagesTest, InitFinishedRunsTheUpdateScriptsInAFreshTableAHundredthOfASecondLater) {
  WriteStartupScript(kStagedScript);
  Boot({}, 1);
  Launcher* launcher = Launcher::Instance();
  ASSERT_NE(launcher, nullptr);
  // Kept from before the switch, so that the table in use afterwards can be compared with it.
  engine::lua::LuaTable startupTable = launcher->scriptEnv();
  EXPECT_TRUE(launcher->IsInvoking("InitFinishedDelay"));
  // 0.005 s is still short of the 0.01 s delay; the two 0.01 s frames that follow bring the total
  // to 0.025 s and let the stage run once.
  Frames(1, 0.005f);
  EXPECT_EQ(launcher->luaEnv()->GetGlobal<int>("updaterRuns"), std::nullopt) << "not before 0.01 s";
  Frames(2, 0.01f);
  EXPECT_EQ(launcher->luaEnv()->GetGlobal<int>("updaterRuns"), 1);
  EXPECT_FALSE(launcher->scriptEnv().SameAs(startupTable)) << "the update stage has a table of its own";
  // The start-up script did set this name, to the empty launch text, so a shared table would give
  // an empty string here and not nullopt.
  EXPECT_EQ(launcher->scriptEnv().Get<std::string>("startupSawTable"), std::nullopt);
  EXPECT_EQ(launcher->scriptEnv().Get<std::string>("CommandLine"), "");
}

TEST_F(LauncherStagesTest, MissingUpdateModuleIsReportedAndEndsTheStage) {
  WriteStartupScript("Launcher.Instance:InitFinished()");
  Boot({}, 4);
  // A count of one after several frames also shows that the failed stage is not tried again on
  // each frame.
  EXPECT_EQ(console_.Count(LogType::Error, "updater.script.main"), 1);
  EXPECT_NE(Launcher::Instance(), nullptr);
}

TEST_F(LauncherStagesTest, EachFrameTicksTheDownloadDriverBoundToTheDownloader) {
  Boot({}, 1);
  ASSERT_TRUE(BundleResourceDownloadMan::Exists()) << "made by the launcher's first frame";
  EXPECT_EQ(BundleResourceDownloadMan::Instance()->downloader(), TzDownloader::Instance());
  EXPECT_NE(TzDownloader::Instance(), nullptr);
}

// The game id serves as a run counter because the native static survives the closing of the Lua
// environment. It starts at 0, the first run makes it 1 and schedules the timers, and the second
// run makes it 2 and schedules none, so the restart does not loop.
TEST_F(LauncherStagesTest, RestartInsideALauncherSceneKeepsTheLayersAndRunsTheStartUpScriptAgain) {
  // A script asking for the restart from a timer callback: the timer is
  // cleared and the environment closed while both are in use.
  WriteStartupScript(R"(
    EnvHelper.SetGameId(EnvHelper.GameID + 1)
    if EnvHelper.GameID == 1 then
      Timer.DelayDo(0.05, function() Launcher.Instance:Restart() end)
      Timer.DelayDo(0.05, function() EnvHelper.SetGameId(100) end)
    end
  )");
  // The id in the launch text matches the expected 1 by coincidence of values: with a launch text
  // the launcher leaves the id to the scripts, and the 1 comes from the script's own 0 + 1.
  Boot({AppConfigArg(R"({"GameID":1})")}, 1);
  Launcher* launcher = Launcher::Instance();
  engine::lua::LuaEnv* first = launcher->luaEnv();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EnvHelper::GameID, 1);

  // Four frames of 0.025 s give 0.1 s, twice the 0.05 s delay of both callbacks. The restart
  // closes the old environment, but the new start-up is still only pending at this point.
  Frames(4, 0.025f);  // the timer marks, then runs the restart
  EXPECT_TRUE(engine::LogViewer::tempDisable());
  EXPECT_EQ(launcher->SplashCanvas(), nullptr) << "a restart removes the splash";
  EXPECT_NE(EnvHelper::GameID, 100) << "callbacks after the restarting one were dropped with the timer";
  EXPECT_TRUE(launcher->IsInvoking("InternalStart"));

  Frames(3, 0.025f);  // 0.03 s later the start-up stage runs again
  // Exactly 2 means one further run of the script; a second restart would have left 3.
  EXPECT_EQ(EnvHelper::GameID, 2);
  EXPECT_NE(launcher->luaEnv(), nullptr);
  EXPECT_FALSE(engine::LogViewer::tempDisable());

  SceneObject* uiRoot = SceneObject::Find("/Canvas/UIRoot");
  ASSERT_NE(uiRoot, nullptr);
  EXPECT_EQ(uiRoot->childCount(), 2) << "the layers stay";
  // The layer objects survive a restart, but whatever was placed under them has to be gone.
  for (int i = 0; i < uiRoot->childCount(); ++i) EXPECT_EQ(uiRoot->GetChild(i)->childCount(), 0);
  EXPECT_EQ(console_.Count(LogType::Error), 0);
}

TEST_F(LauncherStagesTest, RestartOutsideALauncherSceneReloadsIt) {
  // A small scene with one root object, Fish, which can be looked up later to tell whether the
  // scene was replaced.
  std::ofstream(dir_ / "app/builtin/InternalRes/Game.scene")
      << R"({"type": "Scene", "roots": [{"name": "Fish"}]})";
  Boot({}, 2);
  ASSERT_NE(engine::SceneManager::LoadScene("InternalRes/Game"), nullptr);
  Frames(1);
  Launcher* launcher = Launcher::Instance();
  // With a scene other than the launcher's active, Restart loads the launcher scene again, while
  // the launcher object itself lives through the load.
  launcher->Restart();
  Frames(2);
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Launcher");
  EXPECT_EQ(SceneObject::Find("Fish"), nullptr);
  // The reloaded scene starts the chain again; the new launcher meets the
  // first and its object goes, the first carries on.
  Frames(3);
  EXPECT_EQ(Launcher::Instance(), launcher);
  EXPECT_EQ(console_.Count(LogType::Warning, "Launch Awake0: "), 1);
  EXPECT_NE(launcher->luaEnv(), nullptr);
  // Counting the roots catches a leftover duplicate, which a lookup by name would hide by
  // returning one object.
  int applications = 0;
  for (SceneObject* root : SceneObject::Roots()) applications += root->name() == "Application";
  EXPECT_EQ(applications, 1);
}

TEST_F(LauncherStagesTest, SwitchGame) {
  struct Case {
    const char* name;
    std::string commandLine;
    int32_t id;
    std::string game;
    bool restarts;
    std::string rewritten;
  };
  // An ignored name leaves both the text and the schedule alone. A rewrite replaces the values of
  // GameID and GameName and keeps member order and other members such as Env. In the last case the
  // null GameID stays null and GameName is not added, yet the restart is still scheduled.
  const Case cases[] = {
      {"None is ignored", R"({"GameID":1})", 5, "None", false, R"({"GameID":1})"},
      {"empty is ignored", R"({"GameID":1})", 5, "", false, R"({"GameID":1})"},
      {"members rewritten in place", R"({"Env":"qa","GameID":1,"GameName":"a"})", 7, "deepsea", true,
       R"({"Env":"qa","GameID":7,"GameName":"deepsea"})"},
      {"missing members are not added", R"({"GameID":null,"Env":"qa"})", 7, "deepsea", true,
       R"({"GameID":null,"Env":"qa"})"},
  };
  Boot({}, 2);
  Launcher* launcher = Launcher::Instance();
  for (const Case& c : cases) {
    Launcher::CommandLine = c.commandLine;
    // Drops an InternalStart still pending from an earlier step, so that IsInvoking below answers
    // for this case alone.
    launcher->CancelInvoke();
    launcher->SwitchGame(c.id, c.game);
    EXPECT_EQ(Launcher::CommandLine, c.rewritten) << c.name;
    EXPECT_EQ(launcher->IsInvoking("InternalStart"), c.restarts) << c.name;
    // Gives a scheduled restart some frames to proceed before the next case replaces the launch
    // text.
    Frames(3);
  }
}

// With an empty launch text there is nothing to rewrite, so the switch shows in EnvHelper instead.
TEST_F(LauncherStagesTest, SwitchGameWithoutALaunchTextSetsTheGameId) {
  Boot({}, 2);
  Launcher::Instance()->SwitchGame(7, "deepsea");
  EXPECT_EQ(EnvHelper::GameID, 7);
  EXPECT_EQ(EnvHelper::GetGameName(), "deepsea");
}

TEST_F(LauncherStagesTest, SwitchGameWithALaunchTextThatIsNotAnObjectChangesNothing) {
  Boot({}, 2);
  // One text is valid JSON of the wrong kind and the other does not parse. Both must throw before
  // the text is touched or a restart is scheduled, so a caller that catches the exception still
  // has its old state.
  for (const char* text : {"[1,2]", "{not json"}) {
    Launcher::CommandLine = text;
    EXPECT_ANY_THROW(Launcher::Instance()->SwitchGame(7, "deepsea")) << text;
    EXPECT_EQ(Launcher::CommandLine, text);
    EXPECT_FALSE(Launcher::Instance()->IsInvoking("InternalStart"));
  }
}

TEST_F(LauncherStagesTest, AnimationSplashFadesAndThenRemovesOrKeepsTheSplash) {
  Boot({}, 2);
  Launcher* launcher = Launcher::Instance();
  int calls = 0;
  // An end alpha of 0 removes the splash when the fade is over, and the callback comes after the
  // removal. The lambda refers to locals of this test, so the fade has to finish within it: 20
  // frames of 0.05 s give 1 s for a fade of 0.5 s.
  launcher->AnimationSplash(1.0f, 0.0f, 0.5f, [&] {
    ++calls;
    EXPECT_EQ(launcher->SplashCanvas(), nullptr) << "removed before the callback";
  });
  Frames(20, 0.05f);
  EXPECT_EQ(calls, 1);

  // The first fade removed the splash, so this call has to bring it back. An end alpha above 0
  // keeps it on screen, and a null callback is accepted.
  launcher->AnimationSplash(1.0f, 0.2f, 0.5f, nullptr);
  Frames(20, 0.05f);
  ASSERT_NE(launcher->SplashCanvas(), nullptr);
  EXPECT_FLOAT_EQ(SceneObject::Find("Application/SplashCanvas/splash")->GetComponent<engine::Image>()->color.a, 0.2f);
}

TEST_F(LauncherStagesTest, AnimationSplashWithoutAnImageNeverCalls) {
  // This prefab replaces the splash with a bare root that has no image child, so there is nothing
  // to fade. The callback is then skipped altogether, and a caller can't count on it as a
  // completion signal.
  std::ofstream(dir_ / "app/builtin/SplashCanvas.prefab")
      << R"({"type": "Template", "root": {"name": "SplashCanvas"}})";
  Boot({}, 2);
  int calls = 0;
  Launcher::Instance()->AnimationSplash(1.0f, 0.0f, 0.1f, [&] { ++calls; });
  Frames(10);
  EXPECT_EQ(calls, 0);
}

TEST_F(LauncherStagesTest, ASecondLauncherWithoutAnApplicationObjectOnlyLosesItsComponent) {
  Boot({}, 2);
  Launcher* first = Launcher::Instance();
  // The extra launcher sits on an object of its own. Removing it must take just the component,
  // since the object may carry other things.
  SceneObject* stray = SceneObject::Create("Stray");
  stray->AddComponent<Launcher>();
  Frames(2);
  EXPECT_EQ(Launcher::Instance(), first);
  EXPECT_EQ(stray->GetComponent<Launcher>(), nullptr);
  EXPECT_NE(SceneObject::Find("Stray"), nullptr);
  EXPECT_NE(first->luaEnv(), nullptr) << "the first launcher's state is untouched";
  // The download driver is shared state, so the losing launcher must not take it down as it goes.
  EXPECT_TRUE(BundleResourceDownloadMan::Exists());
}

TEST_F(LauncherStagesTest, TeardownDestroysWhatTheLauncherAddedAndClosesTheLuaSide) {
  Boot({}, 2);
  Launcher* launcher = Launcher::Instance();
  SceneObject* application = launcher->sceneObject();
  // Both handles are held across the teardown to see it from outside: the table reports that its
  // environment has closed, and the timer handle that its event has gone.
  engine::lua::LuaTable table = launcher->scriptEnv();
  // Ten seconds is far longer than the test runs, so the handle can go dead only by being cleared,
  // not by running out.
  TimerHandle pending = Timer::DelayDo(10.0f, [](const std::any&) {});
  SceneObject* automation_object = nullptr;
  // The script would raise an error if it ran, so an empty error log shows that it was not
  // executed.
  Launcher::Instance()->DoString("error('no game environment yet')");
  EXPECT_EQ(console_.Count(LogType::Error), 0) << "DoString before the game stage does nothing";

  engine::Object::Destroy(launcher);
  Frames(1);
  EXPECT_EQ(application->GetComponent<engine::AnalyticsAgent>(), nullptr);
  automation_object = application;
  EXPECT_NE(automation_object->GetComponent<engine::UiAutomationAgent>(), nullptr) << "the agent stays";
  EXPECT_FALSE(pending.Alive());
  EXPECT_FALSE(table.IsAlive()) << "the launcher environment is closed";
  EXPECT_FALSE(BundleResourceDownloadMan::Exists());
}

}  // namespace
}  // namespace launcher_test
