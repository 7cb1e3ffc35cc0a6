// Colliders: shapes on scene objects that the physics queries find. A
// collider takes part while it is enabled on an object active in the
// hierarchy; its pose is its object's, with its own centre offset, and its
// size follows the object's world scale. The shapes are kept by the physics
// world (physics.h), which reads poses when it synchronises.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/object/behaviour.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
};

enum class ColliderKind { Box, Sphere, Capsule };

class Collider : public Behaviour {
 public:
  static void RegisterType();
  Collider();
  ~Collider() override;

  virtual ColliderKind kind() const = 0;

  // Offset of the shape from the object's origin, in the object's space.
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  // The world box that holds the shape.
  Bounds bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Half size of the shape's own box in the object's space (before scale).
  virtual glm::vec3 LocalExtents() const = 0;
  // A new shape for the object's world scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
  // Resizes `shape`, made by MakeShape with the current dimensions, for a
  // new world scale in place (the scale of a turning object wavers in its
  // last bits; remaking the shape each time would allocate every frame).
  virtual void Rescale(btCollisionShape& shape, const glm::vec3& scale) const = 0;
  // Dimensions that, when changed, make the shape be made again.
  virtual glm::vec4 Dimensions() const = 0;

 private:
  friend class PhysicsWorld;
  // Brings the shape and pose up to date with the object.
  void Sync();

  std::unique_ptr<btCollisionObject> body_;
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 shape_scale_{0.0f};
  glm::vec4 shape_dimensions_{-1.0f};
  bool in_world_ = false;
  int world_index_ = -1;     // in PhysicsWorld's list while in the world
  uint64_t world_order_ = 0;  // when it last entered the world
};

class BoxCollider final : public Collider {
 public:
  static void RegisterType();
  glm::vec3 size{1.0f};
  ColliderKind kind() const override { return ColliderKind::Box; }

 protected:
  glm::vec3 LocalExtents() const override { return size * 0.5f; }
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  void Rescale(btCollisionShape& shape, const glm::vec3& scale) const override;
  glm::vec4 Dimensions() const override { return {size, 0.0f}; }
};

class SphereCollider final : public Collider {
 public:
  static void RegisterType();
  float radius = 0.5f;
  ColliderKind kind() const override { return ColliderKind::Sphere; }

 protected:
  glm::vec3 LocalExtents() const override { return glm::vec3(radius); }
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  void Rescale(btCollisionShape& shape, const glm::vec3& scale) const override;
  glm::vec4 Dimensions() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  static void RegisterType();
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ColliderKind kind() const override { return ColliderKind::Capsule; }

 protected:
  glm::vec3 LocalExtents() const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
  void Rescale(btCollisionShape& shape, const glm::vec3& scale) const override;
  glm::vec4 Dimensions() const override { return {radius, height, static_cast<float>(direction), 0.0f}; }
};

}  // namespace engine
