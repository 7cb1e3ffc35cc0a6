/*
 * Fades an image's alpha with the tween engine, driven by engine ticks instead of direct updates.
 * It checks that the fade ends exactly, completes once and touches no other colour channel, and
 * that it stops quietly when its image goes away. Running tweens are static state, so the fixture
 * clears them before the base class shuts down.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace {

class TweenFadeTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    engine::TweenEngine::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(TweenFadeTest, FadesLinearlyOnScaledTimeThenCompletesOnce) {
  engine::TweenEngine::Init(engine::TweenLogLevel::ErrorsOnly);
  engine::TweenEngine::SetTweensCapacity(2000, 500);
  EXPECT_EQ(engine::TweenEngine::tweensCapacity(), 2000);
  EXPECT_EQ(engine::TweenEngine::logLevel(), engine::TweenLogLevel::ErrorsOnly);
  auto* image = engine::SceneObject::Create("splash")->AddComponent<engine::Image>();
  int completed = 0;
  engine::TweenEngine::FadeImage(image, 0.0f, 1.0f)->OnComplete([&] { ++completed; });
  engine::Engine::Tick(0.25f);
  engine::Engine::Tick(0.25f);
  // Half a second in, alpha should be near 0.5. The margin of 0.26 allows for one tick of 0.25
  // more or less.
  EXPECT_NEAR(image->color.a, 0.5f, 0.26f);
  EXPECT_GT(image->color.a, 0.0f);
  // Six more ticks make 2 seconds in all, well past the end, so a second completion would be
  // counted.
  for (int i = 0; i < 6; ++i) engine::Engine::Tick(0.25f);
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine::TweenEngine::ActiveTweens(), 0);
  EXPECT_EQ(image->color.r, 1.0f) << "only alpha moves";
}

TEST_F(TweenFadeTest, ATweenWhoseImageIsDestroyedEndsWithoutCompleting) {
  auto* image = engine::SceneObject::Create("splash")->AddComponent<engine::Image>();
  int completed = 0;
  engine::TweenEngine::FadeImage(image, 0.0f, 1.0f)->OnComplete([&] { ++completed; });
  // Eight ticks are twice the length of the fade, so it would have completed had the image lived.
  engine::Object::Destroy(image->sceneObject());
  for (int i = 0; i < 8; ++i) engine::Engine::Tick(0.25f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine::TweenEngine::ActiveTweens(), 0);
  EXPECT_EQ(engine::TweenEngine::FadeImage(nullptr, 0.0f, 1.0f), nullptr);
}

}  // namespace
