/*
 * Answers ray, line and box queries against the colliders in the physics world by way of Bullet. A
 * query has the world synchronise before it searches, and its callbacks filter by layer and turn
 * Bullet's results into RaycastHit records. A ray keeps the nearest hit. A box cast first gathers
 * what the box touches at its start, then adds what it meets along the sweep and sorts by
 * distance; BoxCast picks the first entry that passes the trigger filter. BoxCast's working list
 * is shared between calls, so calls must not overlap.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "platform/object/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Bit n of the mask admits layer n: mask 5, binary 101, admits layers 0 and 2. The unsigned cast
// keeps the shift well defined for masks with the top bit set, such as -1 for all layers. A body
// without a collider or scene object is turned away.
bool OnMask(const btCollisionObject* body, int32_t layerMask) {
  const auto* collider = static_cast<const Collider*>(body->getUserPointer());
  if (!collider || !collider->sceneObject()) return false;
  return (static_cast<uint32_t>(layerMask) >> collider->sceneObject()->layer()) & 1u;
}

bool Contains(const std::vector<RaycastHit>& hits, const Collider* collider) {
  return std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == collider; });
}

// Shapes that touch the box where it starts.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(int32_t mask, std::vector<RaycastHit>& out) : mask(mask), hits(out) {}
  // Bullet asks this before the exact shape test, so shapes off the mask cost no contact work.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return OnMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports pairs that are close but still apart; a positive distance is such a gap,
    // while zero or less means touching or overlapping.
    if (point.getDistance() > 0.0f) return 0;
    // The probe can arrive on either side of the pair, so the other side is picked by comparison.
    const btCollisionObject* other = b->getCollisionObject() == probe ? a->getCollisionObject() : b->getCollisionObject();
    auto* collider = static_cast<Collider*>(other->getUserPointer());
    // One pair can yield several contact points; the first stands for the collider and the rest
    // are dropped.
    if (collider && !Contains(hits, collider)) {
      hits.push_back({collider, 0.0f, Glm(point.getPositionWorldOnB())});
    }
    return 0;
  }
  int32_t mask;
  std::vector<RaycastHit>& hits;
  const btCollisionObject* probe = nullptr;
};

// Every shape the swept box reaches, not only the nearest.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(int32_t mask, float distance, std::vector<RaycastHit>& out)
      : mask(mask), max_distance(distance), hits(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return OnMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    auto* collider = static_cast<Collider*>(result.m_hitCollisionObject->getUserPointer());
    // The list already holds the overlaps found at the start, so a collider touched there keeps
    // its distance of 0 and is not listed again.
    if (collider && !Contains(hits, collider)) {
      // The fraction is a share of the sweep: 0.25 of a distance of 20 gives 5. Despite its name,
      // m_hitPointLocal holds a world-space point in a convex sweep.
      hits.push_back({collider, result.m_hitFraction * max_distance, Glm(result.m_hitPointLocal)});
    }
    // Answering the full fraction keeps the sweep looking for farther shapes.
    return m_closestHitFraction;
  }
  int32_t mask;
  float max_distance;
  std::vector<RaycastHit>& hits;
};

bool Finds(const Collider* collider, QueryTriggerInteraction triggers) {
  return !(collider->isTrigger && triggers == QueryTriggerInteraction::Ignore);
}

// The nearest shape on the mask along the ray, triggers filtered.
struct NearestRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  NearestRayCallback(const btVector3& from, const btVector3& to, int32_t mask, QueryTriggerInteraction triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* collider = static_cast<const Collider*>(body->getUserPointer());
    // Triggers are filtered before the hit counts. Rejecting one afterwards would lose the solid
    // shape behind it, since only the nearest hit is kept.
    return collider && OnMask(body, mask) && Finds(collider, triggers);
  }
  int32_t mask;
  QueryTriggerInteraction triggers;
};

// Gives Bullet a finite end point: infinity and NaN become kMaxQueryDistance. A finite negative
// distance passes through unchanged and is left to the caller's own check.
float Reach(float maxDistance) {
  return std::isfinite(maxDistance) ? std::min(maxDistance, Physics::kMaxQueryDistance) : Physics::kMaxQueryDistance;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, RaycastHit& hit) {
  hit = RaycastHit{};
  const float length = glm::length(direction);
  const float reach = Reach(maxDistance);
  // The comparisons are negated so that a NaN direction is refused as well as one too short to
  // normalise.
  if (layerMask == 0 || !(length > 1e-6f) || !(reach > 0.0f)) return false;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SyncIfStale(false);
  if (world.colliders().empty()) return false;
  const btVector3 from = Bt(origin);
  // Direction is normalised, so its length has no effect: (0, 0, 5) with a reach of 10 ends 10
  // units away, and a hit fraction of 0.3 then means a distance of 3.
  const btVector3 to = Bt(origin + direction / length * reach);
  NearestRayCallback nearest(from, to, layerMask, triggers);
  world.world().rayTest(from, to, nearest);
  if (!nearest.hasHit()) return false;
  hit.collider = static_cast<Collider*>(nearest.m_collisionObject->getUserPointer());
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.point = Glm(nearest.m_hitPointWorld);
  return true;
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int32_t layerMask,
                       QueryTriggerInteraction triggers, RaycastHit& hit) {
  // Equal end points give a zero direction, which Raycast answers with false and a reset hit.
  return Raycast(start, end - start, glm::length(end - start), layerMask, triggers, hit);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      const glm::quat& orientation, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, RaycastHit& hit) {
  hit = RaycastHit{};
  // Kept between calls, so repeated casts reuse its storage.
  static std::vector<RaycastHit> hits;
  // The sweep accepts finite distances only, so an infinite request is cut to the maximum first.
  BoxCastAll(center, halfExtents, direction, orientation, Reach(maxDistance), layerMask, hits);
  for (const RaycastHit& found : hits) {
    // The list is sorted by distance, so the first entry accepted is the nearest. Shapes behind an
    // ignored trigger are still in it, which lets the filter wait until here.
    if (Finds(found.collider, triggers)) {
      hit = found;
      return true;
    }
  }
  return false;
}

void Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                         const glm::quat& orientation, float maxDistance, int32_t layerMask,
                         std::vector<RaycastHit>& hits) {
  // Cleared ahead of the early return, so the caller doesn't see results from a previous call.
  hits.clear();
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SyncIfStale(false);
  if (layerMask == 0 || world.colliders().empty()) return;

  btCollisionObject& probe = world.Probe(Bt(glm::abs(halfExtents)));
  const btQuaternion rotation(orientation.x, orientation.y, orientation.z, orientation.w);
  const btTransform from(rotation, Bt(center));
  probe.setWorldTransform(from);
  OverlapCallback overlap(layerMask, hits);
  // Must be set before contactTest, whose callback needs it to tell the probe from the shape
  // found.
  overlap.probe = &probe;
  world.world().contactTest(&probe, overlap);

  const float length = glm::length(direction);
  // Without a usable direction or distance the box stays put, and the overlaps alone are the
  // result.
  if (length > 1e-6f && maxDistance > 0.0f && std::isfinite(maxDistance)) {
    const glm::vec3 end = center + direction / length * maxDistance;
    // Both ends share one rotation, so the box slides without turning.
    const btTransform to(rotation, Bt(end));
    SweepCallback sweep(layerMask, maxDistance, hits);
    world.world().convexSweepTest(&world.probe_shape(), from, to, sweep);
  }
  // Each collider is listed once and has its own enable order, so the order
  // is total and a plain sort gives the stable result without the heap
  // buffer std::stable_sort takes on every call.
  std::sort(hits.begin(), hits.end(), [&](const RaycastHit& a, const RaycastHit& b) {
    // Overlaps all have distance 0, so ties are common: two overlaps and a sweep hit at 3 come out
    // as the earlier enabled overlap, the later one, then the hit.
    if (a.distance != b.distance) return a.distance < b.distance;
    return PhysicsWorld::OrderOf(a.collider) < PhysicsWorld::OrderOf(b.collider);
  });
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, int32_t layerMask) {
  std::vector<RaycastHit> hits;
  BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, hits);
  return hits;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncIfStale(true); }

// Disabled colliders have left the world's list and are not counted.
int Physics::ColliderCount() { return static_cast<int>(PhysicsWorld::Get().colliders().size()); }

}  // namespace engine
