/*
 * Steps the engine by fixed ticks and records in which frame timer callbacks run. An event
 * normally takes two updates: one marks it as due and the next runs it, which explains the frame
 * numbers expected throughout. The static calls put events on a global timer object that is
 * created on demand, while the safe forms put them on a given object. Handles find their event by
 * timer and id, so the tests also cover what a handle reports after its event has run, been
 * cancelled or been cleared.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/timer/timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

using engine::Engine;
using engine::LogType;

namespace {

// Steps that add up exactly in binary floating point.
constexpr float kStep = 0.125f;

class TimerTest : public testing_support::EngineTest {
 protected:
  // Frames (1-based) in which `runs` grew.
  std::vector<int> RunFrames(int frames) {
    std::vector<int> at;
    for (int frame = 1; frame <= frames; ++frame) {
      // Comparing before and after a tick lists a frame once, even if several callbacks ran in it.
      const int before = runs;
      Engine::Tick(kStep);
      if (runs != before) at.push_back(frame);
    }
    return at;
  }
  Timer::Callback Count() {
    return [this](const std::any&) { ++runs; };
  }
  int runs = 0;
};

TEST_F(TimerTest, OneShotRunsTheFrameAfterItFallsDueAndItsHandleThenDies) {
  TimerHandle handle = Timer::DelayDo(0.5f, Count());
  EXPECT_TRUE(handle.Alive());
  // Game time reaches 0.5 in frame 4; the run comes in frame 5.
  EXPECT_EQ(RunFrames(4), std::vector<int>{});
  EXPECT_TRUE(handle.Alive());
  // Frame numbers start over with each RunFrames call, so 1 here is the fifth frame since
  // scheduling.
  EXPECT_EQ(RunFrames(3), std::vector<int>{1});
  EXPECT_FALSE(handle.Alive());
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, TimingTable) {
  struct Case {
    const char* name;
    float delay, interval;
    int times;
    std::vector<int> frames;  // run frames within the first 12
  };
  // The interval counts from the run, not from the previous due time. With 0.25 and 0.25, the
  // event is due at 0.25 (frame 2) and runs in frame 3 at 0.375; the next is due at 0.625 (frame
  // 5) and runs in frame 6. A negative interval acts as zero, and a negative number of times
  // repeats without end.
  const Case cases[] = {
      // Due time 0 at game time 0 counts as marked: runs in the first update.
      {"negative delay is zero", -3.0f, -1.0f, 1, {1}},
      {"interval zero runs every second frame", 0.0f, -1.0f, 5, {1, 3, 5, 7, 9}},
      {"three runs a quarter second apart", 0.25f, 0.25f, 3, {3, 6, 9}},
      {"times zero never runs", 0.0f, 0.0f, 0, {}},
      {"endless repeat", 0.5f, 0.5f, -1, {5, 10}},
  };
  for (const Case& c : cases) {
    // Puts game time back to 0, without which the expected frames would shift from case to case.
    Engine::Reset();
    runs = 0;
    TimerHandle handle = Timer::RepeatDo(c.delay, c.interval, c.times, Count());
    EXPECT_EQ(RunFrames(12), c.frames) << c.name;
    EXPECT_EQ(handle.Alive(), c.times < 0) << c.name;
    Timer* timer = Timer::mainObject()->GetComponent<Timer>();
    EXPECT_EQ(timer->eventList().size(), c.times < 0 ? 1u : 0u) << c.name << ": dead events are removed";
  }
}

TEST_F(TimerTest, ZeroDelayScheduledMidRunIsMarkedThenRun) {
  // Moves game time off zero, so the new event is due at 0.125 and gets no head start: the next
  // update marks it and the one after runs it.
  Engine::Tick(kStep);
  Timer::DelayDo(0.0f, Count());
  EXPECT_EQ(RunFrames(3), std::vector<int>{2});
}

TEST_F(TimerTest, CancellingInsideAnEndlessRepeatStopsItAfterTheCurrentRun) {
  // Declared ahead of the call because the callback captures it by reference and cancels through
  // it.
  TimerHandle handle;
  handle = Timer::RepeatDo(0.0f, 0.0f, -1, [&](const std::any&) {
    if (++runs == 2) handle.Cancel();
  });
  RunFrames(10);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(handle.Alive());
  EXPECT_TRUE(Timer::mainObject()->GetComponent<Timer>()->eventList().empty());
}

TEST_F(TimerTest, PauseAllThenResumeDelaysPausedEventsOnly) {
  Timer* timer = nullptr;
  Timer::DelayDo(1.0f, Count());
  timer = Timer::mainObject()->GetComponent<Timer>();
  Engine::Tick(kStep);  // t = 0.125
  // Id 0 addresses all events held at this moment. The pause lasts from 0.125 to 2.125, so on
  // resuming, the due time moves by 2.0, from 1.0 to 3.0. The event added afterwards keeps its due
  // time of 1.125.
  timer->Pause(0);
  int late = 0;
  Timer::DelayDo(1.0f, [&](const std::any&) { ++late; });  // due at 1.125, not paused
  for (int i = 0; i < 16; ++i) Engine::Tick(kStep);  // t = 2.125
  timer->Resume(0);
  timer->Resume(0);  // nothing is paused any more: no change
  EXPECT_EQ(late, 1);
  EXPECT_EQ(runs, 0);
  // Resumed with 0.875 s left: due at 3.0, runs the frame after.
  EXPECT_EQ(RunFrames(7), std::vector<int>{});
  // The seventh tick reached 3.0 and marked the event; the first one here runs it.
  EXPECT_EQ(RunFrames(2), std::vector<int>{1});
}

TEST_F(TimerTest, ClearedGlobalTimerRestartsIdsAndOldHandlesStayDead) {
  TimerHandle old1 = Timer::DelayDo(5.0f, Count());
  TimerHandle old2 = Timer::DelayDo(5.0f, Count());
  EXPECT_EQ(old2.Id(), 2u);
  Timer::ReaseGlobalTime();
  EXPECT_FALSE(old1.Alive());
  TimerHandle fresh = Timer::DelayDo(0.25f, Count());
  EXPECT_EQ(fresh.Id(), 1u);
  testing_support::ConsoleCapture capture;
  // The old handle and the fresh event both carry id 1, so an id match alone would pause the wrong
  // event. The call must only warn.
  old1.Pause();
  EXPECT_EQ(capture.Count(LogType::Warning, "TimerHandle::::Pause"), 1);
  EXPECT_FALSE(Timer::mainObject()->GetComponent<Timer>()->newEvent()->Paused);
  EXPECT_EQ(RunFrames(4), std::vector<int>{3});
}

TEST_F(TimerTest, SafeCallbacksDieWithTheirObject) {
  engine::SceneObject* object = engine::SceneObject::Create("fish");
  TimerHandle handle = Timer::DelayDoSafe(object, 1.0f, Count());
  // The safe form keeps the event on a Timer component of the object itself, so destroying the
  // object takes the event with it.
  EXPECT_EQ(handle.timer.Get(), object->GetComponent<Timer>());
  Engine::Tick(kStep);
  engine::Object::Destroy(object);
  RunFrames(16);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(handle.Alive());
  // Without an object the safe forms use the global timer.
  Timer::RepeatDoSafe(nullptr, 0.0f, 0.0f, 1, Count());
  RunFrames(2);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, ACallbackClearingTheTimerDuringTheWalkIsSafe) {
  // The shape of a script calling Launcher.Restart from a timer callback.
  std::vector<std::string> calls;
  Timer::DelayDo(0.0f, [&](const std::any&) { calls.push_back("first"); });
  Timer::DelayDo(0.0f, [&](const std::any&) {
    calls.push_back("clearing");
    // Clears the list while the update is still walking it. The third event is due in this same
    // walk and must not run, while the one scheduled next has to survive the clear.
    Timer::ReaseGlobalTime();
    Timer::DelayDo(0.0f, [&](const std::any&) { calls.push_back("scheduled after the clear"); });
  });
  Timer::DelayDo(0.0f, [&](const std::any&) { calls.push_back("dropped by the clear"); });
  for (int i = 0; i < 4; ++i) Engine::Tick(kStep);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "clearing", "scheduled after the clear"}));
  EXPECT_TRUE(Timer::mainObject()->GetComponent<Timer>()->eventList().empty());
}

TEST_F(TimerTest, FailuresAndMissingCallbacks) {
  testing_support::ConsoleCapture capture;
  TimerHandle none = Timer::DelayDo(0.0f, nullptr);
  // A null callback is refused with a warning, and the handle returned is dead from the start.
  EXPECT_FALSE(none.Alive());
  EXPECT_EQ(capture.Count(LogType::Warning, "Aborted event because function is null."), 1);

  TimerHandle failing = Timer::RepeatDo(0.0f, 0.0f, -1, [&](const std::any&) {
    ++runs;
    throw std::runtime_error("boom");
  });
  RunFrames(4);
  // The timer catches the exception and keeps the normal rhythm: with a zero interval the runs
  // fall in frames 1 and 3.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(capture.Count(LogType::Warning, "Timer Error:boom"), 2);
  EXPECT_TRUE(failing.Alive()) << "a failing repeat stays scheduled";
}

TEST_F(TimerTest, ArgumentReachesTheCallback) {
  std::string seen;
  Timer::DelayDoWithArg(0.0f, std::string("payload"), [&](const std::any& arg) {
    // any_cast needs the exact type that was stored, here the std::string built at the call.
    seen = std::any_cast<std::string>(arg);
  });
  RunFrames(1);
  EXPECT_EQ(seen, "payload");
}

TEST_F(TimerTest, GlobalTimerObjectSurvivesSceneLoadsAndIsRemadeWhenGone) {
  Timer::DelayDo(1.0f, Count());
  engine::SceneObject* first = Timer::mainObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "global_timer_object");
  EXPECT_TRUE(first->surviveSceneLoad());
  engine::Object::Destroy(first);
  Engine::Tick(kStep);
  EXPECT_EQ(Timer::mainObject(), nullptr);
  TimerHandle handle = Timer::DelayDo(0.0f, Count());
  EXPECT_NE(Timer::mainObject(), nullptr);
  // The remade timer starts counting ids from 1 again.
  EXPECT_EQ(handle.Id(), 1u);
}

TEST_F(TimerTest, HandleIdSetToZeroKillsTheEvent) {
  TimerHandle handle = Timer::DelayDo(0.0f, Count());
  // Without this the event would run in the first of the three frames.
  handle.Id(0);
  RunFrames(3);
  EXPECT_EQ(runs, 0);
}

}  // namespace
