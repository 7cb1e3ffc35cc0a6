/*
 * Drives the tween engine by hand, with fixed time steps and no frame loop, and checks the values
 * it writes to transforms and images. A test starts a tween through a factory call, chains its
 * settings, advances time with Update and compares the target with numbers worked out from the
 * ease. Later tests cover killing tweens, destroyed targets and callbacks that change the set of
 * tweens while it is being walked. The running tweens are static state of TweenEngine, so the
 * fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/object/scene_object.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::TweenEngine;

class TweenEngineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    t_ = Make("mover")->transform();
  }
  void TearDown() override {
    // Clear runs kill callbacks, and by now the test body has returned. A tween left alive by a
    // test must therefore have no OnKill that captures the test's locals.
    TweenEngine::Clear();
    EngineTest::TearDown();
  }
  static void Run(float seconds, float step = 0.05f) {
    // Twenty float additions of 0.05 can end just below 1.0; the small margin stops that from
    // adding a 21st step.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) TweenEngine::Update(step);
  }
  engine::Transform* t_ = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenEngineTest, AMoveFollowsItsEaseThenCompletesOnceAndIsFreed) {
  t_->set_localPosition({1, 0, 0});
  int started = 0, updates = 0, completed = 0, killed = 0;
  engine::Tween* tween = TweenEngine::LocalMove(t_, {5, 0, 0}, 1.0f);
  EXPECT_EQ(tween->ease(), Ease::OutQuad) << "the engine's default ease";
  tween->SetEase(Ease::InQuad)
      .OnStart([&] { ++started; })
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completed; })
      .OnKill([&] { ++killed; });
  // The handle notices when the tween is freed. The raw pointer doesn't, so it must not be used
  // after the Update that ends the tween.
  engine::Handle<engine::Tween> handle(tween);
  TweenEngine::Update(0.5f);
  // Half the time under InQuad is a quarter of the way: 1 + 4 * 0.25 = 2.
  EXPECT_NEAR(t_->localPosition().x, 1.0f + 4.0f * 0.25f, 1e-5f);
  EXPECT_NEAR(tween->ElapsedPercentage(), 0.5f, 1e-6f);
  // Brings the total to 1.25 seconds for a tween of 1 second. The last step still counts as an
  // update, hence two updates in all.
  TweenEngine::Update(0.75f);
  EXPECT_EQ(t_->localPosition(), glm::vec3(5, 0, 0)) << "the end is exact, the overrun dropped";
  EXPECT_EQ(started, 1);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(handle) << "an ended tween is freed";
  EXPECT_EQ(TweenEngine::ActiveTweens(), 0);
}

TEST_F(TweenEngineTest, ADelayHoldsTheStartValueUntilItPasses) {
  int started = 0;
  engine::Vector3Tween* tween = TweenEngine::LocalMove(t_, {2, 0, 0}, 1.0f);
  tween->SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
  TweenEngine::Update(0.25f);
  EXPECT_EQ(t_->localPosition().x, 0.0f);
  EXPECT_EQ(started, 0);
  t_->set_localPosition({1, 0, 0});  // moved during the delay: the tween starts from here
  // Of the 0.75 seconds so far, 0.5 are delay and 0.25 play. From the new start at 1 to the end at
  // 2 that gives 1 + 0.25 = 1.25.
  TweenEngine::Update(0.5f);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(t_->localPosition().x, 1.25f, 1e-5f) << "the rest of the step counts after the delay";
}

TEST_F(TweenEngineTest, LoopsRestartYoyoAndIncrement) {
  // Half way through the second loop, Restart is at 1 on its way up again, Yoyo at 1 on its way
  // back from 2, and Incremental at 2 + 1 = 3. They end at 2, 0 and 4.
  struct Case {
    LoopType type;
    float at_half_of_second_loop;
    float at_end;
  } cases[] = {{LoopType::Restart, 1.0f, 2.0f}, {LoopType::Yoyo, 1.0f, 0.0f}, {LoopType::Incremental, 3.0f, 4.0f}};
  for (const Case& c : cases) {
    t_->set_localPosition({0, 0, 0});
    int steps = 0, completed = 0;
    TweenEngine::LocalMove(t_, {2, 0, 0}, 1.0f)
        ->SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    TweenEngine::Update(1.5f);
    EXPECT_NEAR(t_->localPosition().x, c.at_half_of_second_loop, 1e-5f) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 1);
    // Reaches 2.5 seconds, past both loops. The overrun must not start a third loop, and the tween
    // ends here, so the next case begins with none running.
    TweenEngine::Update(1.0f);
    EXPECT_NEAR(t_->localPosition().x, c.at_end, 1e-5f) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenEngineTest, EndlessLoopsNeverCompleteUntilKilledWithCompletion) {
  int completed = 0;
  engine::Tween* tween = TweenEngine::LocalMove(t_, {1, 0, 0}, 0.5f);
  tween->SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  // Ten seconds hold 20 loops of half a second each.
  Run(10.0f);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_EQ(tween->CompletedLoops(), 20);
  EXPECT_EQ(completed, 0);
  // An endless tween has no end of its own, but killing it with completion still runs OnComplete.
  // The pointer is read once more below, so Kill has to leave the object readable.
  tween->Kill(true);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenEngineTest, PauseGotoAndRestart) {
  engine::Tween* tween = TweenEngine::LocalMove(t_, {4, 0, 0}, 2.0f);
  tween->SetEase(Ease::Linear);
  // Goto moves the target at once, without an Update, and leaves the tween paused at 1 of 2
  // seconds. After Play another 0.5 seconds bring it to 4 * 1.5 / 2 = 3.
  tween->Goto(1.0f);
  EXPECT_NEAR(t_->localPosition().x, 2.0f, 1e-5f);
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(t_->localPosition().x, 2.0f, 1e-5f) << "a jump does not play";
  tween->Play();
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(t_->localPosition().x, 3.0f, 1e-5f);
  // Restart writes the start value straight away and would play on, so Pause is needed to hold it
  // at 0.
  tween->Restart();
  EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-5f);
  tween->Pause();
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-5f);
}

// Blendable moves add their own change since the last step instead of writing a position, so two
// can share a target. After 0.25 seconds the first has added a quarter of 1 to x and the second
// half of 2 to y.
TEST_F(TweenEngineTest, BlendableMovesAddUpAndSnappingRounds) {
  t_->set_position({10, 0, 0});
  TweenEngine::BlendableMoveBy(t_, {1, 0, 0}, 1.0f)->SetEase(Ease::Linear);
  TweenEngine::BlendableMoveBy(t_, {0, 2, 0}, 0.5f)->SetEase(Ease::Linear);
  TweenEngine::Update(0.25f);
  ExpectNear(t_->position(), {10.25f, 1.0f, 0.0f});
  Run(1.0f);
  ExpectNear(t_->position(), {11, 2, 0});

  t_->set_localPosition({0, 0, 0});
  TweenEngine::LocalMove(t_, {10, 0, 0}, 1.0f, true)->SetEase(Ease::Linear);
  // Linear progress gives 3.3, which snapping rounds to 3.
  TweenEngine::Update(0.33f);
  EXPECT_EQ(t_->localPosition().x, 3.0f);
}

TEST_F(TweenEngineTest, RotateModesTakeTheirWay) {
  auto yaw_at_half = [&](RotateMode mode, float to) {
    // The first number is w, so this is the identity. Each mode has to start from the same
    // rotation to be comparable.
    t_->set_localRotation({1, 0, 0, 0});
    TweenEngine::LocalRotate(t_, {0, to, 0}, 1.0f, mode)->SetEase(Ease::Linear);
    TweenEngine::Update(0.5f);
    const float yaw = t_->localEulerAngles().y;
    // Plays the tween to its end, so the next mode doesn't compete with it for the same target.
    TweenEngine::Update(0.5f);
    return yaw;
  };
  // 350 is the same heading as -10, and half of -10 reads back as 355. The next mode takes the
  // angle as given and passes 175.
  EXPECT_NEAR(yaw_at_half(RotateMode::Fast, 350.0f), 355.0f, 1e-2f) << "the short way, backwards";
  EXPECT_NEAR(yaw_at_half(RotateMode::FastBeyond360, 350.0f), 175.0f, 1e-2f);
  EXPECT_NEAR(yaw_at_half(RotateMode::WorldAxisAdd, 90.0f), 45.0f, 1e-2f);
  EXPECT_NEAR(t_->localEulerAngles().y, 90.0f, 1e-2f);

  // Adding about the object's own axes differs from adding about its parent's once it is tilted.
  const glm::quat tilt = engine::math::FromEuler({0, 0, 90});
  for (RotateMode mode : {RotateMode::WorldAxisAdd, RotateMode::LocalAxisAdd}) {
    t_->set_localRotation(tilt);
    TweenEngine::LocalRotate(t_, {0, 90, 0}, 1.0f, mode);
    Run(1.0f);
    const glm::quat turn = engine::math::FromEuler({0, 90, 0});
    // Multiplying on the right turns about the object's own tilted axes, on the left about the
    // parent's.
    const glm::quat expected = mode == RotateMode::LocalAxisAdd ? tilt * turn : turn * tilt;
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts as
    // equal.
    EXPECT_NEAR(std::abs(glm::dot(t_->localRotation(), expected)), 1.0f, 1e-4f) << static_cast<int>(mode);
  }

  t_->set_rotation({1, 0, 0, 0});
  TweenEngine::RotateQuaternion(t_, engine::math::FromEuler({0, 0, 90}), 1.0f)->SetEase(Ease::Linear);
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(t_->eulerAngles().z, 45.0f, 1e-2f);
}

TEST_F(TweenEngineTest, BlendableRotationsAddUp) {
  t_->set_localRotation({1, 0, 0, 0});
  TweenEngine::BlendableLocalRotateBy(t_, {0, 30, 0}, 1.0f)->SetEase(Ease::Linear);
  TweenEngine::BlendableLocalRotateBy(t_, {0, 60, 0}, 0.5f)->SetEase(Ease::Linear);
  // Long enough for both, so the sum is 30 + 60 = 90 although they end at different times.
  Run(1.0f);
  EXPECT_NEAR(t_->localEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenEngineTest, ShakesStayWithinTheirStrengthAndEndAtTheStart) {
  // A fixed seed makes the random swings the same in each run, so the comparison of early and late
  // ones can't fail by chance.
  engine::Random::InitState(7);
  t_->set_localPosition({3, 4, 5});
  engine::VibrateTween* shake = TweenEngine::ShakeLocalPosition(t_, {1, 2, 0}, 1.0f, 10, 90.0f, false, true);
  // Ten swings in one second give 11 points. The first and last are zero, which brings the target
  // back to where it began.
  ASSERT_EQ(shake->points().size(), 11u);
  EXPECT_EQ(shake->points().front(), glm::vec3(0));
  EXPECT_EQ(shake->points().back(), glm::vec3(0));
  // Early takes the largest swing of points 1 to 3, late that of the points from 4 on, without the
  // closing zero.
  float early = 0.0f, late = 0.0f;
  for (size_t i = 1; i + 1 < shake->points().size(); ++i) {
    const glm::vec3 p = shake->points()[i];
    EXPECT_LE(std::abs(p.x), 1.0f + 1e-5f);
    EXPECT_LE(std::abs(p.y), 2.0f + 1e-5f);
    EXPECT_EQ(p.z, 0.0f) << "no strength, no shake on that axis";
    (i < 4 ? early : late) = std::max(i < 4 ? early : late, glm::length(p));
  }
  EXPECT_GT(early, late) << "fading out";
  bool moved = false;
  // Nineteen steps stop at 0.95 seconds, just before the end. The next Update passes it, and the
  // start must then be restored exactly.
  for (int i = 0; i < 19; ++i) {
    TweenEngine::Update(0.05f);
    moved = moved || t_->localPosition() != glm::vec3(3, 4, 5);
  }
  EXPECT_TRUE(moved);
  TweenEngine::Update(0.1f);
  EXPECT_EQ(t_->localPosition(), glm::vec3(3, 4, 5));

  engine::VibrateTween* steady = TweenEngine::ShakeScale(t_, {1, 1, 1}, 1.0f, 10, 45.0f, false);
  // The length is 1, the strength per axis, and not the length of (1,1,1). Both end points are
  // left out because they are zero.
  for (size_t i = 1; i + 1 < steady->points().size(); ++i)
    EXPECT_NEAR(glm::length(steady->points()[i]), 1.0f, 1e-4f) << "without fading every swing is full strength";
}

TEST_F(TweenEngineTest, APunchSwingsTowardsItsDirectionAndBack) {
  // The first swing reaches the full punch. The second goes the other way, limited by the
  // elasticity of 0.5 to 0.5 * 0.5 = 0.25.
  engine::VibrateTween* punch = TweenEngine::PunchScale(t_, {0.5f, 0.5f, 0}, 1.0f, 4, 0.5f);
  ASSERT_EQ(punch->points().size(), 5u);
  EXPECT_EQ(punch->points()[1], glm::vec3(0.5f, 0.5f, 0));
  EXPECT_LT(punch->points()[2].x, 0.0f) << "back past the start";
  EXPECT_GT(punch->points()[2].x, -0.5f * 0.5f - 1e-6f) << "by the elasticity at most";
  Run(1.0f);
  EXPECT_EQ(t_->localScale(), glm::vec3(1));
}

TEST_F(TweenEngineTest, AJumpHopsOnItsWayToTheEnd) {
  t_->set_position({0, 0, 0});
  // Two hops of height 2 share the second, so each lasts 0.5. At 0.25 the first is at its peak
  // with x = 1, and at 0.5 it lands with x = 2. At 0.625 the second is a quarter done: 4 * 2 *
  // 0.25 * 0.75 = 1.5.
  TweenEngine::Jump(t_, {4, 0, 0}, 2.0f, 2, 1.0f)->SetEase(Ease::Linear);
  TweenEngine::Update(0.25f);
  ExpectNear(t_->position(), {1, 2, 0});
  TweenEngine::Update(0.25f);
  ExpectNear(t_->position(), {2, 0, 0});
  TweenEngine::Update(0.125f);
  ExpectNear(t_->position(), {2.5f, 1.5f, 0});
  TweenEngine::Update(0.5f);
  ExpectNear(t_->position(), {4, 0, 0});
}

TEST_F(TweenEngineTest, ColourAndFadeOfAGraphic) {
  auto* image = Make("img")->AddComponent<engine::Image>();
  TweenEngine::Color(image, {0, 0, 0, 1}, 1.0f)->SetEase(Ease::Linear);
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-5f);
  TweenEngine::Update(0.5f);
  // Changes alpha alone: after a quarter of the time it is 0.75, while red stays at the 0 left by
  // the colour tween.
  TweenEngine::Fade(image, 0.0f, 1.0f)->SetEase(Ease::Linear);
  TweenEngine::Update(0.25f);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-5f);
  EXPECT_EQ(image->color.r, 0.0f);
}

TEST_F(TweenEngineTest, ATweenWhoseTargetIsDestroyedEndsWithoutCompleting) {
  engine::SceneObject* object = Make("gone");
  int completed = 0, killed = 0;
  TweenEngine::Scale(object->transform(), {2, 2, 2}, 1.0f)->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  // Gone before the first Update. The engine has to notice this rather than write to the target,
  // and it still runs OnKill so that owners can clean up.
  engine::Object::DestroyImmediate(object);
  TweenEngine::Update(2.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(TweenEngine::ActiveTweens(), 0);
  // No target means no tween, so a caller that may pass null must check the result before chaining
  // settings on it.
  EXPECT_EQ(TweenEngine::Move(nullptr, {1, 1, 1}, 1.0f), nullptr);
}

TEST_F(TweenEngineTest, KillByTargetStopsWithoutCompletingAndCallbacksMayStartTweens) {
  int completed = 0;
  TweenEngine::Scale(t_, {2, 2, 2}, 1.0f)->OnComplete([&] { ++completed; });
  EXPECT_EQ(TweenEngine::Kill(t_->Ref()), 1);
  TweenEngine::Update(2.0f);
  EXPECT_EQ(completed, 0);

  // The callback adds a tween while Update is still walking the running ones, so the walk must
  // survive a growing list.
  TweenEngine::LocalMove(t_, {1, 0, 0}, 0.5f)->OnComplete([&] {
    ++completed;
    TweenEngine::LocalMove(t_, {0, 0, 0}, 0.5f);
  });
  TweenEngine::Update(0.5f);
  EXPECT_EQ(completed, 1);
  // The finished tween is gone and the new one waits. Had it played the same 0.5 seconds at once,
  // it would be over and the count 0.
  EXPECT_EQ(TweenEngine::ActiveTweens(), 1);
  TweenEngine::Update(0.5f);
  EXPECT_EQ(t_->localPosition(), glm::vec3(0));
}

TEST_F(TweenEngineTest, CallbacksMayClearTheEngineOrKillEverythingWhileItWalks) {
  int killed = 0;
  // Clear is called from inside Update here, so the walk must not touch tweens after a callback
  // has removed them. The scale tween is only half done and must still get its OnKill.
  TweenEngine::LocalMove(t_, {1, 0, 0}, 0.5f)->OnComplete([] { TweenEngine::Clear(); });
  TweenEngine::Scale(t_, {2, 2, 2}, 1.0f)->OnKill([&] { ++killed; });
  TweenEngine::Update(0.5f);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(TweenEngine::ActiveTweens(), 0);

  TweenEngine::Scale(t_, {2, 2, 2}, 1.0f)->OnKill([&] {
    ++killed;
    TweenEngine::Scale(t_, {3, 3, 3}, 1.0f);
  });
  // Counts the one tween that was there at the call. If the walk also took the one started by the
  // callback, the count would be 2 and nothing would live on.
  EXPECT_EQ(TweenEngine::Kill(t_->Ref()), 1);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(TweenEngine::ActiveTweens(), 1) << "the tween a kill callback started lives on";
  EXPECT_EQ(TweenEngine::KillAll(true), 1);
  EXPECT_EQ(t_->localScale(), glm::vec3(3)) << "killed with completion: at its end";
}

}  // namespace
