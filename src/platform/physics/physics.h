// Physics queries over the colliders of the scene. Poses are read from the
// objects when the world synchronises: on the first query of every frame, or
// when SyncTransforms is called after moving objects within a frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  // Along the normalised direction; 0 for a shape that overlaps at the start.
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

// Whether a query finds trigger colliders; by default (UseGlobal) it does.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr int32_t kAllLayers = -1;
  // What an unbounded query reaches.
  static constexpr float kMaxQueryDistance = 1.0e6f;

  // The nearest collider on `layerMask` that the ray from `origin` along
  // `direction` (normalised) meets within `maxDistance`, into `hit`. A
  // shape holding the origin is not met from inside. False, and `hit`
  // emptied, when nothing is met or the direction is zero.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, RaycastHit& hit);
  // The same along the segment from `start` to `end`.
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, int32_t layerMask,
                       QueryTriggerInteraction triggers, RaycastHit& hit);
  // The nearest collider of BoxCastAll's, triggers filtered as asked.
  static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      const glm::quat& orientation, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, RaycastHit& hit);

  // Every collider on `layerMask` that a box (centre, half extents,
  // orientation) swept along `direction` for `maxDistance` touches, nearest
  // first (equal distances in the order the colliders were enabled). The
  // direction is normalised; a zero direction tests the overlap at the start
  // only. `hits` is cleared and refilled, so a caller that keeps it reuses
  // its storage.
  static void BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                         const glm::quat& orientation, float maxDistance, int32_t layerMask,
                         std::vector<RaycastHit>& hits);
  static std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, int32_t layerMask = kAllLayers);

  // Reads every collider's pose now.
  static void SyncTransforms();
  // Colliders taking part in queries.
  static int ColliderCount();
};

}  // namespace engine
