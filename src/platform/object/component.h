// A part of a scene object. The object owns its components; everything else
// holds them through handles. Include scene_object.h for the lookups below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  static void RegisterType();
  Component() = default;
  ~Component() override;

  // Null only while the component is not yet attached (made by a factory).
  SceneObject* sceneObject() const { return owner_; }
  Transform* transform() const;

  // A component's name and tag are its object's.
  const std::string& name() const override;
  void set_name(std::string name) override;
  const std::string& tag() const;
  void set_tag(std::string tag);
  bool CompareTag(std::string_view tag) const;

  // Destroy has been called on this component or its object and runs now.
  bool isBeingDestroyed() const { return destroying_; }

  // Shortcuts to the owner's lookups (defined in scene_object.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  void DestroyNow() override;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  bool destroying_ = false;
};

}  // namespace engine
