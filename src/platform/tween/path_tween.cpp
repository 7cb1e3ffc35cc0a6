/*
 * Places a transform on a measured path for a given time, turns it if asked, and then announces
 * the waypoints reached. Evaluate only ever moves last_waypoint_ forward, so going back in time
 * announces nothing again until Rewind resets it.
 */
#include "platform/tween/path_tween.h"

#include <cmath>
#include <exception>
#include <string>

#include <glm/geometric.hpp>

#include "platform/console/console.h"
#include "platform/math/rotation.h"
#include "platform/object/transform.h"

namespace engine {

PathTween::PathTween(Transform* transform, std::vector<glm::vec3> waypoints, float duration, PathMode mode)
    : SequencedTween(transform ? transform->Ref() : ObjectRef{}, duration),
      transform_(transform),
      path_(std::move(waypoints), kSubdivisions),
      mode_(mode) {}

PathTween& PathTween::SetLookAhead(float lookAhead) {
  look_ahead_ = lookAhead;
  return *this;
}

PathTween& PathTween::OnWaypointChange(std::function<void(int index)> callback) {
  on_waypoint_ = std::move(callback);
  return *this;
}

void PathTween::Evaluate(float time) {
  Transform* t = transform_.Get();
  if (!t || path_.waypointCount() == 0) return;
  // A tween without duration goes straight to the end of the path.
  const float fraction = duration() > 0.0f ? time / duration() : 1.0f;
  const glm::vec3 at = path_.PointAtFraction(fraction);
  t->set_localPosition(at);
  // The initial look-ahead of -1 means no turning.
  if (look_ahead_ >= 0.0f) Orient(t, fraction, at);
  // A callback may kill the tween's owner; the path itself stays valid while we walk it.
  while (last_waypoint_ + 1 < path_.waypointCount() && path_.WaypointFraction(last_waypoint_ + 1) <= fraction) {
    // Counting before the call keeps a callback that throws from being given the same waypoint
    // again. The count starts at -1, so waypoint 0 is announced too.
    ++last_waypoint_;
    if (!on_waypoint_) continue;
    try {
      on_waypoint_(last_waypoint_);
    } catch (const std::exception& e) {
      Console::Exception(std::string("PathTween: the waypoint callback threw: ") + e.what());
    }
  }
}

void PathTween::Orient(Transform* t, float fraction, const glm::vec3& at) const {
  glm::vec3 ahead = path_.PointAtFraction(fraction + look_ahead_);
  glm::vec3 direction = ahead - at;
  if (glm::dot(direction, direction) < 1e-12f) {
    // At the very end there is nothing ahead: keep facing the way the path came.
    direction = at - path_.PointAtFraction(fraction - look_ahead_);
    // With no direction either way, as with a look-ahead of 0, the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
  }
  if (mode_ == PathMode::TopDown2D) {
    // The factor turns radians into degrees: a direction of (0, 1) gives 90.
    const float degrees = std::atan2(direction.y, direction.x) * 57.29578f;
    t->set_localRotation(math::FromEuler({0.0f, 0.0f, degrees}));
  } else {
    t->set_localRotation(math::LookRotation(direction, math::kUp));
  }
}

}  // namespace engine
