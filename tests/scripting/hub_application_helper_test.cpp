/*
 * Exercises ApplicationHelper on a running engine: waking, the action queue, the shutdown sequence
 * and the plain statics. The fixture puts a hub component on a new scene object; tests then tick
 * frames or destroy that object and read the outcome from a list the callbacks append to, from the
 * device fakes or from static state. The queue, its id counter and the destroy functions are
 * static members, so they are reset before the hub is created.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/config/env_helper.h"
#include "core/launch/launcher.h"
#include "core/utility/utility.h"
#include "platform/app/app_platform.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "platform/sdk/log_viewer.h"
#include "platform/tween/tween_engine.h"
#include "scripting/android/android_util.h"
#include "scripting/hub/application_helper.h"
#include "support/console_capture.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::ConsoleCapture;

class Hub : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Statics outlive the hub of the previous test. With QueueID back at 0 the first AddQueue
    // hands out 1, which the queue test expects.
    ApplicationHelper::QueueAction.clear();
    ApplicationHelper::QueueID = 0;
    ApplicationHelper::LuaDestroyFunc.clear();
    app = engine::SceneObject::Create("Application");
    hub = app->AddComponent<ApplicationHelper>();
  }
  void TearDown() override {
    EngineTest::TearDown();  // destroys the hub, which stops the monitors
    EnvHelper::MainBehaviour = nullptr;
    ApplicationHelper::QueueAction.clear();
    ApplicationHelper::LuaDestroyFunc.clear();
  }
  static void Frame() { engine::Engine::Tick(0.016f); }

  testing_support::DeviceFakes fakes;
  engine::SceneObject* app = nullptr;
  ApplicationHelper* hub = nullptr;
};

TEST_F(Hub, WakingSetsUpTheMainBehaviourBridgeOverlayAndTweens) {
  EXPECT_EQ(EnvHelper::MainBehaviour.Get(), hub);
  EXPECT_NE(app->GetComponent<AndroidUtil>(), nullptr);
  Fps* fps = app->GetComponent<Fps>();
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(ApplicationHelper::fpsInstance.Get(), fps);
  EXPECT_FALSE(fps->enabled());
  EXPECT_TRUE(engine::TweenEngine::initialized());
  EXPECT_EQ(engine::TweenEngine::logLevel(), engine::TweenLogLevel::ErrorsOnly);
  EXPECT_EQ(engine::TweenEngine::tweensCapacity(), 2000);
  EXPECT_EQ(engine::TweenEngine::sequencesCapacity(), 500);

  // Taken as a baseline, so the check below measures what enabling adds and does not depend on
  // earlier starts.
  const int pings = fakes.ping.started;
  ApplicationHelper::EnableFPS(true);
  EXPECT_TRUE(fps->enabled());
  EXPECT_EQ(fakes.ping.started, pings + 1) << "enabled, the overlay listens to the monitors";
  ApplicationHelper::EnableFPS(false);
  EXPECT_FALSE(fps->enabled());

  // A second hub while the first stands sets up nothing.
  auto* other = engine::SceneObject::Create("Other")->AddComponent<ApplicationHelper>();
  // The first hub keeps its role: the bridge still points at it, and the newcomer gets no Fps
  // component.
  EXPECT_EQ(EnvHelper::MainBehaviour.Get(), hub);
  EXPECT_EQ(other->sceneObject()->GetComponent<Fps>(), nullptr);
}

TEST_F(Hub, EnableFpsWithoutAnOverlayDoesNothing) {
  // The overlay goes away with its scene object, and the static handle then tests as false, so
  // EnableFPS has to cope with an empty one.
  engine::Object::DestroyImmediate(app);
  EXPECT_FALSE(ApplicationHelper::fpsInstance);
  ApplicationHelper::EnableFPS(true);  // no overlay: nothing happens
}

TEST_F(Hub, QueuedActionsRunOnePerFrameOldestFirst) {
  std::vector<std::string> ran;
  hub->Init([&] { ran.push_back("update"); }, nullptr);
  EXPECT_EQ(ApplicationHelper::AddQueue([&] { ran.push_back("a"); }), 1u);
  const uint64_t b = ApplicationHelper::AddQueue([&] { ran.push_back("b"); });
  EXPECT_EQ(ApplicationHelper::AddQueue([&] { ran.push_back("c"); }), 3u);
  // b leaves before its turn, while 0 and 99 match no queued id and change nothing.
  ApplicationHelper::RemoveQueue(b);
  ApplicationHelper::RemoveQueue(0);
  ApplicationHelper::RemoveQueue(99);
  ApplicationHelper::AddQueue(nullptr);
  ApplicationHelper::AddQueue([&] { ran.push_back("d"); });
  // Frame 1 runs a, frame 2 runs c because the removed b costs no frame, frame 3 is spent on the
  // null action, frame 4 runs d and frame 5 finds the queue empty. The update callback follows the
  // queued action in all five frames, which gives the eight entries below.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "update", "c", "update", "update", "d", "update", "update"}));
}

TEST_F(Hub, AnActionThatRemovesItselfOrFailsDoesNotCostTheNextOne) {
  std::vector<std::string> ran;
  uint64_t self_id = 0;
  // The lambda captures self_id by reference because the id is known only after AddQueue returns,
  // while the action runs later, in a frame. Removing its own id must not also drop the entry
  // behind it.
  self_id = ApplicationHelper::AddQueue([&] {
    ran.push_back("self");
    ApplicationHelper::RemoveQueue(self_id);
  });
  ApplicationHelper::AddQueue([&] { ran.push_back("next"); });
  ApplicationHelper::AddQueue([] { throw std::runtime_error("bad action"); });
  ApplicationHelper::AddQueue([&] { ran.push_back("after failure"); });
  ConsoleCapture capture;
  // Four entries take four frames: the throwing action uses up the third, is logged as an
  // exception, and "after failure" still runs in the fourth.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"self", "next", "after failure"}));
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "bad action"), 1);
  EXPECT_TRUE(ApplicationHelper::QueueAction.empty());
}

TEST_F(Hub, QueueIdsWrapBeforeTheLargestValue) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  // Starting three below the maximum gives max-2, max-1, then 1 and 2. Neither the maximum itself
  // nor 0 is handed out at the wrap.
  ApplicationHelper::QueueID = kMax - 3;
  EXPECT_EQ(ApplicationHelper::AddQueue(nullptr), kMax - 2);
  EXPECT_EQ(ApplicationHelper::AddQueue(nullptr), kMax - 1);
  EXPECT_EQ(ApplicationHelper::AddQueue(nullptr), 1u);
  EXPECT_EQ(ApplicationHelper::AddQueue(nullptr), 2u);
}

TEST_F(Hub, ShutdownRunsDestroyFunctionsThenTweensMonitorsAndTheDestroyAction) {
  std::vector<std::string> steps;
  ApplicationHelper::AddLuaDestroyFunc("first", [&] { steps.push_back("first-old"); });
  ApplicationHelper::AddLuaDestroyFunc("broken", [] { throw std::runtime_error("destroy bug"); });
  ApplicationHelper::AddLuaDestroyFunc("last", [&] { steps.push_back("last"); });
  // Registering "first" again replaces the old function but keeps its place at the front, so
  // "first-old" must not show up. The text it records tells whether the tween engine still exists
  // at that moment.
  ApplicationHelper::AddLuaDestroyFunc("first", [&] {
    steps.push_back(engine::TweenEngine::initialized() ? "first:tweens-up" : "first:tweens-gone");
  });
  ApplicationHelper::AddLuaDestroyFunc("nothing", nullptr);
  fakes.battery->now = {engine::BatteryStatus::Charging, 0.33f};
  Utility::AddBatteryMon(nullptr);
  hub->Init(nullptr, [&] {
    steps.push_back(engine::TweenEngine::initialized() ? "destroy:tweens-up" : "destroy:tweens-gone");
  });
  ConsoleCapture capture;
  engine::Object::DestroyImmediate(app);
  // The throwing and the null entry add no step and do not stop "last". Tweens are still up for
  // the destroy functions and gone by the time the destroy action runs.
  EXPECT_EQ(steps, (std::vector<std::string>{"first:tweens-up", "last", "destroy:tweens-gone"}));

  // The battery monitor was stopped: a new register call starts a fresh poll, which reads at once.
  EnvHelper::MainBehaviour = engine::SceneObject::Create("host")->AddComponent<engine::Behaviour>();
  // Sampled right before the call, so the one extra read belongs to this registration.
  const int reads = fakes.battery->reads;
  Utility::AddBatteryMon(nullptr);
  EXPECT_EQ(fakes.battery->reads, reads + 1);
  Utility::StopBatteryMon();
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "destroy function 'broken' failed: destroy bug"), 1);
  EXPECT_TRUE(ApplicationHelper::LuaDestroyFunc.empty());
}

TEST_F(Hub, ApplicationStatics) {
  EXPECT_EQ(ApplicationHelper::RealPlatform(), "android");
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(ApplicationHelper::IsEditor());
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
  EXPECT_FALSE(ApplicationHelper::IsEditor());
  EXPECT_EQ(ApplicationHelper::RealPlatform(), "android");

  // CommandLine is static, so its value is put back after the check.
  const std::string saved = Launcher::CommandLine;
  hub->Cmdline(R"({"GameID":7})");
  EXPECT_EQ(Launcher::CommandLine, R"({"GameID":7})");
  Launcher::CommandLine = saved;

  ApplicationHelper::set_DisableReporter(true);
  ApplicationHelper::set_TempDisableReporter(true);
  EXPECT_TRUE(engine::LogViewer::disable());
  EXPECT_TRUE(ApplicationHelper::TempDisableReporter());
  // Resetting through LogViewer and reading through ApplicationHelper shows that both share one
  // state, and leaves the flags off for later tests.
  engine::LogViewer::set_disable(false);
  engine::LogViewer::set_tempDisable(false);
  EXPECT_FALSE(ApplicationHelper::DisableReporter());
  EXPECT_FALSE(ApplicationHelper::TempDisableReporter());
}

}  // namespace
