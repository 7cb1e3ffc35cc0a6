// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Space is left-handed with Y up and Z forward; Euler angles are
// degrees applied Z, then X, then Y (see platform/math/rotation.h). World
// values are computed from the parent chain when asked for.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/object/component.h"

namespace engine {

class Transform : public Component {
 public:
  static void RegisterType();
  Transform() = default;

  const glm::vec3& localPosition() const { return local_position_; }
  void set_localPosition(const glm::vec3& p) { local_position_ = p; }
  const glm::quat& localRotation() const { return local_rotation_; }
  void set_localRotation(const glm::quat& q);
  glm::vec3 localEulerAngles() const;
  void set_localEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return local_scale_; }
  void set_localScale(const glm::vec3& s) { local_scale_ = s; }

  glm::vec3 position() const;
  void set_position(const glm::vec3& p);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void set_eulerAngles(const glm::vec3& degrees);
  // World scale read off the world matrix; inexact under skew (a rotated
  // child of a non-uniformly scaled parent), as in any engine.
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  // Points take position, rotation and scale; directions only rotation;
  // vectors rotation and scale.
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformVector(const glm::vec3& v) const;

  // Turns forward towards the point, up towards `worldUp`.
  void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));
  void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

  Transform* parent() const { return parent_; }
  // Refused (logged, false) for a parent below this transform or an object
  // being destroyed. With `worldPositionStays` the world pose is kept,
  // otherwise the local values are.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by "name" or "a/b/c" path, inactive ones included.
  Transform* Find(std::string_view path) const;

  // Among the parent's children, or among the root objects for a root.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class SceneObject;
  friend class World;
  std::vector<Transform*>& Siblings() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
};

}  // namespace engine
