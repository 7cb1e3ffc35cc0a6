// Extension operations the scripts call as methods of scene objects,
// transforms and rectangle transforms, and that native code shares (the
// helper factory asks InScene, the rendering gets or adds camera parts).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/scene_object.h"
#include "platform/ui/rect_transform.h"

class EngineExtension {
 public:
  // The object's component of `type` (or derived), added when missing; null
  // (logged) when `type` is null or cannot be made.
  static engine::Component* GetOrAddComponent(engine::SceneObject& go, const engine::ComponentType* type);
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject& go) {
    return go.GetOrAddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(engine::Component& component) {
    return component.sceneObject()->GetOrAddComponent<T>();
  }

  // Whether the object belongs to a loaded scene (one with a name).
  static bool InScene(const engine::SceneObject& go);
  // The object and every descendant, inactive ones included.
  static void SetLayerRecursively(engine::SceneObject& go, int layer);

  static glm::vec2 ToVector2(const glm::vec3& v) { return {v.x, v.z}; }
  static glm::vec3 ToVector3(const glm::vec2& v) { return {v.x, 0.0f, v.y}; }
  static glm::vec3 ToVector3(const glm::vec2& v, float y) { return {v.x, y, v.y}; }

  static void SetPositionX(engine::Transform& t, float newValue);
  static void SetPositionY(engine::Transform& t, float newValue);
  static void SetPositionZ(engine::Transform& t, float newValue);
  static void AddPositionX(engine::Transform& t, float deltaValue);
  static void AddPositionY(engine::Transform& t, float deltaValue);
  static void AddPositionZ(engine::Transform& t, float deltaValue);
  static void SetLocalPositionX(engine::Transform& t, float newValue);
  static void SetLocalPositionY(engine::Transform& t, float newValue);
  static void SetLocalPositionZ(engine::Transform& t, float newValue);
  static void AddLocalPositionX(engine::Transform& t, float deltaValue);
  static void AddLocalPositionY(engine::Transform& t, float deltaValue);
  static void AddLocalPositionZ(engine::Transform& t, float deltaValue);
  static void SetLocalScaleX(engine::Transform& t, float newValue);
  static void SetLocalScaleY(engine::Transform& t, float newValue);
  static void SetLocalScaleZ(engine::Transform& t, float newValue);
  static void AddLocalScaleX(engine::Transform& t, float deltaValue);
  static void AddLocalScaleY(engine::Transform& t, float deltaValue);
  static void AddLocalScaleZ(engine::Transform& t, float deltaValue);
  static void SetLocalScale(engine::Transform& t, float x, float y, float z);
  static void SetScale(engine::Transform& t, float x, float y, float z) { SetLocalScale(t, x, y, z); }

  static void GetPosition(const engine::Transform& t, float& x, float& y, float& z);
  static void GetLocalPosition(const engine::Transform& t, float& x, float& y, float& z);
  static void GetLocalScale(const engine::Transform& t, float& x, float& y, float& z);
  static void SetPosition(engine::Transform& t, float x, float y, float z);
  static void SetLocalPosition(engine::Transform& t, float x, float y, float z);
  static void SetRotationByEuler(engine::Transform& t, float x, float y, float z);
  static void SetLocalRotationByEuler(engine::Transform& t, float x, float y, float z);
  static void SetLocalEulerAngles(engine::Transform& t, float x, float y, float z);
  // Turns about the vertical to face the ground point (u, ·, v); a point
  // straight above or below leaves the rotation as it is.
  static void LookAt2D(engine::Transform& t, const glm::vec2& lookAtPoint2D);

  static void SetSizeDelta(engine::RectTransform& rt, float x, float y) { rt.sizeDelta = {x, y}; }
  static void SetAnchorMin(engine::RectTransform& rt, float x, float y) { rt.anchorMin = {x, y}; }
  static void SetAnchorMax(engine::RectTransform& rt, float x, float y) { rt.anchorMax = {x, y}; }
  static void SetAnchoredPosition(engine::RectTransform& rt, float x, float y) { rt.anchoredPosition = {x, y}; }
  static void SetPivot(engine::RectTransform& rt, float x, float y) { rt.pivot = {x, y}; }
  static void SetOffsetMin(engine::RectTransform& rt, float x, float y) { rt.set_offsetMin({x, y}); }
  static void SetOffsetMax(engine::RectTransform& rt, float x, float y) { rt.set_offsetMax({x, y}); }
};
