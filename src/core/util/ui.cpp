/*
 * Finds transforms, scene objects and components below a parent, either by one name searched
 * through the whole subtree or by a path of names followed step by step. Every lookup first ends
 * in a transform from one of the two searches on Transform; the other forms only convert the
 * parent before it or the result after it. Null passes through each stage, so a missing parent,
 * name or component comes out as null without logging.
 */
#include "core/util/ui.h"

namespace {

using engine::Component;
using engine::ComponentType;
using engine::SceneObject;
using engine::Transform;

const Transform* TransformOf(const SceneObject* parent) { return parent ? parent->transform() : nullptr; }

SceneObject* ObjectOf(const Transform* found) { return found ? found->sceneObject() : nullptr; }

// Returns the first component, in the object's own order, that the type accepts. The pointer is
// borrowed from the component list, which the caller does not own.
Component* ComponentOf(const Transform* found, const ComponentType* type) {
  if (!found || !type) return nullptr;
  for (const auto& c : found->sceneObject()->components()) {
    if (type->IsInstance(c.get())) return c.get();
  }
  return nullptr;
}

Component* ComponentOf(const Transform* found, std::string_view typeName) {
  return found ? found->sceneObject()->GetComponent(typeName) : nullptr;
}

}  // namespace

Transform* UI::FindTransform(const SceneObject* parent, std::string_view sonName) {
  return FindTransform(TransformOf(parent), sonName);
}

Transform* UI::FindTransform(const Transform* parent, std::string_view sonName) {
  if (!parent) return nullptr;
  // Find is tried on this level before going down, so a nearer match hides deeper ones below the
  // same parent.
  if (Transform* direct = parent->Find(sonName)) return direct;
  const int count = parent->childCount();
  // Children are searched depth first: a match deep under the first child wins over a shallower
  // one under the second. A failed search visits the whole subtree.
  for (int i = 0; i < count; ++i) {
    if (Transform* deeper = FindTransform(parent->GetChild(i), sonName)) return deeper;
  }
  return nullptr;
}

Transform* UI::FindTransformByPath(const SceneObject* parent, const Path* sonNames) {
  return FindTransformByPath(TransformOf(parent), sonNames);
}

// Each name is looked up from the transform found for the name before it, without the deep search
// of FindTransform; the first missing step gives null. An empty path returns the parent itself.
Transform* UI::FindTransformByPath(const Transform* parent, const Path* sonNames) {
  if (!parent || !sonNames) return nullptr;
  const Transform* current = parent;
  for (const std::string& name : *sonNames) {
    current = current->Find(name);
    if (!current) return nullptr;
  }
  // The walk uses const pointers because the parent comes in as const; the caller gets a
  // modifiable transform, even when it is the parent.
  return const_cast<Transform*>(current);
}

SceneObject* UI::FindSceneObject(const SceneObject* parent, std::string_view sonName) {
  return ObjectOf(FindTransform(parent, sonName));
}
SceneObject* UI::FindSceneObject(const Transform* parent, std::string_view sonName) {
  return ObjectOf(FindTransform(parent, sonName));
}
SceneObject* UI::FindSceneObjectByPath(const SceneObject* parent, const Path* sonNames) {
  return ObjectOf(FindTransformByPath(parent, sonNames));
}
SceneObject* UI::FindSceneObjectByPath(const Transform* parent, const Path* sonNames) {
  return ObjectOf(FindTransformByPath(parent, sonNames));
}

// The component is looked for only on the transform the name search returns first. If that object
// lacks it, the answer is null, and other objects of the same name are not tried.
Component* UI::FindComponentByType(const SceneObject* parent, std::string_view sonName, const ComponentType* comType) {
  return ComponentOf(FindTransform(parent, sonName), comType);
}
Component* UI::FindComponentByType(const Transform* parent, std::string_view sonName, const ComponentType* comType) {
  return ComponentOf(FindTransform(parent, sonName), comType);
}
Component* UI::FindComponentByTypeName(const SceneObject* parent, std::string_view sonName, std::string_view comName) {
  return ComponentOf(FindTransform(parent, sonName), comName);
}
Component* UI::FindComponentByTypeName(const Transform* parent, std::string_view sonName, std::string_view comName) {
  return ComponentOf(FindTransform(parent, sonName), comName);
}
// The path forms differ only in the search; a null path gives null, as does a null type.
Component* UI::FindComponentByPathAndType(const SceneObject* parent, const Path* sonNames,
                                          const ComponentType* comType) {
  return ComponentOf(FindTransformByPath(parent, sonNames), comType);
}
Component* UI::FindComponentByPathAndType(const Transform* parent, const Path* sonNames,
                                          const ComponentType* comType) {
  return ComponentOf(FindTransformByPath(parent, sonNames), comType);
}
Component* UI::FindComponentByPathAndTypeName(const SceneObject* parent, const Path* sonNames,
                                              std::string_view comName) {
  return ComponentOf(FindTransformByPath(parent, sonNames), comName);
}
Component* UI::FindComponentByPathAndTypeName(const Transform* parent, const Path* sonNames,
                                              std::string_view comName) {
  return ComponentOf(FindTransformByPath(parent, sonNames), comName);
}
