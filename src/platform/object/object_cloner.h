// Copies a scene object tree through the component registry: every
// component is made by its type's factory and gets the original's serialized
// fields, so a copy holds exactly what a template of it would. References
// into the copied tree are pointed at the copies.
#pragma once

#include <unordered_map>

namespace engine {

class Component;
class Object;
class SceneObject;
class Transform;

class ObjectCloner {
 public:
  static SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldPositionStays);

  // Copies `from`'s registered fields onto `to` (same type); reference fields
  // are copied as they are. False when the type is not registered.
  static bool CopyFields(const Component& from, Component& to);
  // Points every reference field of `component` that refers to a key of
  // `copies` at the mapped object.
  static void RemapReferences(Component& component, const std::unordered_map<const Object*, Object*>& copies);
};

}  // namespace engine
