// An object of the scene: a name, tag, layer, active switch, a Transform
// (always its first component) and further components in the order added.
// Scene objects are owned by the object world: make them with Create or
// Instantiate, end them with Object::Destroy; hold them through handles.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/component_registry.h"
#include "platform/object/transform.h"

namespace engine {

class Scene;  // defined by the scene manager; objects only carry the pointer

class SceneObject final : public Object {
 public:
  // A new active root object with only a Transform, in the default scene.
  static SceneObject* Create(std::string name = "New Object");
  // A copy of `original` and everything below it, components and their
  // serialized fields included; references between objects of the copied
  // tree point into the copy. The copy's root is named "<name>(Clone)".
  // Without a parent it takes the original's world pose; with one it keeps
  // the original's local values unless `worldPositionStays`.
  static SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr,
                                  bool worldPositionStays = false);
  // The first active object named `name`, or matching a path: "a/b/c" starts
  // at any object named "a", "/a/b" at a root object named "a". Roots and
  // children are searched in order, depth first.
  static SceneObject* Find(std::string_view nameOrPath);
  // Root objects of every scene, in order.
  static std::vector<SceneObject*> Roots();
  static const std::vector<Transform*>& RootTransforms();
  // The scene that new root objects join (the scene manager sets its active scene here).
  static void SetDefaultScene(Scene* scene);
  static Scene* DefaultScene();

  ~SceneObject() override;

  Transform* transform() const { return transform_; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0 to 31; others are refused and logged.
  void set_layer(int layer);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // While held, this object and everything below it read inactive in the
  // hierarchy and get no Awake/OnEnable; releasing runs them. Loaders build a
  // whole tree, set its fields, then release it.
  void HoldActivation(bool hold);

  // Read by the scene manager on root objects.
  bool surviveSceneLoad() const { return survive_scene_load_; }
  void set_surviveSceneLoad(bool survive) { survive_scene_load_ = survive; }
  // The scene of the root of this object's tree; setting it on any object sets the root's.
  Scene* scene() const;
  void set_scene(Scene* scene);

  bool isBeingDestroyed() const { return destroying_; }

  int childCount() const { return transform_->childCount(); }
  SceneObject* GetChild(int index) const;
  // A descendant by name or "a/b" path, inactive ones included.
  SceneObject* FindChild(std::string_view path) const;

  // --- components ---
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
    return static_cast<T*>(Attach(std::make_unique<T>()));
  }
  // By registered type name; null (logged) when unknown or not creatable.
  Component* AddComponent(std::string_view typeName);
  // Takes a component made elsewhere (a factory); null (logged) when refused.
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }

  // This object first, then its descendants depth first in child order;
  // inactive objects are skipped (with their subtrees) unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const SceneObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
    return found;
  }
  Component* GetComponentInChildren(std::string_view typeName, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const SceneObject& o) {
      o.GetComponents(out);
      return false;
    });
    return out;
  }
  // This object first, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
      if (!includeInactive && !o->active_in_hierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->Parent()) {
      if (includeInactive || o->active_in_hierarchy_) o->GetComponents(out);
    }
    return out;
  }

 protected:
  void DestroyNow() override;

 private:
  friend class World;
  friend class Transform;
  explicit SceneObject(std::string name);

  SceneObject* Parent() const;
  // Pre-order walk; `visit` returns true to stop. Skips inactive subtrees
  // unless `includeInactive`.
  template <class Fn>
  bool VisitTree(bool includeInactive, Fn&& visit) const {
    if (!includeInactive && !active_in_hierarchy_) return false;
    if (visit(*this)) return true;
    for (const Transform* child : transform_->children()) {
      if (child->sceneObject()->VisitTree(includeInactive, visit)) return true;
    }
    return false;
  }

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool hold_ = false;
  bool survive_scene_load_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;  // meaningful on roots
  std::size_t world_index_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
