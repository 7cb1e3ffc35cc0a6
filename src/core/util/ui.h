// Finds a descendant of a scene object by name or by a path of names and
// answers its transform, its scene object or one of its components. Nothing
// found, or a parent that is gone, answers null without a word: callers probe
// template parts that may legitimately be absent.
//
// The name search tries the direct children first, then searches each
// child's subtree depth first in child order, so an earlier child's whole
// subtree wins over a later child's shallower match. The path walk only ever
// looks at direct children. Both use the transform's child look-up, which
// also walks a name holding "/" one level per segment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/scene_object.h"

class UI {
 public:
  UI() = default;

  using Path = std::vector<std::string>;

  static engine::Transform* FindTransform(const engine::SceneObject* parent, std::string_view sonName);
  static engine::Transform* FindTransform(const engine::Transform* parent, std::string_view sonName);
  // Null `sonNames` answers null; an empty path answers the parent itself.
  static engine::Transform* FindTransformByPath(const engine::SceneObject* parent, const Path* sonNames);
  static engine::Transform* FindTransformByPath(const engine::Transform* parent, const Path* sonNames);

  static engine::SceneObject* FindSceneObject(const engine::SceneObject* parent, std::string_view sonName);
  static engine::SceneObject* FindSceneObject(const engine::Transform* parent, std::string_view sonName);
  static engine::SceneObject* FindSceneObjectByPath(const engine::SceneObject* parent, const Path* sonNames);
  static engine::SceneObject* FindSceneObjectByPath(const engine::Transform* parent, const Path* sonNames);

  template <class T, class Parent>
  static T* FindComponent(const Parent* parent, std::string_view sonName) {
    engine::Transform* found = FindTransform(parent, sonName);
    return found ? found->sceneObject()->GetComponent<T>() : nullptr;
  }
  template <class T, class Parent>
  static T* FindComponent(const Parent* parent, const Path* sonNames) {
    engine::Transform* found = FindTransformByPath(parent, sonNames);
    return found ? found->sceneObject()->GetComponent<T>() : nullptr;
  }

  // `comType` matches its own type and types derived from it; null matches nothing.
  static engine::Component* FindComponentByType(const engine::SceneObject* parent, std::string_view sonName,
                                                const engine::ComponentType* comType);
  static engine::Component* FindComponentByType(const engine::Transform* parent, std::string_view sonName,
                                                const engine::ComponentType* comType);
  static engine::Component* FindComponentByTypeName(const engine::SceneObject* parent, std::string_view sonName,
                                                    std::string_view comName);
  static engine::Component* FindComponentByTypeName(const engine::Transform* parent, std::string_view sonName,
                                                    std::string_view comName);
  static engine::Component* FindComponentByPathAndType(const engine::SceneObject* parent, const Path* sonNames,
                                                       const engine::ComponentType* comType);
  static engine::Component* FindComponentByPathAndType(const engine::Transform* parent, const Path* sonNames,
                                                       const engine::ComponentType* comType);
  static engine::Component* FindComponentByPathAndTypeName(const engine::SceneObject* parent, const Path* sonNames,
                                                           std::string_view comName);
  static engine::Component* FindComponentByPathAndTypeName(const engine::Transform* parent, const Path* sonNames,
                                                           std::string_view comName);
};
