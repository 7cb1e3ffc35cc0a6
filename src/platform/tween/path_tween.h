// Moves a transform's local position along a Catmull-Rom path at constant
// speed, linearly over its duration, and reports every waypoint it crosses
// in crossing order, jumps included. Optionally it turns the transform
// towards the path a little ahead of where it is.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/tween/catmull_rom_path.h"
#include "platform/tween/sequenced_tween.h"

namespace engine {

enum class PathMode {
  // Forward along the path, up towards world up.
  Full3D,
  // Flat in the x-y plane: the transform turns about z only, its right axis along the path.
  TopDown2D,
};

class PathTween final : public SequencedTween {
 public:
  static constexpr int kSubdivisions = 10;

  PathTween(Transform* transform, std::vector<glm::vec3> waypoints, float duration, PathMode mode);

  // Turns the transform towards the point `lookAhead` of the path further on.
  PathTween& SetLookAhead(float lookAhead);
  PathTween& OnWaypointChange(std::function<void(int index)> callback);

  const CatmullRomPath& path() const { return path_; }

  void Evaluate(float time) override;
  void Rewind() override { last_waypoint_ = -1; }

 private:
  void Orient(Transform* t, float fraction, const glm::vec3& at) const;

  Handle<Transform> transform_;
  CatmullRomPath path_;
  PathMode mode_;
  float look_ahead_ = -1.0f;
  std::function<void(int)> on_waypoint_;
  int last_waypoint_ = -1;
};

}  // namespace engine
