#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "platform/physics/collider.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld()
    : dispatcher_(&configuration_),
      world_(std::make_unique<btCollisionWorld>(&dispatcher_, &broadphase_, &configuration_)) {}

void PhysicsWorld::Add(Collider* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end()) return;
  colliders_.push_back(collider);
  world_->addCollisionObject(collider->body_.get());
  stale_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), collider);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  world_->removeCollisionObject(collider->body_.get());
}

int PhysicsWorld::OrderOf(const Collider* collider) const {
  auto it = std::find(colliders_.begin(), colliders_.end(), collider);
  return static_cast<int>(it - colliders_.begin());
}

void PhysicsWorld::SyncIfStale(bool force) {
  const int frame = Time::frameCount();
  if (!force && !stale_ && frame == synced_frame_) return;
  for (Collider* collider : colliders_) collider->Sync();
  world_->updateAabbs();
  synced_frame_ = frame;
  stale_ = false;
}

}  // namespace engine
