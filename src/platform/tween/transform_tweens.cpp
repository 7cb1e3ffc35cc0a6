/*
 * Computes rotations, vibrations and jumps for tweens whose timing the base class runs. Begin
 * captures the transform's current value, and Apply derives the new one from that start, the eased
 * fraction and the loop number. Blendable rotations are the exception: they add only the change
 * since their last step to whatever the rotation is now. The transform is looked up through its
 * handle at each access, and reads and writes pass over one that is gone.
 */
#include "platform/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/math/random.h"
#include "platform/math/rotation.h"

namespace engine {
namespace {

// The signed difference of two angles, in (-180, 180].
float ShortestDelta(float from, float to) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 the
  // difference is -340, which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// A unit vector turned away from `from` by up to `degrees`, about a random axis.
glm::vec3 Turned(const glm::vec3& from, float degrees) {
  // The axis may lie at any angle to `from`, so the vector turns by at most the chosen angle, and
  // not at all when the two are parallel.
  const glm::vec3 axis = math::FromEuler({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0.0f}) *
                         glm::vec3(0.0f, 0.0f, 1.0f);
  const float angle = glm::radians(Random::Range(-degrees, degrees));
  return glm::angleAxis(angle, glm::normalize(axis)) * from;
}

// At least two segments leave one point between the resting ends and keep count - 1, a divisor in
// both factories, above 0. A duration of 0.5 with a vibrato of 10 gives 5.
int PointCount(float duration, int vibrato) { return std::max(2, static_cast<int>(std::lround(duration * static_cast<float>(std::max(1, vibrato))))); }

}  // namespace

RotateTween::RotateTween(Transform* transform, TransformSpace space, const glm::vec3& euler, float duration,
                         RotateMode mode)
    : Tween(transform ? transform->Ref() : ObjectRef{}, duration),
      transform_(transform),
      space_(space),
      kind_(Kind::Euler),
      mode_(mode),
      euler_(euler) {}

RotateTween::RotateTween(Transform* transform, TransformSpace space, const glm::quat& end, float duration)
    : Tween(transform ? transform->Ref() : ObjectRef{}, duration),
      transform_(transform),
      space_(space),
      kind_(Kind::Quaternion),
      end_(end) {}

RotateTween& RotateTween::SetBlendable() {
  blendable_ = true;
  return *this;
}

glm::quat RotateTween::Read() const {
  Transform* t = transform_.Get();
  if (!t) return {1.0f, 0.0f, 0.0f, 0.0f};
  return space_ == TransformSpace::Local ? t->localRotation() : t->rotation();
}

void RotateTween::Write(const glm::quat& q) const {
  Transform* t = transform_.Get();
  if (!t) return;
  if (space_ == TransformSpace::Local) t->set_localRotation(q);
  else t->set_rotation(q);
}

void RotateTween::Begin() {
  start_ = Read();
  start_euler_ = math::ToEuler(start_);
  // Nothing has been added yet, so the first blendable step carries its whole turn.
  applied_ = {1.0f, 0.0f, 0.0f, 0.0f};
}

void RotateTween::Apply(float eased, int loop) {
  // Incremental loops carry the turn on past its end: halfway through loop 2, e is 2.5.
  const float e = eased + static_cast<float>(loop);
  if (kind_ == Kind::Quaternion) {
    Write(glm::slerp(start_, end_, e));
    return;
  }
  // A blendable tween takes its Euler angles as an amount to add, even when its mode is Fast or
  // FastBeyond360.
  const bool adds = blendable_ || mode_ == RotateMode::WorldAxisAdd || mode_ == RotateMode::LocalAxisAdd;
  if (!adds) {
    glm::vec3 delta = euler_ - start_euler_;
    // From 350 to 10 degrees Fast turns by 20, while FastBeyond360 turns by -340.
    if (mode_ == RotateMode::Fast)
      delta = {ShortestDelta(start_euler_.x, euler_.x), ShortestDelta(start_euler_.y, euler_.y),
               ShortestDelta(start_euler_.z, euler_.z)};
    Write(math::FromEuler(start_euler_ + delta * e));
    return;
  }
  const glm::quat turn = math::FromEuler(euler_ * e);
  const bool local_axes = mode_ == RotateMode::LocalAxisAdd;
  if (!blendable_) {
    // A factor on the right turns about the start rotation's own axes, one on the left about the
    // axes outside it.
    Write(local_axes ? start_ * turn : turn * start_);
    return;
  }
  // The turn since the last step, added to the rotation as it is now.
  const glm::quat step = turn * glm::inverse(applied_);
  // The next step divides this turn out again: after 30 degrees, a turn of 45 about the same axis
  // adds only 15.
  applied_ = turn;
  Write(local_axes ? Read() * step : step * Read());
}

VibrateTween::VibrateTween(Transform* transform, VibrateChannel channel, std::vector<glm::vec3> points,
                           float duration, bool snapping)
    : Tween(transform ? transform->Ref() : ObjectRef{}, duration),
      transform_(transform),
      channel_(channel),
      points_(std::move(points)),
      snapping_(snapping) {}

VibrateTween* VibrateTween::MakeShake(Transform* transform, VibrateChannel channel, const glm::vec3& strength,
                                      float duration, int vibrato, float randomness, bool snapping, bool fadeOut) {
  const int count = PointCount(duration, vibrato);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // The first and last points keep their zero offset, so the shake leaves from the start value and
  // returns to it.
  std::vector<glm::vec3> points(static_cast<size_t>(count) + 1, glm::vec3(0.0f));
  glm::vec3 direction = Turned({1.0f, 0.0f, 0.0f}, 180.0f);
  for (int i = 1; i < count; ++i) {
    // With count 5 the four swings have strengths 1, 0.75, 0.5 and 0.25; the closing zero point
    // completes the fall.
    const float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(count - 1) : 1.0f;
    points[static_cast<size_t>(i)] = direction * strength * fade;
    // Each swing sets out opposite to the last. A randomness of 0 makes them alternate along one
    // line.
    direction = Turned(-direction, randomness);
  }
  return new VibrateTween(transform, channel, std::move(points), duration, snapping);
}

VibrateTween* VibrateTween::MakePunch(Transform* transform, VibrateChannel channel, const glm::vec3& punch,
                                      float duration, int vibrato, float elasticity, bool snapping) {
  const int count = PointCount(duration, vibrato);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<glm::vec3> points(static_cast<size_t>(count) + 1, glm::vec3(0.0f));
  for (int i = 1; i < count; ++i) {
    const float strength = 1.0f - static_cast<float>(i - 1) / static_cast<float>(count - 1);
    // Odd points go along the punch and even ones against it. With count 4 and elasticity 0.5 the
    // factors are 1, -1/3 and 1/3; elasticity 0 brings even points back to the start value.
    const float sign = i % 2 == 1 ? 1.0f : -elasticity;
    points[static_cast<size_t>(i)] = punch * strength * sign;
  }
  return new VibrateTween(transform, channel, std::move(points), duration, snapping);
}

glm::vec3 VibrateTween::Read() const {
  Transform* t = transform_.Get();
  if (!t) return glm::vec3(0.0f);
  switch (channel_) {
    case VibrateChannel::Position:
      return t->position();
    case VibrateChannel::LocalPosition:
      return t->localPosition();
    case VibrateChannel::Scale:
      return t->localScale();
    case VibrateChannel::Rotation:
      return t->localEulerAngles();
  }
  return glm::vec3(0.0f);
}

void VibrateTween::Write(const glm::vec3& v) const {
  Transform* t = transform_.Get();
  if (!t) return;
  switch (channel_) {
    case VibrateChannel::Position:
      t->set_position(v);
      break;
    case VibrateChannel::LocalPosition:
      t->set_localPosition(v);
      break;
    case VibrateChannel::Scale:
      t->set_localScale(v);
      break;
    case VibrateChannel::Rotation:
      t->set_localEulerAngles(v);
      break;
  }
}

void VibrateTween::Begin() { start_ = Read(); }

void VibrateTween::Apply(float eased, int) {
  const float segments = static_cast<float>(points_.size() - 1);
  // Eases that overshoot are held at the ends, since there are no points beyond them. The loop
  // number is unused, so incremental loops repeat the same motion.
  const float at = std::clamp(eased, 0.0f, 1.0f) * segments;
  // At the very end `at` equals the segment count, so the index is held at the last segment and
  // the blend becomes 1. This needs at least two points; both factories make three or more.
  const size_t i = std::min(static_cast<size_t>(at), points_.size() - 2);
  const glm::vec3 offset = glm::mix(points_[i], points_[i + 1], at - static_cast<float>(i));
  const glm::vec3 value = start_ + offset;
  Write(snapping_ ? glm::round(value) : value);
}

JumpTween::JumpTween(Transform* transform, TransformSpace space, const glm::vec3& end, float power, int jumps,
                     float duration, bool snapping)
    : Tween(transform ? transform->Ref() : ObjectRef{}, duration),
      transform_(transform),
      space_(space),
      end_(end),
      power_(power),
      jumps_(std::max(1, jumps)),
      snapping_(snapping) {}

void JumpTween::Begin() {
  if (Transform* t = transform_.Get()) start_ = space_ == TransformSpace::Local ? t->localPosition() : t->position();
}

void JumpTween::Apply(float eased, int loop) {
  Transform* t = transform_.Get();
  if (!t) return;
  const float e = eased + static_cast<float>(loop);
  // Incremental loops go on along the same line, while the hop below uses the eased fraction alone
  // and so repeats in each loop.
  glm::vec3 p = start_ + (end_ - start_) * e;
  // Each hop is a parabola of height `power` over 1 / jumps of the way.
  const float phase = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(jumps_);
  // With two jumps, an eased value of 0.25 gives hop 0.5, the top at full `power`. At 1 the hop is
  // 0, so the jump lands on the line.
  const float hop = phase - std::floor(phase);
  p.y += 4.0f * power_ * hop * (1.0f - hop);
  // Rounding comes after the hop, so the height snaps too.
  if (snapping_) p = glm::round(p);
  if (space_ == TransformSpace::Local) t->set_localPosition(p);
  else t->set_position(p);
}

}  // namespace engine
