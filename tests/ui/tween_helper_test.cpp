/*
 * Starts tweens through the C++ helpers and from Lua, then checks the values they leave on a
 * transform. Most checks finish the tweens at once, so they test end values without stepping time;
 * the script test advances the tween engine by hand to see the stages between. Running tweens are
 * held in static state, which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/math/rotation.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/tween/tween_helper.h"
#include "ui/ui_bindings.h"

namespace {

using engine::TweenEngine;
using Orrin::UI::TweenHelper;
using Orrin::UI::TweenHelperEx;

class TweenHelperTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // Tweens are dropped before the base fixture tears down the scene that holds their targets.
    TweenEngine::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(TweenHelperTest, TargetsResolveLikeTheFacadeAndAMissingOneStartsNothing) {
  engine::SceneObject* object = Make("Label");
  auto* text = object->AddComponent<engine::Text>();
  engine::Tween* by_component = TweenHelper::DOLocalMove(text, 4, 0, 0, 1.0f, false);
  ASSERT_NE(by_component, nullptr);
  // A component is only a way to name the target: the tween is bound to the transform of its
  // object.
  EXPECT_EQ(by_component->target(), object->transform()->Ref());
  EXPECT_EQ(TweenHelper::DOMove(nullptr, 1, 1, 1, 1.0f), nullptr);
  engine::SceneObject* gone = Make("Gone");
  engine::Object::DestroyImmediate(gone);
  // Only the first tween counts; the call with a null target added none.
  EXPECT_EQ(TweenEngine::ActiveTweens(), 1);
}

TEST_F(TweenHelperTest, EveryShortcutDrivesItsValue) {
  engine::Transform* t = Make("Mover")->transform();
  // Killing with true first completes the tweens, so each value lands on its end without an
  // Update.
  auto finish = [] { TweenEngine::KillAll(true); };
  TweenHelper::DOScale(t, 2, 3, 4, 1.0f);
  finish();
  EXPECT_EQ(t->localScale(), glm::vec3(2, 3, 4));
  TweenHelperEx::DoRotateQuaternionByEuler(*t, 0, 90, 0, 1.0f);
  finish();
  EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
  TweenHelper::DOLocalRotate(t, 0, 0, 30, 1.0f, 3);
  finish();
  // The earlier 90-degree turn is kept and the 30 degrees are added in the object's own axes. The
  // absolute dot product is compared because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), engine::math::FromEuler({0, 90, 0}) * engine::math::FromEuler({0, 0, 30}))), 1.0f, 1e-4f);
  t->set_localRotation({1, 0, 0, 0});
  // Both turns run together from no rotation and add up, 20 + 25 = 45, where plain rotation tweens
  // would compete for the value.
  TweenHelperEx::DoBlendableLocalRotateBy(*t, 0, 20, 0, 1.0f, 0);
  TweenHelper::DOBlendableLocalRotateBy(t, 0, 25, 0, 1.0f, 0);
  finish();
  EXPECT_NEAR(t->localEulerAngles().y, 45.0f, 1e-3f);
  t->set_localPosition({0, 0, 0});
  // The two moves blend in the same way: (1, 0, 0) and (0, 1, 0) end at (1, 1, 0).
  TweenHelper::DOBlendableLocalMoveBy(t, 1, 0, 0, 1.0f, false);
  TweenHelperEx::DoBlendableLocalMoveBy(*t, 0, 1, 0, 1.0f, false);
  finish();
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 1, 0));
  TweenHelperEx::DoJump(*t, 5, 0, 0, 3.0f, 2, 1.0f, false);
  finish();
  EXPECT_EQ(t->position(), glm::vec3(5, 0, 0));
  TweenHelperEx::DoShakePosition(*t, 1, 1, 1, 0.5f, 10, 90.0f, false);
  finish();
  EXPECT_EQ(t->localPosition(), glm::vec3(5, 0, 0)) << "a shake ends where it began";
  // The rotation is still 45 degrees here, so reading 0 shows that the tween ran. The given
  // quaternion has length 2 but describes no turn.
  TweenHelperEx::DoRotateQuaternion(*t, 0, 0, 0, 2, 1.0f);
  finish();
  EXPECT_NEAR(t->localEulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(TweenHelperTest, ScriptsShapeAndFollowTheTweensTheyStart) {
  engine::lua::BindEngineClasses();
  BindUiClasses();
  engine::SceneObject* object = Make("Panel");
  engine::lua::LuaEnv env;
  env.SetGlobal("panel", object);
  env.SetGlobal("other", Make("Other"));
  // Two loops of one second, out and back, make the tween last 2 s. The chained calls work because
  // each setter returns the tween. A bad ease raises a Lua error, which pcall turns into false.
  ASSERT_TRUE(env.DoString(R"(
    local H = Orrin.UI.TweenHelper
    done, steps = 0, 0
    local t = H.DOLocalMove(panel, 10, 0, 0, 1)
    t:SetEase(engine.Ease.Linear):SetLoops(2, engine.LoopType.Yoyo)
     :OnStepComplete(function() steps = steps + 1 end)
     :OnComplete(function() done = done + 1 end)
    tween = t
    missing = H.DOMove(nil, 1, 2, 3, 1)
    jump = other.transform:DoLocalJump(0, 0, 0, 2, 1, 1)
    ok = pcall(function() t:SetEase(31) end)
  )"));
  EXPECT_FALSE(env.GetGlobal<bool>("ok").value_or(true)) << "31 is no ease";
  EXPECT_FALSE(env.GetGlobal<engine::Object*>("missing").value_or(nullptr));
  // The steps reach 0.5 s, 1.5 s and 2.5 s: half-way out, half-way back, and past the end. Two
  // loops give two step callbacks but one completion.
  TweenEngine::Update(0.5f);
  EXPECT_NEAR(object->transform()->localPosition().x, 5.0f, 1e-4f);
  TweenEngine::Update(1.0f);
  EXPECT_NEAR(object->transform()->localPosition().x, 5.0f, 1e-4f) << "half-way back";
  TweenEngine::Update(1.0f);
  EXPECT_EQ(env.GetGlobal<int>("done"), 1);
  EXPECT_EQ(env.GetGlobal<int>("steps"), 2);
  // The global still holds the Lua value, but the native tween behind it has ended.
  const auto alive = env.DoString("return native.isalive(tween)");
  ASSERT_TRUE(alive);
  EXPECT_FALSE((*alive)[0].AsBool()) << "a finished tween is gone for the scripts too";
}

}  // namespace
