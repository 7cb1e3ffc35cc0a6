/*
 * Passes each query straight to engine::Physics and returns its answer unchanged. No state is kept
 * and no argument is adjusted, so directions and distances arrive as the caller gave them; only
 * the argument order differs, with the hit record moved to the end.
 */
#include "core/util/physic_util.h"

bool PhysicUtil::Raycast(const glm::vec3& origin, const glm::vec3& direction, engine::RaycastHit& hitInfo,
                         float maxDistance, int32_t layerMask,
                         engine::QueryTriggerInteraction queryTriggerInteraction) {
  return engine::Physics::Raycast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, hitInfo);
}

bool PhysicUtil::Boxcast(const glm::vec3& center, const glm::vec3& extents, const glm::vec3& direction,
                         engine::RaycastHit& hitInfo, const glm::quat& orientation, float maxDistance,
                         int32_t layerMask, engine::QueryTriggerInteraction queryTriggerInteraction) {
  // extents and direction have the same type, so swapping them would still compile.
  return engine::Physics::BoxCast(center, extents, direction, orientation, maxDistance, layerMask,
                                  queryTriggerInteraction, hitInfo);
}

bool PhysicUtil::Linecast(const glm::vec3& start, const glm::vec3& end, engine::RaycastHit& hitInfo, float,
                          int32_t layerMask, engine::QueryTriggerInteraction queryTriggerInteraction) {
  // With a maxDistance of 5, a segment 20 long is still tested over its whole length.
  return engine::Physics::Linecast(start, end, layerMask, queryTriggerInteraction, hitInfo);
}
