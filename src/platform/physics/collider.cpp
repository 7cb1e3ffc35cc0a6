/*
 * Turns box, sphere and capsule components into Bullet collision objects and keeps them matched to
 * their scene objects. Enabling creates the body once, synchronises it and enters it into the
 * physics world; disabling takes it out but keeps body and shape for the next enable. Sync remakes
 * the shape when its dimensions change, overwrites it in place when only the scale did, and writes
 * the pose each time.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/physics/physics_world.h"

namespace engine {

void Collider::RegisterType() {
  NOX_COMPONENT(Collider, "Collider", Behaviour).Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
}
void BoxCollider::RegisterType() {
  NOX_COMPONENT(BoxCollider, "BoxCollider", Collider).Field("size", &BoxCollider::size);
}
void SphereCollider::RegisterType() {
  NOX_COMPONENT(SphereCollider, "SphereCollider", Collider).Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::RegisterType() {
  NOX_COMPONENT(CapsuleCollider, "CapsuleCollider", Collider)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Bullet takes half sizes: size (2, 4, 6) at scale (1, 1, 2) gives (1, 2, 6).
btBoxShape BoxShape(const glm::vec3& size, const glm::vec3& scale) { return btBoxShape(Bt(glm::abs(size) * 0.5f * scale)); }

// A sphere stays round under uneven scale by following the largest axis: radius 0.5 at scale (1,
// 3, 2) becomes 1.5.
btSphereShape SphereShape(float radius, const glm::vec3& scale) {
  return btSphereShape(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

struct CapsuleSize {
  int axis = 1;
  float radius = 0.0f;
  float cylinder = 0.0f;  // the length between the caps' centres
};

// Radius 0.5 and height 2 along y at scale (2, 3, 1): the wider cross axis is 2, so the radius is
// 1, the height 6 and the cylinder 4.
CapsuleSize SizeOf(const CapsuleCollider& capsule, const glm::vec3& scale) {
  CapsuleSize out;
  out.axis = std::clamp(capsule.direction, 0, 2);
  float across = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (i != out.axis) across = std::max(across, scale[i]);
  }
  out.radius = std::abs(capsule.radius) * across;
  // The height is held to at least both caps, so a short capsule becomes a sphere with cylinder 0
  // instead of a negative length.
  const float h = std::max(std::abs(capsule.height) * scale[out.axis], 2.0f * out.radius);
  out.cylinder = h - 2.0f * out.radius;
  return out;
}

}  // namespace

Collider::Collider() = default;

// A collider destroyed while still enabled must leave the physics world here, or the world would
// keep a pointer to freed memory.
Collider::~Collider() {
  if (in_world_) PhysicsWorld::Get().Remove(this);
}

void Collider::OnEnable() {
  if (!body_) {
    body_ = std::make_unique<btCollisionObject>();
    // Queries get from a Bullet hit back to the collider through this pointer.
    body_->setUserPointer(this);
  }
  // The world sizes a body from its shape as it takes it in.
  Sync();
  PhysicsWorld::Get().Add(this);
  in_world_ = true;
}

void Collider::OnDisable() {
  if (!in_world_) return;
  PhysicsWorld::Get().Remove(this);
  in_world_ = false;
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  const glm::mat4 m = t->localToWorldMatrix();
  const glm::vec3 e = LocalExtents();
  Bounds b;
  b.center = glm::vec3(m * glm::vec4(center, 1.0f));
  // The world box of an oriented box: each world axis gathers |m| times the extents.
  for (int axis = 0; axis < 3; ++axis) {
    // glm indexes the column first, so m[i][axis] is local axis i's share of the world axis.
    // Extents (2, 1, 1) turned 45 degrees about z reach 0.707 * 2 + 0.707 * 1, about 2.12, along
    // world x.
    b.extents[axis] = std::abs(m[0][axis]) * e.x + std::abs(m[1][axis]) * e.y + std::abs(m[2][axis]) * e.z;
  }
  return b;
}

void Collider::Sync() {
  if (!body_) return;
  const Transform* t = transform();
  const glm::vec3 scale = glm::abs(t->lossyScale());
  const glm::vec4 dimensions = Dimensions();
  if (!shape_ || dimensions != shape_dimensions_) {
    shape_ = MakeShape(scale);
    shape_scale_ = scale;
    shape_dimensions_ = dimensions;
    // The assignment above has already freed the old shape, so the body must be pointed at the new
    // one before any query runs.
    body_->setCollisionShape(shape_.get());
  } else if (scale != shape_scale_) {
    // The shape keeps its address, so the body needs no new pointer.
    Rescale(*shape_, scale);
    shape_scale_ = scale;
  }
  const glm::quat q = t->rotation();
  const glm::vec3 origin = t->TransformPoint(center);
  btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), Bt(origin));
  body_->setWorldTransform(pose);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
  return std::make_unique<btBoxShape>(BoxShape(size, scale));
}

void BoxCollider::Rescale(btCollisionShape& shape, const glm::vec3& scale) const {
  // The cast is unchecked: the shape must come from this class's own MakeShape.
  static_cast<btBoxShape&>(shape) = BoxShape(size, scale);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
  return std::make_unique<btSphereShape>(SphereShape(radius, scale));
}

void SphereCollider::Rescale(btCollisionShape& shape, const glm::vec3& scale) const {
  static_cast<btSphereShape&>(shape) = SphereShape(radius, scale);
}

// Radius 0.5 and height 2 along y give (0.5, 1, 0.5); a height under twice the radius gives the
// radius on each axis, matching the sphere SizeOf falls back to.
glm::vec3 CapsuleCollider::LocalExtents() const {
  glm::vec3 e(radius);
  const int axis = std::clamp(direction, 0, 2);
  e[axis] = std::max(radius, height * 0.5f);
  return e;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
  const CapsuleSize s = SizeOf(*this, scale);
  // Bullet has one capsule class per axis; SizeOf clamps the axis to 0..2, so the default case is
  // y.
  switch (s.axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(s.radius, s.cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(s.radius, s.cylinder);
    default: return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
  }
}

// The axis is one of the dimensions, so `shape` was made for this one.
void CapsuleCollider::Rescale(btCollisionShape& shape, const glm::vec3& scale) const {
  const CapsuleSize s = SizeOf(*this, scale);
  switch (s.axis) {
    case 0: static_cast<btCapsuleShapeX&>(shape) = btCapsuleShapeX(s.radius, s.cylinder); break;
    case 2: static_cast<btCapsuleShapeZ&>(shape) = btCapsuleShapeZ(s.radius, s.cylinder); break;
    default: static_cast<btCapsuleShape&>(shape) = btCapsuleShape(s.radius, s.cylinder); break;
  }
}

}  // namespace engine
