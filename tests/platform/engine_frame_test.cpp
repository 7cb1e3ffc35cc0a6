/*
 * Drives the engine frame by frame with chosen time steps and checks what each frame does and in
 * which order: fixed steps, Update, due invokes, LateUpdate, then work posted from other threads.
 * Most tests call Tick directly, which makes time exact; the Run tests measure real time and
 * therefore use loose bounds. Counter is the shared probe that records callbacks, and Quitter ends
 * a run from inside a frame. The thread pool is tested on its own, without the frame loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/invoke_table.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/target_frame_rate.h"
#include "platform/engine/thread_pool.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using engine::Time;

// Counts the callbacks it receives. When trace is set, it also logs their names in order, so one
// vector can show how updates, invokes and posted work interleave.
class Counter : public engine::Behaviour {
 public:
  int fixed = 0;
  float fixed_delta_seen = 0.0f;
  int pings = 0;
  int pongs = 0;
  // Borrowed from the test, which must keep the vector alive for as long as frames can run; null
  // turns tracing off.
  std::vector<std::string>* trace = nullptr;
  int pause_calls = 0;
  bool last_pause = false;
  int focus_calls = 0;
  int quit_calls = 0;

  void Ping() {
    ++pings;
    if (trace) trace->push_back("Ping");
  }
  void Pong() {
    ++pongs;
    if (trace) trace->push_back("Pong");
  }

 protected:
  void FixedUpdate() override {
    ++fixed;
    // Inside a fixed step deltaTime reads as the fixed step, not the frame's own delta, and this
    // copy lets the test see it.
    fixed_delta_seen = Time::deltaTime();
  }
  void Update() override {
    if (trace) trace->push_back("Update");
  }
  void LateUpdate() override {
    if (trace) trace->push_back("LateUpdate");
  }
  void OnApplicationPause(bool paused) override {
    ++pause_calls;
    last_pause = paused;
  }
  void OnApplicationFocus(bool) override { ++focus_calls; }
  void OnApplicationQuit() override { ++quit_calls; }
};

// Invoke finds methods by text, so a method needs this registration before its name can be used.
NOX_INVOKABLE(Counter, Ping);
NOX_INVOKABLE(Counter, Pong);

// Inherits Counter's invokable methods.
class DerivedCounter : public Counter {};

class FrameLoop : public testing_support::EngineTest {};

TEST_F(FrameLoop, TimeAdvancesScaledAndUnscaled) {
  struct Step {
    float dt;
    float scale;
    float time;
    float delta;
    float unscaled_time;
  };
  // Each row builds on the ones before it. In the second, 0.25 at scale 2 adds 0.5 to the scaled
  // time, giving 0.75, while the unscaled time only reaches 0.5.
  const Step steps[] = {
      {0.25f, 1.0f, 0.25f, 0.25f, 0.25f},
      {0.25f, 2.0f, 0.75f, 0.5f, 0.5f},
      {0.5f, 0.0f, 0.75f, 0.0f, 1.0f},  // frozen
      {0.125f, 1.0f, 0.875f, 0.125f, 1.125f},
  };
  int64_t frame = 0;
  for (const Step& s : steps) {
    Time::set_timeScale(s.scale);
    Engine::Tick(s.dt);
    ++frame;
    EXPECT_FLOAT_EQ(Time::time(), s.time);
    EXPECT_FLOAT_EQ(Time::deltaTime(), s.delta);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), s.unscaled_time);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), s.dt);
    EXPECT_EQ(Time::frameCount(), frame);
  }
  // Real time moves on without a Tick.
  const float before = Time::realtimeSinceStartup();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(Time::realtimeSinceStartup() - before, 0.004f);
  // A negative scale is stored as zero, so scaled time cannot run backwards.
  Time::set_timeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FrameLoop, FixedStepsFollowAccumulatedScaledTime) {
  auto* c = SceneObject::Create("c")->AddComponent<Counter>();
  struct Step {
    float dt;
    float scale;
    int total_steps;
  };
  // The totals are cumulative. The 0.01 left after the third row survives the frozen frame, and
  // 0.004 + 0.004 + 0.002 then fills it up to 0.02 for the fourth step.
  const Step steps[] = {
      {0.01f, 1.0f, 0},  {0.01f, 1.0f, 1},  // 0.02 accumulated
      {0.05f, 1.0f, 3},                     // 0.07: two more, 0.01 left over
      {0.5f, 0.0f, 3},                      // frozen time makes no steps
      {0.004f, 1.0f, 3}, {0.004f, 1.0f, 3}, {0.002f, 1.0f, 4},
  };
  for (const Step& s : steps) {
    Time::set_timeScale(s.scale);
    Engine::Tick(s.dt);
    EXPECT_EQ(c->fixed, s.total_steps) << "after dt " << s.dt;
  }
  EXPECT_FLOAT_EQ(c->fixed_delta_seen, 0.02f);
  Time::set_fixedDeltaTime(0.0f);  // refused: would spin forever
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FrameLoop, InvokeRunsOnScaledTimeAfterUpdateInDueOrder) {
  std::vector<std::string> trace;
  auto* c = SceneObject::Create("c")->AddComponent<Counter>();
  c->trace = &trace;
  // The later one is queued first, so the order seen below must come from the due times and not
  // from the order of the calls.
  c->Invoke("Pong", 0.5f);
  c->Invoke("Ping", 0.25f);
  EXPECT_TRUE(c->IsInvoking());
  EXPECT_TRUE(c->IsInvoking("Ping"));

  Engine::Tick(0.125f);
  EXPECT_EQ(c->pings, 0);
  Time::set_timeScale(0.0f);
  // Five unscaled seconds go by, far beyond both delays, yet scaled time stays at 0.125.
  for (int i = 0; i < 5; ++i) Engine::Tick(1.0f);
  EXPECT_EQ(c->pings, 0) << "time scale 0 freezes invokes";
  Time::set_timeScale(1.0f);
  trace.clear();
  // Scaled time goes from 0.125 to 0.625, past both 0.25 and 0.5.
  Engine::Tick(0.5f);  // both due in this frame: earliest first, between Update and LateUpdate
  EXPECT_EQ(trace, (std::vector<std::string>{"Update", "Ping", "Pong", "LateUpdate"}));
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(FrameLoop, InvokeCancelDisabledDestroyedAndUnknown) {
  testing_support::ConsoleCapture console;
  auto* c = SceneObject::Create("c")->AddComponent<Counter>();
  c->Invoke("Ping", 0.1f);
  c->Invoke("Pong", 0.1f);
  // Cancelling by name leaves other pending invokes of the same behaviour alone; the form without
  // a name, used further down, drops them all.
  c->CancelInvoke("Ping");
  EXPECT_FALSE(c->IsInvoking("Ping"));
  EXPECT_TRUE(c->IsInvoking("Pong"));
  c->set_enabled(false);  // invokes run whatever the enabled state
  Engine::Tick(0.25f);
  EXPECT_EQ(c->pings, 0);
  EXPECT_EQ(c->pongs, 1);

  c->Invoke("Ping", 0.1f);
  c->CancelInvoke();
  Engine::Tick(0.25f);
  EXPECT_EQ(c->pings, 0);

  auto* d = SceneObject::Create("d")->AddComponent<DerivedCounter>();
  d->Invoke("Ping", 0.0f);
  Engine::Tick(0.01f);
  EXPECT_EQ(d->pings, 1) << "a derived class finds its base's methods";

  d->Invoke("Ping", 0.1f);
  engine::Object::Destroy(d->sceneObject());
  // This frame ends before the 0.1 delay is over, so the object goes away with its invoke still
  // pending. The next frame passes the due time.
  Engine::Tick(0.01f);
  Engine::Tick(0.5f);  // nothing left to call; must not touch freed memory

  // An unknown name queues nothing and logs one warning.
  c->Invoke("NoSuchMethod", 0.0f);
  EXPECT_FALSE(c->IsInvoking());
  EXPECT_EQ(console.Count(engine::LogType::Warning, "NoSuchMethod"), 1);
}

TEST_F(FrameLoop, ApplicationCallbacksReachEveryLiveBehaviour) {
  auto* on = SceneObject::Create("on")->AddComponent<Counter>();
  auto* disabled = SceneObject::Create("disabled")->AddComponent<Counter>();
  disabled->set_enabled(false);
  SceneObject* inactive = SceneObject::Create("inactive");
  auto* hidden = inactive->AddComponent<Counter>();
  inactive->SetActive(false);

  Engine::SendApplicationPause(true);
  Engine::SendApplicationFocus(false);
  Engine::SendApplicationQuit();
  EXPECT_EQ(on->pause_calls, 1);
  EXPECT_TRUE(on->last_pause);
  EXPECT_EQ(on->focus_calls, 1);
  EXPECT_EQ(on->quit_calls, 1);
  // Neither a disabled behaviour nor one on an inactive object gets these callbacks, unlike
  // invokes, which ignore the enabled state.
  for (Counter* c : {disabled, hidden}) EXPECT_EQ(c->pause_calls + c->focus_calls + c->quit_calls, 0);
}

class Quitter : public engine::Behaviour {
 public:
  int at_frame = 3;
  // The counters are static because Run destroys the object before the test can read them.
  static inline int quit_calls = 0;
  static inline int destroyed = 0;

 protected:
  void Update() override {
    if (Time::frameCount() == at_frame) Engine::Quit();
  }
  void OnApplicationQuit() override { ++quit_calls; }
  void OnDestroy() override { ++destroyed; }
};

TEST_F(FrameLoop, RunStopsOnQuitFrameLimitOrPredicateThenShutsDown) {
  struct Case {
    int quit_at;
    int64_t max_frames;
    int predicate_at;
    int64_t frames;
  };
  // A frame limit of 0 means no limit. A quit frame of 99 keeps the behaviour out of the cases
  // that end for another reason.
  const Case cases[] = {
      {3, 0, 0, 3},    // Quit from a behaviour
      {99, 5, 0, 5},   // frame limit
      {99, 0, 4, 4},   // the caller's predicate
  };
  for (const Case& c : cases) {
    // Frame counts are compared with absolute numbers, so each case has to start from a fresh
    // engine.
    Engine::Reset();
    Quitter::quit_calls = 0;
    Quitter::destroyed = 0;
    SceneObject::Create("q")->AddComponent<Quitter>()->at_frame = c.quit_at;
    auto predicate = [&] { return c.predicate_at > 0 && Time::frameCount() >= c.predicate_at; };
    // The frame in which the stop is asked for still counts: Quit during frame 3 makes Run return
    // 3.
    EXPECT_EQ(Engine::Run(1000.0f, c.max_frames, predicate), c.frames);
    EXPECT_EQ(Quitter::quit_calls, 1);
    EXPECT_EQ(Quitter::destroyed, 1);
    EXPECT_TRUE(SceneObject::Roots().empty());
  }
}

TEST_F(FrameLoop, RunKeepsTheTargetRate) {
  const float start = Time::realtimeSinceStartup();
  EXPECT_EQ(Engine::Run(100.0f, 10), 10);
  const float elapsed = Time::realtimeSinceStartup() - start;
  EXPECT_GE(elapsed, 0.085f);  // nine sleeps of 10 ms between ten frames
  // The upper bound is generous so that a busy machine does not fail the test.
  EXPECT_LT(elapsed, 1.0f);
}

TEST_F(FrameLoop, AnAskedTargetFrameRateReplacesTheStartingRate) {
  // At 50 frames a second, the gaps take 20 ms each in place of the 1 ms that the rate passed to
  // Run would give.
  engine::TargetFrameRate::set_value(50);
  const float start = Time::realtimeSinceStartup();
  EXPECT_EQ(Engine::Run(1000.0f, 6), 6);
  const float slowed = Time::realtimeSinceStartup() - start;
  engine::TargetFrameRate::set_value(-1);  // left to the platform: the starting rate again
  const float again = Time::realtimeSinceStartup();
  EXPECT_EQ(Engine::Run(1000.0f, 6), 6);
  const float fast = Time::realtimeSinceStartup() - again;
  EXPECT_GE(slowed, 0.095f);  // five sleeps of 20 ms
  EXPECT_LT(fast, 0.09f);
}

TEST_F(FrameLoop, DispatcherRunsPostedWorkAtTheEndOfTheFrame) {
  testing_support::ConsoleCapture console;
  std::vector<std::string> trace;
  auto* c = SceneObject::Create("c")->AddComponent<Counter>();
  c->trace = &trace;
  std::thread worker([&] {
    engine::MainThreadDispatcher::Post([&] {
      trace.push_back("posted");
      // Work posted by running work waits for the next frame, so work that keeps posting itself
      // cannot hold one frame forever.
      engine::MainThreadDispatcher::Post([&] { trace.push_back("next frame"); });
    });
    engine::MainThreadDispatcher::Post([] { throw std::runtime_error("bad work"); });
  });
  // Joining first makes the pending count definite. It is 2, since the nested post does not exist
  // until the outer one runs.
  worker.join();
  EXPECT_EQ(engine::MainThreadDispatcher::pending(), 2u);
  Engine::Tick(0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "posted"}));
  // The throwing item is logged and does not stop the frame.
  EXPECT_TRUE(console.Contains("bad work"));
  Engine::Tick(0.01f);
  EXPECT_EQ(trace.back(), "next frame");
  EXPECT_TRUE(engine::MainThreadDispatcher::IsMainThread());
}

TEST(ThreadPoolTest, RunsEverythingOnItsThreadsAndSurvivesThrowingWork) {
  testing_support::ConsoleCapture console;
  std::atomic<int> done{0};
  std::atomic<int> concurrent{0};
  std::atomic<int> peak{0};
  {
    engine::ThreadPool pool(3);
    EXPECT_EQ(pool.threadCount(), 3u);
    for (int i = 0; i < 200; ++i) {
      pool.Post([&, i] {
        const int now = ++concurrent;
        int seen = peak.load();
        // Raises the peak to the current count. A failed exchange reloads seen, so the loop ends
        // once another thread has stored a value at least as high.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        // True for 0, 50, 100 and 150, so four items throw and 196 finish. The running count is
        // lowered before the throw, because the lines below are skipped.
        if (i % 50 == 0) {
          --concurrent;
          throw std::runtime_error("work failed");
        }
        ++done;
        --concurrent;
      });
    }
    // Work that threw must count as finished too, or this wait would never end.
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 196);
    // No wait follows these ten, so reaching 206 depends on the destructor running what is still
    // queued.
    for (int i = 0; i < 10; ++i) pool.Post([&] { ++done; });
  }  // the destructor finishes what was posted
  EXPECT_EQ(done.load(), 206);
  EXPECT_LE(peak.load(), 3);
  EXPECT_EQ(console.Count(engine::LogType::Exception, "work failed"), 4);
}

}  // namespace
