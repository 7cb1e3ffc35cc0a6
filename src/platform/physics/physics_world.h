// The collision world behind Physics: one Bullet collision world (no
// dynamics) holding a body per live collider.
//
// Only queries run against it, so the broadphase keeps no overlapping pairs
// (a null pair cache, pairs never gathered): moving a collider updates its
// tree leaf alone, and removing one costs the same whatever the number of
// colliders. The box cast probe (shape and object) is kept here and reused.
//
// The world lives until the process ends and is never torn down: colliders
// still alive when the statics are destroyed at exit (the scene's objects
// are freed then) still find it to leave.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // Both cost the same whatever the number of colliders.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // Synchronises when the frame changed since the last time, or when forced.
  void SyncIfStale(bool force);
  void MarkStale() { stale_ = true; }

  btCollisionWorld& world() { return *world_; }
  // The live colliders, in no particular order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Ranks colliders by when they entered the world (earlier is lower).
  static uint64_t OrderOf(const Collider* collider);

  // The box cast probe, shaped for `halfExtents` (remade only when they change).
  btCollisionObject& Probe(const btVector3& halfExtents);
  btBoxShape& probe_shape() { return probe_shape_; }

 private:
  PhysicsWorld();

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btNullPairCache pairs_;
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<Collider*> colliders_;
  uint64_t next_order_ = 0;
  int leaves_at_rebuild_ = 0;
  btVector3 probe_extents_{0.5f, 0.5f, 0.5f};
  btBoxShape probe_shape_{probe_extents_};
  btCollisionObject probe_;
  int synced_frame_ = -1;
  bool stale_ = true;
};

}  // namespace engine
