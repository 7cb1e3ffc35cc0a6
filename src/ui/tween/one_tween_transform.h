// The tweens of a target's pose: position (world or local), world rotation
// by Euler angles, local scale. Each channel's value, clamped to 0..1, blends
// its axis from the start to the end value.
#pragma once

#include <glm/vec3.hpp>

#include "ui/tween/one_tween_base.h"

namespace OneTween {

class OneTweenPosition : public OneTweenBase {
 public:
  static void RegisterType();
  OneTweenPosition() : OneTweenBase({"X", "Y", "Z"}) {}

  glm::vec3 mFrom{0.0f};
  glm::vec3 mTo{0.0f};
  // The world position instead of the local one.
  bool UsePosition = false;

  void SetData(float fx, float fy, float fz, float tx, float ty, float tz);
  // From where the target is now.
  void SetData(float tx, float ty, float tz);

 protected:
  void OnEvaluateTime(const std::vector<float>& values) override;
};

class OneTweenRotation : public OneTweenBase {
 public:
  static void RegisterType();
  OneTweenRotation() : OneTweenBase({"X", "Y", "Z"}) {}

  glm::vec3 mFrom{0.0f};
  glm::vec3 mTo{0.0f};

  void SetData(float fx, float fy, float fz, float tx, float ty, float tz);
  // From the Euler angles of the target's world rotation now.
  void SetData(float tx, float ty, float tz);

 protected:
  void OnEvaluateTime(const std::vector<float>& values) override;
};

class OneTweenScale : public OneTweenBase {
 public:
  static void RegisterType();
  OneTweenScale() : OneTweenBase({"X", "Y", "Z"}) {}

  glm::vec3 mFrom{1.0f};
  glm::vec3 mTo{1.0f};

  void SetData(float fx, float fy, float fz, float tx, float ty, float tz);
  // From the target's local scale now.
  void SetData(float tx, float ty, float tz);

 protected:
  void OnEvaluateTime(const std::vector<float>& values) override;
};

}  // namespace OneTween
