// A tween that a sequence drives: the sequence tells it where in its own
// span it is, and the tween puts its target there. Rotation tweens add their
// turn about the parent's axes to the rotation found when they begin.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/object/object.h"

namespace engine {

class Transform;

class SequencedTween {
 public:
  SequencedTween(ObjectRef target, float duration) : target_(target), duration_(duration < 0.0f ? 0.0f : duration) {}
  virtual ~SequencedTween() = default;
  SequencedTween(const SequencedTween&) = delete;
  SequencedTween& operator=(const SequencedTween&) = delete;

  ObjectRef target() const { return target_; }
  float duration() const { return duration_; }

  // `time` lies in [0, duration]. The first call after construction or a
  // rewind begins the tween.
  virtual void Evaluate(float time) = 0;
  // The sequence went back before this tween's start.
  virtual void Rewind() {}

 private:
  ObjectRef target_;
  float duration_;
};

class RotateAddTween final : public SequencedTween {
 public:
  RotateAddTween(Transform* transform, const glm::vec3& byEuler, float duration);

  void Evaluate(float time) override;
  void Rewind() override { begun_ = false; }

 private:
  Handle<Transform> transform_;
  glm::vec3 by_;
  glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f};
  bool begun_ = false;
};

}  // namespace engine
