/*
 * Checks which wait objects Yielders shares between calls, and when a wait in fixed time ends. The
 * second part runs a coroutine on a component and ticks the engine until the coroutine notes the
 * fixed time at which it resumed.
 */
#include <gtest/gtest.h>

#include "core/timer/yielders.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using YieldersTest = testing_support::EngineTest;

TEST_F(YieldersTest, TimedWaitsAreSharedPerValueRealTimeWaitsAreNot) {
  EXPECT_EQ(&Yielders::WaitForSeconds(1.0f), &Yielders::WaitForSeconds(1.0f));
  EXPECT_NE(&Yielders::WaitForSeconds(1.0f), &Yielders::WaitForSeconds(2.0f));
  EXPECT_EQ(Yielders::WaitForSeconds(2.0f).seconds, 2.0f);
  auto a = Yielders::WaitForSecondsRealtime(1.0f);
  auto b = Yielders::WaitForSecondsRealtime(1.0f);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
}

class Waiter : public engine::Behaviour {
 public:
  engine::Routine Wait(float seconds) {
    co_await Yielders::WaitForFixedSeconds(seconds);
    doneAt = engine::Time::fixedTime();
  }
  // A negative value means the routine has not finished; fixed time never gets there.
  float doneAt = -1.0f;
};

TEST_F(YieldersTest, FixedSecondsEndOnceFixedTimeReachesTheTarget) {
  engine::Time::set_fixedDeltaTime(0.125f);
  auto* waiter = engine::SceneObject::Create("w")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->Wait(0.5f));
  // At 0.125 per step the target of 0.5 takes four fixed steps. The limit of eight ticks turns a
  // wait that never ends into a failed check instead of a hang.
  for (int i = 0; i < 8 && waiter->doneAt < 0.0f; ++i) engine::Engine::Tick(0.125f);
  EXPECT_FLOAT_EQ(waiter->doneAt, 0.5f);

  auto* instant = engine::SceneObject::Create("i")->AddComponent<Waiter>();
  // No tick follows, so the routine has to finish inside StartRoutine.
  instant->StartRoutine(instant->Wait(0.0f));
  EXPECT_GE(instant->doneAt, 0.0f) << "no wait for zero seconds";
  // The step is static engine state and would otherwise stay at 0.125 for later tests.
  engine::Time::set_fixedDeltaTime(0.02f);
}

}  // namespace
