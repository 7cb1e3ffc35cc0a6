// Tweens of a transform that are more than a straight line between two
// values: rotations by mode, shakes and punches about the start value, and
// jumps.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/object/transform.h"
#include "platform/tween/tween.h"

namespace engine {

enum class RotateMode {
  // The shortest way to the end angles, never beyond 360 degrees.
  Fast = 0,
  // Every angle from its start to its end value, also beyond 360 degrees.
  FastBeyond360 = 1,
  // The angles added to the start rotation about the world (or, for a local
  // rotation, the parent's) axes.
  WorldAxisAdd = 2,
  // The angles added to the start rotation about the transform's own axes.
  LocalAxisAdd = 3,
};

// Which of a transform's values a tween drives.
enum class TransformSpace { World, Local };

class RotateTween final : public Tween {
 public:
  // To the Euler angles `euler` (degrees) by `mode` (for the add modes, by them).
  RotateTween(Transform* transform, TransformSpace space, const glm::vec3& euler, float duration, RotateMode mode);
  // To the rotation `end`, interpolated as quaternions.
  RotateTween(Transform* transform, TransformSpace space, const glm::quat& end, float duration);
  // Adds the angles step by step to the current rotation, so several add up.
  RotateTween& SetBlendable();

 protected:
  void Begin() override;
  void Apply(float eased, int loop) override;

 private:
  enum class Kind { Euler, Quaternion };
  glm::quat Read() const;
  void Write(const glm::quat& q) const;

  Handle<Transform> transform_;
  TransformSpace space_;
  Kind kind_;
  RotateMode mode_ = RotateMode::Fast;
  glm::vec3 euler_{0.0f};
  glm::quat end_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 start_euler_{0.0f};
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat applied_{1.0f, 0.0f, 0.0f, 0.0f};
  bool blendable_ = false;
};

// What a shake or punch moves: the position, the scale or the rotation's angles.
enum class VibrateChannel { Position, LocalPosition, Scale, Rotation };

// Offsets from the start value through a list of points that ends on the
// start again. Shakes go to random points within their strength; punches
// swing towards their direction and back, losing strength.
class VibrateTween final : public Tween {
 public:
  // `vibrato` points per second; `randomness` 0..180 degrees turns each
  // swing away from the previous one; with `fadeOut` the strength falls to
  // 0 over the span.
  static VibrateTween* MakeShake(Transform* transform, VibrateChannel channel, const glm::vec3& strength,
                                 float duration, int vibrato, float randomness, bool snapping, bool fadeOut);
  // `elasticity` 0..1: how far each swing goes back past the start.
  static VibrateTween* MakePunch(Transform* transform, VibrateChannel channel, const glm::vec3& punch,
                                 float duration, int vibrato, float elasticity, bool snapping);

  VibrateTween(Transform* transform, VibrateChannel channel, std::vector<glm::vec3> points, float duration,
               bool snapping);
  const std::vector<glm::vec3>& points() const { return points_; }

 protected:
  void Begin() override;
  void Apply(float eased, int loop) override;

 private:
  glm::vec3 Read() const;
  void Write(const glm::vec3& v) const;

  Handle<Transform> transform_;
  VibrateChannel channel_;
  std::vector<glm::vec3> points_;
  glm::vec3 start_{0.0f};
  bool snapping_;
};

// Moves to an end position in a straight line while hopping `jumps` times
// `power` high along world (or parent) up.
class JumpTween final : public Tween {
 public:
  JumpTween(Transform* transform, TransformSpace space, const glm::vec3& end, float power, int jumps, float duration,
            bool snapping);

 protected:
  void Begin() override;
  void Apply(float eased, int loop) override;

 private:
  Handle<Transform> transform_;
  TransformSpace space_;
  glm::vec3 end_;
  float power_;
  int jumps_;
  bool snapping_;
  glm::vec3 start_{0.0f};
};

}  // namespace engine
