// Easing curves: a fraction of a tween's time in, a fraction of its way out.
// The numbering is the one scripts and the list scroller use: 0 linear, then
// ease-in, ease-out and ease-in-out, each of back, bounce, circular, cubic,
// elastic, exponential, quadratic, quartic, quintic and sine in that order.
// Every curve gives 0 at 0 and 1 at 1; back and elastic overshoot between.
#pragma once

#include <optional>

namespace engine {

enum class Ease : int {
  Linear = 0,
  InBack, InBounce, InCirc, InCubic, InElastic, InExpo, InQuad, InQuart, InQuint, InSine,
  OutBack, OutBounce, OutCirc, OutCubic, OutElastic, OutExpo, OutQuad, OutQuart, OutQuint, OutSine,
  InOutBack, InOutBounce, InOutCirc, InOutCubic, InOutElastic, InOutExpo, InOutQuad, InOutQuart, InOutQuint,
  InOutSine,
};

inline constexpr int kEaseCount = 31;
// How far back curves pull beyond their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]. `overshoot` shapes the back curves only; elastic
// curves keep amplitude 1 and the standard periods (0.3, 0.45 in-out).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// The curve with this number, none outside 0..30.
std::optional<Ease> EaseFromNumber(int number);

}  // namespace engine
