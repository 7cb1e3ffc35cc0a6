/*
 * Drives tweens frame by frame and compares the values they write to their targets with figures
 * from straight or hand-made curves. A tween gets its range from SetData and its shape from
 * CurveGroups; Play shows the start values, and each engine tick then moves it through its delay,
 * one frame that only switches to Play, and the evaluated frames. Some tests call EvaluateTime
 * directly and need no ticks. The group tests build on the same helpers and check which member
 * carries the shared callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "ui/tween/one_tween_alpha.h"
#include "ui/tween/one_tween_group.h"
#include "ui/tween/one_tween_transform.h"
#include "ui/ui_bindings.h"

namespace {

using engine::AnimationCurve;
using OneTween::EOneTweenPlayState;
using OneTween::EOneTweenPlayStyle;
using OneTween::OneTweenAlpha;
using OneTween::OneTweenBase;
using OneTween::OneTweenGroup;
using OneTween::OneTweenPosition;

// A quarter is exact in binary, so four steps add up to exactly 1 s and the last frame lands on
// the end of the curve. On a range of 0 to 10 one step is 2.5.
constexpr float kStep = 0.25f;

class OneTweenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }
  // The time scale is global; a test that ends with it at 0 would freeze the next one.
  void TearDown() override {
    engine::Time::set_timeScale(1.0f);
    EngineTest::TearDown();
  }

  // A tween of the x position from 0 to 10 along a straight curve, not
  // played by itself.
  OneTweenPosition* MakeMover(EOneTweenPlayStyle style, float length = 1.0f, float delay = 0.0f) {
    auto* tween = Make("Mover")->AddComponent<OneTweenPosition>();
    tween->bAutoPlay = false;
    tween->mStyle = style;
    tween->mLength = length;
    tween->mDelay = delay;
    // The first three numbers are the start and the last three the end.
    tween->SetData(0, 0, 0, 10, 0, 0);
    // An empty curve reads 0, which would hold the tween at its start, so each axis gets a
    // straight one.
    for (auto& group : tween->CurveGroups) group.AnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
    return tween;
  }
  static float X(OneTweenBase* tween) { return tween->mTarget()->transform()->localPosition().x; }
  // The x position after each of `frames` frames.
  static std::vector<float> Run(OneTweenBase* tween, int frames, float dt = kStep) {
    // The position is read after the tick, so entry i is what frame i + 1 left behind.
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      engine::Engine::Tick(dt);
      xs.push_back(X(tween));
    }
    return xs;
  }
  static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops this helper before the loop could index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i + 1;
  }
};

TEST_F(OneTweenTest, AOnceTweenWaitsOutItsDelayThenRunsToTheEndAndFinishes) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once, 1.0f, 0.5f);
  // Away from both ends of the range, so the jump to the start value can be seen.
  tween->mTarget()->transform()->set_localPosition({4, 0, 0});
  int finished = 0;
  tween->Play([&] { ++finished; });
  EXPECT_EQ(X(tween), 0.0f) << "the start values show from Play on";

  // Two frames of delay (the progress may reach 1 and stay), the third only
  // switches to Play, the next ones evaluate.
  ExpectNear(Run(tween, 3), {0, 0, 0});
  EXPECT_EQ(tween->mCurState(), EOneTweenPlayState::Play);
  ExpectNear(Run(tween, 3), {2.5f, 5, 7.5f});
  EXPECT_EQ(finished, 0);
  // The frame that reaches the end also calls back, disables the tween and sets it to Stop.
  ExpectNear(Run(tween, 1), {10});
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tween->enabled());
  EXPECT_EQ(tween->mCurState(), EOneTweenPlayState::Stop);
  EXPECT_FALSE(tween->IsStopPlay()) << "a finished Once tween rests at Stop";

  // More frames must neither move the target nor call back again.
  ExpectNear(Run(tween, 2), {10, 10});
  EXPECT_EQ(finished, 1);
}

TEST_F(OneTweenTest, TheTimeScalePausesAndResumes) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once);
  tween->Play();
  ExpectNear(Run(tween, 2), {0, 2.5f});
  engine::Time::set_timeScale(0.0f);
  // Frames still run at scale 0 but add no progress. Afterwards the tween goes on from 2.5 to 5,
  // with nothing skipped or repeated.
  ExpectNear(Run(tween, 3), {2.5f, 2.5f, 2.5f});
  engine::Time::set_timeScale(1.0f);
  ExpectNear(Run(tween, 1), {5});
}

TEST_F(OneTweenTest, PingPongMirrorsTheOvershootAndRunsForever) {
  // The two ends behave differently. At the top 0.9 + 0.3 = 1.2 is folded back to 0.8, which shows
  // 8. At the bottom 0.2 - 0.3 is not folded to 0.1 but held at 0, and the next frame shows 3.
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::PingPong);
  tween->Play();
  // Frame 1 switches from the (empty) delay to Play.
  ExpectNear(Run(tween, 9, 0.3f), {0, 3, 6, 9, 8, 5, 2, 0, 3});
  EXPECT_TRUE(tween->enabled());
}

TEST_F(OneTweenTest, ALoopShowsTheEndValuesThenStartsOver) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Loop);
  int finished = 0;
  tween->Play([&] { ++finished; });
  // The end value 10 gets a frame of its own. The round after it starts from 0 and advances in the
  // same frame, so 2.5 follows and 0 is not shown again.
  ExpectNear(Run(tween, 7), {0, 2.5f, 5, 7.5f, 10, 2.5f, 5});
  EXPECT_EQ(finished, 0);

  // Only a reset ends it, enabled and at rest.
  tween->ResetToBegin();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(X(tween), 0.0f);
  EXPECT_TRUE(tween->enabled());
  EXPECT_TRUE(tween->IsStopPlay());
}

TEST_F(OneTweenTest, AlphaFollowsTheCurvePastItsEndWhilePositionsStopThere) {
  // A curve that overshoots: 1.5 at the middle, 1 at the end, with flat tangents.
  const AnimationCurve back({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  engine::SceneObject* object = Make("Item");
  auto* image = object->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  auto* alpha = object->AddComponent<OneTweenAlpha>();
  alpha->SetData(0, 1);
  alpha->CurveGroups[0].AnimCurve = back;
  auto* position = object->AddComponent<OneTweenPosition>();
  position->SetData(0, 0, 0, 10, 0, 0);
  for (auto& group : position->CurveGroups) group.AnimCurve = back;

  // At 1.5 the alpha from 0 to 1 becomes 1.5, while the position from 0 to 10 is held at 10
  // instead of 15.
  alpha->EvaluateTime(0.5f);
  position->EvaluateTime(0.5f);
  EXPECT_NEAR(image->color.a, 1.5f, 1e-5f);
  EXPECT_EQ(glm::vec3(image->color), glm::vec3(0.2f, 0.4f, 0.6f)) << "the colour is kept";
  EXPECT_EQ(object->transform()->localPosition(), glm::vec3(10, 0, 0));
}

TEST_F(OneTweenTest, AlphaPrefersACanvasGroupAndLeavesOtherObjectsAlone) {
  engine::SceneObject* both = Make("Both");
  auto* image = both->AddComponent<engine::Image>();
  auto* group = both->AddComponent<engine::CanvasGroup>();
  auto* onBoth = both->AddComponent<OneTweenAlpha>();
  onBoth->SetData(1, 0);
  onBoth->CurveGroups[0].AnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
  onBoth->EvaluateTime(0.25f);
  // From 1 to 0 at a quarter of a straight curve: 1 - 0.25 = 0.75. Only the canvas group changes;
  // the image keeps its alpha of 1.
  EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);
  EXPECT_EQ(image->color.a, 1.0f);

  // With neither an image nor a canvas group, evaluating must still work. The args entry holds the
  // curve's reading: a blend from 1 to 0 at reading 0 would be 1.
  auto* bare = Make("Bare")->AddComponent<OneTweenAlpha>();
  bare->SetData(1, 0);
  bare->EvaluateTime(1.0f);
  EXPECT_EQ(bare->args[0], 0.0f) << "an empty curve reads 0";
}

TEST_F(OneTweenTest, ResetToEndFinishesAtOnceWhenTimeRuns) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once);
  int finished = 0;
  tween->Play([&] { ++finished; });
  // Skips the rest of the run: end value, callback and disabling all come within the call, without
  // a tick.
  tween->ResetToEnd();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(X(tween), 10.0f);
  EXPECT_FALSE(tween->enabled());

  tween->Play([&] { ++finished; });
  engine::Time::set_timeScale(0.0f);
  // At time scale 0 the state still goes to Stop, but the second callback is not made.
  tween->ResetToEnd();
  EXPECT_EQ(finished, 1) << "paused time finishes nothing";
  EXPECT_EQ(tween->mCurState(), EOneTweenPlayState::Stop);
}

TEST_F(OneTweenTest, PlayingAgainFromTheCallbackIsUndoneByTheFinish) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once);
  int finished = 0;
  tween->Play([&] {
    ++finished;
    // The 100 tells a run of the inner callback apart from a repeat of the outer one.
    tween->Play([&] { finished += 100; });
  });
  // One frame switches to Play and four evaluate, so the finish falls on the fifth. It clears
  // OnFinish and stops the tween after the callback returns, which wipes out the inner Play.
  Run(tween, 5);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tween->OnFinish);
  // Eight frames would be enough for a whole second run of five.
  Run(tween, 8);
  EXPECT_EQ(finished, 1);
}

TEST_F(OneTweenTest, WithoutLengthATweenOnlyJumpsToItsStart) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once, 0.0f);
  tween->mTarget()->transform()->set_localPosition({4, 0, 0});
  tween->Play();
  // Play moves the target from 4 to the start value 0; after that the tween stays in Delay and
  // counts as not playing.
  ExpectNear(Run(tween, 4), {0, 0, 0, 0});
  EXPECT_EQ(tween->mCurState(), EOneTweenPlayState::Delay);
  EXPECT_TRUE(tween->IsStopPlay());
}

TEST_F(OneTweenTest, AutoPlayStartsWithTheComponent) {
  OneTweenPosition* tween = MakeMover(EOneTweenPlayStyle::Once);
  // Set after the component was added and still in time, because the tween starts on its first
  // frame and not when it is added.
  tween->bAutoPlay = true;
  ExpectNear(Run(tween, 2), {0, 2.5f});
}

TEST_F(OneTweenTest, StartValuesCanBeTakenFromTheTarget) {
  engine::SceneObject* parent = Make("Parent");
  parent->transform()->set_localPosition({100, 0, 0});
  engine::SceneObject* child = Make("Child", parent);
  child->transform()->set_localPosition({1, 2, 3});
  child->transform()->set_localScale({2, 2, 2});
  auto* position = child->AddComponent<OneTweenPosition>();
  // The start is then the world position: the parent's 100 plus the child's 1 gives 101.
  position->UsePosition = true;
  // With three numbers only the end is given, and the start is read from the target at this
  // moment. The target's transform therefore has to be set first.
  position->SetData(0, 0, 0);
  EXPECT_EQ(position->mFrom, glm::vec3(101, 2, 3));
  auto* scale = child->AddComponent<OneTween::OneTweenScale>();
  scale->SetData(1, 1, 1);
  EXPECT_EQ(scale->mFrom, glm::vec3(2));
  auto* rotation = child->AddComponent<OneTween::OneTweenRotation>();
  child->transform()->set_eulerAngles({0, 45, 0});
  rotation->SetData(0, 90, 0);
  EXPECT_NEAR(rotation->mFrom.y, 45.0f, 1e-3f);
  for (auto& group : rotation->CurveGroups) group.AnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
  // Halfway from 45 to 90 degrees is 67.5.
  rotation->EvaluateTime(0.5f);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 67.5f, 1e-3f);
}

TEST_F(OneTweenTest, CurvesComeFromTemplateFields) {
  const engine::ComponentType* type = engine::ComponentRegistry::Find("OneTween.OneTweenPosition");
  ASSERT_NE(type, nullptr);
  auto* tween = Make("Templated")->AddComponent<OneTweenPosition>();
  // json::array keeps the outer list an array; in plain braces the library turns lists of name and
  // value pairs into an object.
  const nlohmann::json curves = nlohmann::json::array(
      {{{"CurveName", "X"},
        {"AnimCurve", {{"keys", {{{"time", 0}, {"value", 0}, {"outTangent", 2}}, {{"time", 1}, {"value", 1}}}}}}}});
  ASSERT_TRUE(type->FindField("CurveGroups")->set(*tween, curves));
  ASSERT_TRUE(type->FindField("mTo")->set(*tween, nlohmann::json{{"x", 10}, {"y", 0}, {"z", 0}}));
  // Hermite with an out tangent of 2 and an in tangent of 0: 0.5 + 0.25 at the middle.
  tween->EvaluateTime(0.5f);
  // The reading of 0.75 on a range from 0 to 10.
  EXPECT_NEAR(X(tween), 7.5f, 1e-4f);
  EXPECT_EQ(type->DefaultValue("mStyle"), 0);
  EXPECT_EQ(type->DefaultValue("mLength"), 1.0f);
}

class OneTweenGroupTest : public OneTweenTest {
 protected:
  // The members keep the order given, which decides between equal totals.
  OneTweenGroup* MakeGroup(std::vector<OneTweenPosition*> members) {
    auto* group = Make("Group")->AddComponent<OneTweenGroup>();
    for (OneTweenPosition* m : members) group->TweenGroup.emplace_back(m);
    return group;
  }
};

TEST_F(OneTweenGroupTest, TheLongestMemberCarriesTheCallback) {
  OneTweenPosition* shortOne = MakeMover(EOneTweenPlayStyle::Once, 0.5f);
  OneTweenPosition* first = MakeMover(EOneTweenPlayStyle::Once, 1.0f, 0.25f);
  OneTweenPosition* equal = MakeMover(EOneTweenPlayStyle::Once, 0.75f, 0.5f);
  OneTweenGroup* group = MakeGroup({shortOne, first, equal});
  int finished = 0;
  // Delay and length count together: 0.5, 1.25 and 1.25. The second member comes before the third,
  // so it gets the callback.
  group->PlayAll([&] { ++finished; });
  EXPECT_TRUE(first->OnFinish) << "the first of equal totals wins";
  EXPECT_FALSE(equal->OnFinish);
  EXPECT_TRUE(shortOne->enabled() && first->enabled() && equal->enabled());
  for (int i = 0; i < 12; ++i) engine::Engine::Tick(kStep);
  EXPECT_EQ(finished, 1);
}

TEST_F(OneTweenGroupTest, ALoopingLongestMemberNeverCallsBack) {
  // The loop lasts 2 s against 1 s for the other member, so it is given the callback, and a loop
  // does not finish by itself. Forty frames are 10 s, or five rounds.
  OneTweenPosition* loop = MakeMover(EOneTweenPlayStyle::Loop, 2.0f);
  OneTweenGroup* group = MakeGroup({MakeMover(EOneTweenPlayStyle::Once), loop});
  int finished = 0;
  group->PlayAll([&] { ++finished; });
  for (int i = 0; i < 40; ++i) engine::Engine::Tick(kStep);
  EXPECT_EQ(finished, 0);
}

TEST_F(OneTweenGroupTest, MembersWithoutTimeAreReportedAndAnEmptyGroupDoesNothing) {
  OneTweenGroup* group = MakeGroup({MakeMover(EOneTweenPlayStyle::Once, 0.0f), MakeMover(EOneTweenPlayStyle::Once, 0.0f)});
  testing_support::ConsoleCapture console;
  group->PlayAll([] {});
  // With totals of 0 no member qualifies as the longest, and the error carries the name of the
  // group's object.
  EXPECT_EQ(console.Count(engine::LogType::Error, "Cannot find OneTween: Group"), 1);

  OneTweenGroup* empty = MakeGroup({});
  empty->PlayAll([] {});
  // Still the one error from before: an empty group returns without a report.
  EXPECT_EQ(console.Count(engine::LogType::Error), 1);
}

TEST_F(OneTweenGroupTest, DisableAndResetReachEveryMember) {
  OneTweenPosition* a = MakeMover(EOneTweenPlayStyle::Loop);
  OneTweenPosition* b = MakeMover(EOneTweenPlayStyle::Once);
  // MakeMover turns automatic play off; it is turned on here so that DisableAll has something to
  // clear.
  a->bAutoPlay = b->bAutoPlay = true;
  OneTweenGroup* group = MakeGroup({a, b});
  group->ResetToEnd();
  EXPECT_EQ(X(a), 10.0f);
  EXPECT_EQ(X(b), 10.0f);
  group->ResetToBegin();
  EXPECT_EQ(X(a), 0.0f);
  group->DisableAll();
  EXPECT_FALSE(a->enabled() || b->enabled() || a->bAutoPlay || b->bAutoPlay);
}

}  // namespace
