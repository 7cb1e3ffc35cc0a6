/*
 * Drives a ParticleTimeControl with fixed frames and counts how often its completion callback
 * fires. Build makes the object tree and wakes the control with its fields set, Frames ticks the
 * engine, and the tests compare completions, the running time and the restart counts of the
 * particle systems. Steps of 0.5 add up exactly in floating point, so a duration of 2.0 is met on
 * the fourth frame and not one later.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/lua/lua_env.h"
#include "scripting/relays/particle_time_control.h"
#include "support/engine_fixture.h"

namespace {

using engine::ParticleSystem;

class ParticleTime : public testing_support::EngineTest {
 protected:
  // A control on `root` with one particle system on the root, one on an
  // active child and one on an inactive child; the fields are set before it wakes.
  ParticleTimeControl* Build(float duration, bool startOnBegin) {
    root = Make("effect");
    // Holding activation keeps the components from waking as they are added. What the control does
    // on waking depends on startOnBegin, so the release has to come after the last field is set.
    root->HoldActivation(true);
    own = root->AddComponent<ParticleSystem>();
    child = Make("spark", root)->AddComponent<ParticleSystem>();
    auto* off = Make("off", root);
    off->SetActive(false);
    hidden = off->AddComponent<ParticleSystem>();
    auto* control = root->AddComponent<ParticleTimeControl>();
    control->duration = duration;
    control->startOnBegin = startOnBegin;
    control->OnComplete(std::function<void()>([this] { ++completions; }));
    root->HoldActivation(false);
    return control;
  }
  static void Frames(int n, float dt = 0.5f) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }

  engine::SceneObject* root = nullptr;
  ParticleSystem* own = nullptr;
  ParticleSystem* child = nullptr;
  ParticleSystem* hidden = nullptr;
  int completions = 0;
};

TEST_F(ParticleTime, CompletesEveryDurationOfScaledTime) {
  ParticleTimeControl* control = Build(2.0f, false);
  // Three frames give 1.5, short of 2.0; the fourth reaches 2.0, fires the callback and puts time
  // back to 0.
  Frames(3);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(control->time, 0.0f);
  Frames(4);
  EXPECT_EQ(completions, 2);

  engine::Time::set_timeScale(0.0f);
  Frames(20);
  EXPECT_EQ(completions, 2) << "frozen game time never completes";
  // The scale is static state that outlasts the control, so it goes back to 1 here.
  engine::Time::set_timeScale(1.0f);
}

TEST_F(ParticleTime, ADurationOfZeroCompletesEveryFrame) {
  Build(0.0f, false);
  Frames(3);
  EXPECT_EQ(completions, 3);
}

TEST_F(ParticleTime, DisablingPausesTheCount) {
  ParticleTimeControl* control = Build(2.0f, false);
  // The count stands at 1.5 and is kept through the ten disabled frames, so one more frame reaches
  // 2.0.
  Frames(3);
  control->set_enabled(false);
  Frames(10);
  EXPECT_EQ(completions, 0);
  control->set_enabled(true);
  Frames(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(ParticleTime, StartOnBeginRestartsTheActiveSystemsOnEveryEnable) {
  ParticleTimeControl* control = Build(2.0f, true);
  ASSERT_EQ(control->particles.size(), 2u) << "the inactive child's system is left out";
  EXPECT_EQ(own->restartCount(), 1);
  EXPECT_EQ(child->restartCount(), 1);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(hidden->restartCount(), 0);

  Frames(3);
  control->set_enabled(false);
  control->set_enabled(true);
  EXPECT_FLOAT_EQ(control->time, 0.0f);
  EXPECT_EQ(own->restartCount(), 2);
  // Carried on from 1.5, the count would pass 2.0 and complete; started again from 0 it gets to
  // 1.5.
  Frames(3);
  EXPECT_EQ(completions, 0) << "the enable restarted the period";
}

TEST_F(ParticleTime, StartOnBeginSetAfterWakingRestartsNothing) {
  ParticleTimeControl* control = Build(2.0f, false);
  control->startOnBegin = true;
  control->set_enabled(false);
  control->set_enabled(true);
  // The list is filled on waking if startOnBegin is set by then, so the later enable finds no
  // system to restart.
  EXPECT_TRUE(control->particles.empty());
  EXPECT_EQ(own->restartCount(), 0);
}

TEST_F(ParticleTime, ScriptsSetTheFieldsAndTheCallback) {
  ParticleTimeControl* control = Build(5.0f, false);
  engine::lua::LuaEnv env;
  env.SetGlobal("control", control);
  ASSERT_TRUE(env.DoString(R"(
    done = 0
    control.duration = 1
    control.startOnBegin = true
    control:OnComplete(function() done = done + 1 end)
  )"));
  EXPECT_FLOAT_EQ(control->duration, 1.0f);
  EXPECT_TRUE(control->startOnBegin);
  // Four frames make 2.0 of time, which holds two periods of the new duration 1.
  Frames(4);
  auto done = env.DoString("return done");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->at(0).AsNumber(), 2);
  EXPECT_EQ(completions, 0) << "the script's callback replaced the native one";
}

}  // namespace
