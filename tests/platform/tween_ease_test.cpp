/*
 * Checks the easing curves that map a time from 0 to 1 to a progress value. Each curve is tested
 * at its ends and beyond them, many also at fixed times against values worked out by hand, and the
 * ones that overshoot are sampled for their extremes. The last test fixes which number stands for
 * which curve, since the number lookup is how the first test reaches them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tween/ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int n = 0; n < engine::kEaseCount; ++n) {
    // The result is dereferenced unchecked, so each number below kEaseCount must name a curve.
    const Ease ease = *engine::EaseFromNumber(n);
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << n;
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << n;
    EXPECT_NEAR(EaseValue(ease, -0.5f), 0.0f, 1e-6f) << n << " clamps before the start";
    EXPECT_NEAR(EaseValue(ease, 2.0f), 1.0f, 1e-6f) << n << " clamps after the end";
  }
}

// Most values follow from the In form of a curve. Out is 1 - In(1 - t), so OutQuad at 0.5 is 1 -
// 0.25 = 0.75. The first half of InOut is In(2t) / 2, so InOutQuad at 0.25 is 0.25 / 2 = 0.125.
// Bounce goes the other way: InBounce at 0.5 is 1 - 0.765625 = 0.234375.
TEST(TweenEase, CurvesMatchTheirFormulasAtFixedTimes) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 1.0f - 0.5f * 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4.0f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::cos(pi / 4.0f)) / 2.0f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBack, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.5f * 0.234375f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenEase, BackAndElasticCurvesOvershootTheirEnds) {
  // Each minimum starts high and each maximum low, so a value past an end can only come from a
  // sample.
  float in_back_min = 1.0f, out_back_max = 0.0f, out_elastic_max = 0.0f, in_out_back_min = 1.0f;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    in_back_min = std::min(in_back_min, EaseValue(Ease::InBack, t));
    out_back_max = std::max(out_back_max, EaseValue(Ease::OutBack, t));
    in_out_back_min = std::min(in_out_back_min, EaseValue(Ease::InOutBack, t));
    out_elastic_max = std::max(out_elastic_max, EaseValue(Ease::OutElastic, t));
  }
  // InBack is lowest near t = 0.42, at about -0.1. OutBack is its mirror image and peaks as far
  // above 1.
  EXPECT_NEAR(in_back_min, -0.1003f, 1e-3f);
  EXPECT_NEAR(out_back_max, 1.1003f, 1e-3f);
  EXPECT_LT(in_out_back_min, -0.09f);
  EXPECT_NEAR(out_elastic_max, 1.373f, 1e-3f);
  // With an overshoot of 3 the value is 0.25 * (4 * 0.5 - 3) = -0.25, against about -0.088 by
  // default. With 0 the formula shrinks to t * t * t, which is 0.125.
  EXPECT_LT(EaseValue(Ease::InBack, 0.5f, 3.0f), EaseValue(Ease::InBack, 0.5f)) << "a larger overshoot pulls further";
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f) << "no overshoot is a cubic";
}

TEST(TweenEase, NumbersFollowTheScrollerOrder) {
  EXPECT_EQ(engine::EaseFromNumber(0), Ease::Linear);
  EXPECT_EQ(engine::EaseFromNumber(1), Ease::InBack);
  EXPECT_EQ(engine::EaseFromNumber(10), Ease::InSine);
  EXPECT_EQ(engine::EaseFromNumber(14), Ease::OutCubic);
  EXPECT_EQ(engine::EaseFromNumber(21), Ease::InOutBack);
  // 30 is the last valid number; 31 and -1 lie just outside the range and give an empty result
  // instead of a clamped curve.
  EXPECT_EQ(engine::EaseFromNumber(30), Ease::InOutSine);
  EXPECT_FALSE(engine::EaseFromNumber(31));
  EXPECT_FALSE(engine::EaseFromNumber(-1));
}

}  // namespace
