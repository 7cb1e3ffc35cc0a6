// The collision world behind Physics: one Bullet collision world (no
// dynamics) holding a body per live collider.
#pragma once

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  void Add(Collider* collider);
  void Remove(Collider* collider);
  // Synchronises when the frame changed since the last time, or when forced.
  void SyncIfStale(bool force);
  void MarkStale() { stale_ = true; }

  btCollisionWorld& world() { return *world_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }
  int OrderOf(const Collider* collider) const;

 private:
  PhysicsWorld();

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<Collider*> colliders_;
  int synced_frame_ = -1;
  bool stale_ = true;
};

}  // namespace engine
