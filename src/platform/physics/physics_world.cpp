#include "platform/physics/physics_world.h"

#include "platform/engine/time.h"
#include "platform/physics/collider.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: see the header.
  static PhysicsWorld* const world = new PhysicsWorld;
  return *world;
}

PhysicsWorld::PhysicsWorld()
    : dispatcher_(&configuration_),
      broadphase_(&pairs_),
      world_(std::make_unique<btCollisionWorld>(&dispatcher_, &broadphase_, &configuration_)) {
  broadphase_.m_deferedcollide = true;
  probe_.setCollisionShape(&probe_shape_);
}

void PhysicsWorld::Add(Collider* collider) {
  if (collider->world_index_ >= 0) return;
  collider->world_index_ = static_cast<int>(colliders_.size());
  collider->world_order_ = next_order_++;
  colliders_.push_back(collider);
  world_->addCollisionObject(collider->body_.get());
  stale_ = true;
  // Leaves coming in a row (a scene loading) make a deep tree, slow to query
  // and to take leaves out of: it is rebuilt balanced each time it has
  // doubled, which costs a constant per collider over the whole load.
  btDbvt& tree = broadphase_.m_sets[0];
  if (tree.m_leaves >= 2 * leaves_at_rebuild_ + 64) {
    tree.optimizeTopDown();
    leaves_at_rebuild_ = tree.m_leaves;
  }
}

void PhysicsWorld::Remove(Collider* collider) {
  const int index = collider->world_index_;
  if (index < 0) return;
  if (colliders_.size() * 4 < static_cast<size_t>(leaves_at_rebuild_)) leaves_at_rebuild_ /= 2;
  Collider* last = colliders_.back();
  colliders_[static_cast<size_t>(index)] = last;
  last->world_index_ = index;
  colliders_.pop_back();
  collider->world_index_ = -1;
  world_->removeCollisionObject(collider->body_.get());
}

uint64_t PhysicsWorld::OrderOf(const Collider* collider) { return collider->world_order_; }

btCollisionObject& PhysicsWorld::Probe(const btVector3& halfExtents) {
  if (halfExtents != probe_extents_) {
    probe_extents_ = halfExtents;
    probe_shape_ = btBoxShape(halfExtents);
  }
  return probe_;
}

void PhysicsWorld::SyncIfStale(bool force) {
  const int frame = Time::frameCount();
  if (!force && !stale_ && frame == synced_frame_) return;
  for (Collider* collider : colliders_) collider->Sync();
  world_->updateAabbs();
  // Moving leaves wear the tree down; a few rotations a frame keep it in shape.
  btDbvt& tree = broadphase_.m_sets[0];
  tree.optimizeIncremental(1 + tree.m_leaves / 100);
  synced_frame_ = frame;
  stale_ = false;
}

}  // namespace engine
