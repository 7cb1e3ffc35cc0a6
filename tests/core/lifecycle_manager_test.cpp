/*
 * Feeds the lifecycle manager frames of a chosen length through Engine::Tick and watches its
 * results: the average logged for each minute of game time, calls to low framerate listeners, and
 * engine events passed on to handlers. RunMinute is the clock of the monitor tests, running frames
 * until the next average appears in the captured log. The monitor groups those minute averages
 * into windows and compares the mean of each full window with a threshold. Handlers live in a
 * static registry, so they are cleared after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/lifecycle/lifecycle_manager.h"
#include "core/lifecycle/lifecycle_manager_events.h"
#include "platform/device/low_memory_notice.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

using engine::Engine;
using engine::LogType;
using Kesh::Engine::Diagnostics::LifecycleManager;
using Kesh::Engine::Diagnostics::LifecycleManagerEvents;

namespace {

class LifecycleManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    manager = engine::SceneObject::Create("Diagnostic")->AddComponent<LifecycleManager>();
    LifecycleManagerEvents::AddLowFramerateEventListener("test", [this] { ++lowCalls; });
  }
  void TearDown() override {
    // Handlers go before the engine comes down. Some of them capture locals of a test body that
    // has already returned, so an event raised during the engine's teardown would reach dead
    // variables.
    LifecycleManagerEvents::ResetForTests();
    EngineTest::TearDown();
  }
  // Frames at `fps` (a power of two, so game time adds up exactly) until the
  // next minute average is taken.
  void RunMinute(int fps) {
    // The new log line marks the end of the minute, so the count is taken first. The limit of
    // 100000 frames ends the loop if no line comes; a minute at 64 fps needs about 3840.
    const int before = capture.Count(LogType::Log, "Average FPS: ");
    for (int i = 0; i < 100000 && capture.Count(LogType::Log, "Average FPS: ") == before; ++i) {
      Engine::Tick(1.0f / static_cast<float>(fps));
    }
  }
  testing_support::ConsoleCapture capture;
  LifecycleManager* manager = nullptr;
  int lowCalls = 0;
};

TEST_F(LifecycleManagerTest, LogsTheAverageOfEveryMinute) {
  RunMinute(64);
  RunMinute(32);
  EXPECT_TRUE(capture.Contains("Average FPS: 64"));
  EXPECT_EQ(capture.Count(LogType::Log, "Average FPS: 32"), 1);
  EXPECT_FLOAT_EQ(manager->averageFps(), 32.0f);
}

TEST_F(LifecycleManagerTest, ThreeThousandSixHundredFramesInAMinuteReadSixty) {
  // 3600 frames of 1/60 s make up a minute, and one more tick carries the run past it. 1/60 has no
  // exact float value, hence the tolerance on the average.
  for (int i = 0; i < 3601; ++i) Engine::Tick(1.0f / 60.0f);
  ASSERT_EQ(capture.Count(LogType::Log, "Average FPS: "), 1);
  EXPECT_NEAR(manager->averageFps(), 60.0f, 0.01f);
}

TEST_F(LifecycleManagerTest, WindowMeansAtOrBelowTheThresholdCallTheListeners) {
  // Minute averages 16, 32, 64; their mean as the watchdog sums it.
  const float mean = (16.0f + 32.0f + 64.0f) / 3.0f;
  struct Case {
    float threshold;
    int calls;
  };
  // Thresholds of 40 and of the mean itself give one call, since equality counts as low; 37 lies
  // just below the mean and gives none.
  for (const Case& c : {Case{40.0f, 1}, Case{mean, 1}, Case{37.0f, 0}}) {
    lowCalls = 0;
    manager->EnableFpsMonitor(c.threshold, 3);
    RunMinute(16);
    RunMinute(32);
    EXPECT_EQ(lowCalls, 0) << "only whole windows are tested";
    RunMinute(64);
    EXPECT_EQ(lowCalls, c.calls) << c.threshold;
  }
}

TEST_F(LifecycleManagerTest, WindowsDoNotOverlapAndIntervalBelowOneIsOne) {
  manager->EnableFpsMonitor(30.0f, 2);
  RunMinute(8);
  RunMinute(8);  // window 1: mean 8
  EXPECT_EQ(lowCalls, 1);
  RunMinute(64);
  // The mean of 64 is above the threshold of 30, so the count stays at 1.
  RunMinute(64);  // window 2 sees only its own two minutes: mean 64
  EXPECT_EQ(lowCalls, 1);

  // An interval of 0 is treated as 1, so the two minutes at 8 fps are two low windows and raise
  // the count from 1 to 3.
  manager->EnableFpsMonitor(30.0f, 0);
  RunMinute(8);
  RunMinute(8);
  EXPECT_EQ(lowCalls, 3) << "every low minute is a window of its own";
}

TEST_F(LifecycleManagerTest, DisablingStopsTheCallsButNotTheMinuteLine) {
  manager->EnableFpsMonitor(30.0f, 1);
  manager->DisableFpsMonitor();
  RunMinute(8);
  RunMinute(8);
  EXPECT_EQ(lowCalls, 0);
  // The averages are still taken and logged while the monitor is off; only the comparison with the
  // threshold stops.
  EXPECT_EQ(capture.Count(LogType::Log, "Average FPS: 8"), 2);
}

TEST_F(LifecycleManagerTest, RaisesTheEngineEvents) {
  std::vector<std::string> seen;
  int key = 0;
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&key, [&] { seen.push_back("update"); });
  LifecycleManagerEvents::AddApplicationPauseEvent(&key, [&](bool p) { seen.push_back(p ? "pause" : "resume"); });
  LifecycleManagerEvents::AddDidReceiveMemoryWarningEvent(&key, [&] { seen.push_back("memory"); });
  LifecycleManagerEvents::AddLifecycleQuitEvent(&key, [&] { seen.push_back("quit"); });
  // A single tick accounts for the one update in the expected list, so the pause, memory and quit
  // signals must not raise updates of their own.
  Engine::Tick(0.1f);
  Engine::SendApplicationPause(true);
  Engine::SendApplicationPause(false);
  engine::LowMemoryNotice::Raise();
  EXPECT_FALSE(LifecycleManager::IsQuitting());
  Engine::SendApplicationQuit();
  EXPECT_TRUE(LifecycleManager::IsQuitting());
  EXPECT_EQ(seen, (std::vector<std::string>{"update", "pause", "resume", "memory", "quit"}));
}

TEST_F(LifecycleManagerTest, ASecondManagerLosesItsComponentOnWake) {
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  other->AddComponent<LifecycleManager>();
  int updates = 0;
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&updates, [&] { ++updates; });
  Engine::Tick(0.1f);
  Engine::Tick(0.1f);
  EXPECT_EQ(LifecycleManager::Instance(), manager);
  EXPECT_EQ(other->GetComponent<LifecycleManager>(), nullptr);
  EXPECT_NE(engine::SceneObject::Find("Other"), nullptr) << "its object stays";
  // Two ticks give two updates; a second active manager would have added its own to the count.
  EXPECT_EQ(updates, 2) << "only the first manager raises the update event";
  EXPECT_TRUE(manager->sceneObject()->surviveSceneLoad());
}

}  // namespace
