// Extension operations the scripts call as methods of a scene object: its
// timer, children, rectangle size, position and life. Operations whose object
// must exist take it by reference; those that answer a null object name it.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/object/scene_object.h"
#include "platform/ui/rect_transform.h"

class SceneObjectExtend {
 public:
  // Clears every callback of the object's timer and, with `cleanup`, removes
  // the timer component; no timer: nothing.
  static void StopTimer(engine::SceneObject& go, bool cleanup);
  static void PauseTimer(engine::SceneObject& go);
  static void ResumeTimer(engine::SceneObject& go);

  static engine::SceneObject* GetParent(const engine::SceneObject& go);
  // A child by name or "a/b" path of child names; null for a null object.
  static engine::SceneObject* GetChildByName(const engine::SceneObject* go, std::string_view name);
  static void RemoveFromParent(engine::SceneObject& go) { Destroy(go); }
  static void RemoveChildByName(const engine::SceneObject* go, std::string_view name);
  // `child` keeps its local position, rotation and scale under the object.
  static void AddChild(engine::SceneObject* go, engine::SceneObject* child);
  // Destroys every child at the end of the frame and detaches them now, so
  // the object has no children from this call on.
  static void RemoveAllChildren(engine::SceneObject& go);

  // The rectangle transform's size; zero without one.
  static glm::vec2 GetContentSize(const engine::SceneObject& go);
  // Resize keeping the pivot point in place; logged and ignored without a
  // rectangle transform.
  static void SetContentSize(engine::SceneObject& go, const glm::vec2& size) {
    SetContentSize(go, size.x, size.y);
  }
  static void SetContentSize(engine::SceneObject& go, float width, float height);
  static void SetContentWidth(engine::SceneObject& go, float width);
  static void SetContentHeight(engine::SceneObject& go, float height);
  static engine::Rect GetContentRect(const engine::SceneObject& go);

  static void SetLocalScale(engine::SceneObject& go, float scale);
  static void SetLocalPosition(engine::SceneObject& go, float x, float y, float z);
  static void SetPosition(engine::SceneObject& go, float x, float y, float z);
  static void SetLocalPositionX(engine::SceneObject& go, float x);
  static void SetLocalPositionY(engine::SceneObject& go, float y);
  static void SetLocalPositionZ(engine::SceneObject& go, float z);
  static void SetPositionX(engine::SceneObject& go, float x);
  static void SetPositionY(engine::SceneObject& go, float y);
  static void SetPositionZ(engine::SceneObject& go, float z);
  static void SetLocalPositionXY(engine::SceneObject& go, float x, float y);
  static void SetLocalPositionXZ(engine::SceneObject& go, float x, float z);
  static void SetLocalPositionYZ(engine::SceneObject& go, float y, float z);
  static void SetPositionXY(engine::SceneObject& go, float x, float y);
  static void SetPositionXZ(engine::SceneObject& go, float x, float z);
  static void SetPositionYZ(engine::SceneObject& go, float y, float z);

  // A top-level copy placed by the source's local position, rotation and scale.
  static engine::SceneObject* Clone(const engine::SceneObject& go);
  static void Destroy(engine::SceneObject& go) { engine::Object::Destroy(&go); }
  static void DestroyImmediate(engine::SceneObject& go) { engine::Object::DestroyImmediate(&go); }
  // Handles of destroyed objects read null, so null is the one test.
  static bool IsNull(const engine::Object* obj) { return obj == nullptr; }
};
