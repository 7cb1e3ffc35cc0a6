/*
 * Boots the launcher and inspects the Application object it leaves behind: first the order of its
 * components, then what happens to script callbacks when it is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/env_helper.h"
#include "core/launch/launcher.h"
#include "core/utility/utility.h"
#include "launcher_app_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/object/scene_object.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/sdk/ui_automation_agent.h"
#include "scripting/android/android_util.h"
#include "scripting/hub/application_helper.h"

namespace launcher_test {
namespace {

using LauncherHubTest = LauncherAppTest;

// Gives the position in the component list, or -1 if there is none. The cast also accepts classes
// derived from T, and the first match wins.
template <class T>
std::ptrdiff_t IndexOf(const engine::SceneObject& object) {
  const auto& list = object.components();
  auto it = std::find_if(list.begin(), list.end(), [](const auto& c) { return dynamic_cast<T*>(c.get()); });
  return it == list.end() ? -1 : it - list.begin();
}

TEST_F(LauncherHubTest, TheLauncherAddsTheHubBetweenAnalyticsAndTheAudioListener) {
  Boot({}, 1);
  engine::SceneObject* app = engine::SceneObject::Find("Application");
  ASSERT_NE(app, nullptr);
  const auto analytics = IndexOf<engine::AnalyticsAgent>(*app);
  const auto hub = IndexOf<ApplicationHelper>(*app);
  const auto listener = IndexOf<engine::AudioListener>(*app);
  const auto agent = IndexOf<engine::UiAutomationAgent>(*app);
  EXPECT_LT(IndexOf<Launcher>(*app), analytics);
  // If analytics or a later component were missing, its -1 would fail the comparison with the one
  // before it.
  EXPECT_LT(analytics, hub);
  EXPECT_LT(hub, listener);
  EXPECT_LT(listener, agent);
  EXPECT_EQ(EnvHelper::MainBehaviour.Get(), app->GetComponent<ApplicationHelper>());
  EXPECT_NE(app->GetComponent<AndroidUtil>(), nullptr);
  EXPECT_FALSE(ApplicationHelper::fpsInstance->enabled());
}

TEST_F(LauncherHubTest, TeardownRunsTheScriptsDestroyFunctionsWhileTheirEnvironmentIsOpen) {
  // The callback records its result in a C++ static, which can still be read after the Lua
  // environment has gone. It yields "table" only if the Launcher global still exists when the
  // callback runs.
  WriteStartupScript(R"(
    ApplicationHelper.AddLuaDestroyFunc("mark", function() Utility.PingWatchIP = "destroyed in " .. type(Launcher) end)
  )");
  Boot({}, 1);
  // Destroys within the call, so the results can be checked without another frame.
  engine::Object::DestroyImmediate(engine::SceneObject::Find("Application"));
  EXPECT_EQ(Utility::PingWatchIP, "destroyed in table");
  EXPECT_TRUE(ApplicationHelper::LuaDestroyFunc.empty());
  // The fixture does not reset this static, so the test clears it itself.
  Utility::PingWatchIP.clear();
}

}  // namespace
}  // namespace launcher_test
