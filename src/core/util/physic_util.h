// The three physics queries the scripts ask: each answers whether something
// was hit and fills the hit record.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics.h"

class PhysicUtil {
 public:
  // The first hit along the ray (origin, direction) within `maxDistance`.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, engine::RaycastHit& hitInfo,
                      float maxDistance, int32_t layerMask, engine::QueryTriggerInteraction queryTriggerInteraction);
  // The first hit of the box (centre, half sizes, orientation) swept along
  // the direction.
  static bool Boxcast(const glm::vec3& center, const glm::vec3& extents, const glm::vec3& direction,
                      engine::RaycastHit& hitInfo, const glm::quat& orientation, float maxDistance, int32_t layerMask,
                      engine::QueryTriggerInteraction queryTriggerInteraction);
  // The first hit on the segment; `maxDistance` is not used (the segment
  // bounds the query).
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, engine::RaycastHit& hitInfo, float maxDistance,
                       int32_t layerMask, engine::QueryTriggerInteraction queryTriggerInteraction);
};
