#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

enum class Family { Back, Bounce, Circ, Cubic, Elastic, Expo, Quad, Quart, Quint, Sine };

float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Ease-in of one family; out and in-out are made from it by symmetry, which
// holds for every family here except elastic (its in-out period is longer).
float In(Family f, float t, float s) {
  switch (f) {
    case Family::Back:
      return t * t * ((s + 1.0f) * t - s);
    case Family::Bounce:
      return 1.0f - BounceOut(1.0f - t);
    case Family::Circ:
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Cubic:
      return t * t * t;
    case Family::Elastic:
      break;
    case Family::Expo:
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Family::Quad:
      return t * t;
    case Family::Quart:
      return t * t * t * t;
    case Family::Quint:
      return t * t * t * t * t;
    case Family::Sine:
      return 1.0f - std::cos(t * kPi / 2.0f);
  }
  return t;
}

// The elastic curve in with period p and amplitude 1.
float ElasticIn(float t, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float s = p / 4.0f;
  t -= 1.0f;
  return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot) {
  t = std::clamp(t, 0.0f, 1.0f);
  const int n = static_cast<int>(ease);
  if (n <= 0 || n >= kEaseCount) return t;
  const auto family = static_cast<Family>((n - 1) % 10);
  const int kind = (n - 1) / 10;  // 0 in, 1 out, 2 in-out
  if (family == Family::Elastic) {
    if (kind == 0) return ElasticIn(t, 0.3f);
    if (kind == 1) return 1.0f - ElasticIn(1.0f - t, 0.3f);
    if (t < 0.5f) return 0.5f * ElasticIn(2.0f * t, 0.45f);
    return 1.0f - 0.5f * ElasticIn(2.0f - 2.0f * t, 0.45f);
  }
  // In-out back uses the larger overshoot of the standard curve.
  const float s = kind == 2 ? overshoot * 1.525f : overshoot;
  if (kind == 0) return In(family, t, s);
  if (kind == 1) return 1.0f - In(family, 1.0f - t, s);
  if (t < 0.5f) return 0.5f * In(family, 2.0f * t, s);
  return 1.0f - 0.5f * In(family, 2.0f - 2.0f * t, s);
}

std::optional<Ease> EaseFromNumber(int number) {
  if (number < 0 || number >= kEaseCount) return std::nullopt;
  return static_cast<Ease>(number);
}

}  // namespace engine
