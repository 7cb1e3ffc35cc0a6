// The scripts' UI facade. Its members take a target as the scripts hold it: a
// transform, a scene object or any component; GetTransform resolves it. A
// missing target (null or destroyed) is answered with a neutral result: no
// effect, null, false or zeros.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Orrin::UI {

class ScrollView;

class UIHelper {
 public:
  // What GetInstanceID answers for a missing object; the scripts may change it.
  static inline int INVALIDID = -1;

  // The object itself when it is a transform (or a kind of transform), a scene
  // object's transform, the transform of a component's object; null for null,
  // a destroyed object or any other engine object. Never throws.
  static engine::Transform* GetTransform(engine::Object* object);
  // The rect transform beside the target's transform (a rect transform
  // passed in is itself); null when the object has none.
  static engine::RectTransform* GetRectTransform(engine::Object* target);
  // The first component of the named type (or a type derived from it) on the
  // target's object itself.
  static engine::Component* GetComponent(engine::Object* target, std::string_view typeName);
  template <class T>
  static T* GetComponent(engine::Object* target) {
    engine::Transform* t = GetTransform(target);
    return t ? t->GetComponent<T>() : nullptr;
  }
  static engine::Text* GetTextComponent(engine::Object* target) { return GetComponent<engine::Text>(target); }
  static engine::Button* GetButtonComponent(engine::Object* target) { return GetComponent<engine::Button>(target); }
  static engine::Image* GetImageComponent(engine::Object* target) { return GetComponent<engine::Image>(target); }
  static engine::RawImage* GetRawImageComponent(engine::Object* target) {
    return GetComponent<engine::RawImage>(target);
  }

  // The object's own id, unresolved.
  static int GetInstanceID(const engine::Object* object);

  static void SetText(engine::Object* target, std::string_view text);
  static std::optional<std::string> GetText(engine::Object* target);

  static void SetActive(engine::Object* target, bool active);
  // The activity of the object that carries the target's text: false for a
  // target without a text component, whatever its object's state.
  static bool GetActive(engine::Object* target);
  static bool GetActiveSelf(engine::Object* target);

  // Images are set by the scripts' own loaders; this member does nothing.
  static void SetImage(engine::Object* target, std::string_view name);

  // Replaces the run-time click listeners of the target's button with
  // `listener`; the template's listeners stay.
  static void AddButtonListener(engine::Object* target, std::function<void()> listener);
  // With `includeChildren`, every button of the target's object and its
  // descendants (inactive included) loses its run-time listeners; otherwise
  // the target itself when it is a button, else its object's button.
  static void RemoveButtonListener(engine::Object* target, bool includeChildren);
  static void ClearAll(engine::Object* target) { RemoveButtonListener(target, true); }

  static void SetSizeDelta(engine::Object* target, float x, float y);
  static void SetAnchorMin(engine::Object* target, float x, float y);
  static void SetAnchorMax(engine::Object* target, float x, float y);
  static void SetAnchoredPosition(engine::Object* target, float x, float y);
  static void SetPivot(engine::Object* target, float x, float y);
  static void SetOffsetMin(engine::Object* target, float x, float y);
  static void SetOffsetMax(engine::Object* target, float x, float y);

  static void SetParent(engine::Object* child, engine::Object* parent, bool worldPositionStays);

  static void SetLocalPositionXYZ(engine::Object* target, float x, float y, float z);
  static void SetPositionXYZ(engine::Object* target, float x, float y, float z);
  static void SetLocalScaleXYZ(engine::Object* target, float x, float y, float z);
  static void SetLocalScale(engine::Object* target, float s);
  // Euler angles in degrees.
  static void SetLocalRotationXYZ(engine::Object* target, float x, float y, float z);
  static void SetRotationXYZ(engine::Object* target, float x, float y, float z);
  // The quaternion as given, not normalised.
  static void SetLocalRotationXYZW(engine::Object* target, float x, float y, float z, float w);
  static void SetRotationXYZW(engine::Object* target, float x, float y, float z, float w);

  // Zeros for a missing target.
  static glm::vec3 GetPositionXYZ(engine::Object* target);
  static glm::vec3 GetLocalPositionXYZ(engine::Object* target);
  static glm::vec3 GetEulerAnglesXYZ(engine::Object* target);
  static glm::vec3 GetLocalEulerAnglesXYZ(engine::Object* target);
  static glm::vec3 GetLocalScale(engine::Object* target);

  // The camera's screen point (pixels, z the depth) of the target's world
  // position; zeros when the camera or the target is missing.
  static glm::vec3 WorldToScreenPoint(const engine::Camera* camera, engine::Object* target);
  // Whether that point lies within the screen, both bounds included; so a
  // missing camera or target, answered with (0, 0, 0), counts as inside.
  static bool IsInCameraScreen(const engine::Camera* camera, engine::Object* target);

  // The scroll view on the target's object (false and null without one); the
  // shortcuts below do nothing without one.
  static bool TryGetScrollView(engine::Object* target, ScrollView*& view);
  static void AddCellLoad(engine::Object* target, std::function<void(engine::SceneObject*, int)> callback);
  static void AddCellPosition(engine::Object* target, std::function<void(engine::SceneObject*, float)> callback);
  static void AddSelectionChanged(engine::Object* target, std::function<void(int)> callback);
  static void SetCellTotalCount(engine::Object* target, int count);
  static void SelectCell(engine::Object* target, int index);
  static void ScrollTo(engine::Object* target, int index, float duration, int ease);

  // The black lists of skeleton graphics and UI particles, and the UI particles' switch.
  static void AddToBlackSkeleton(const std::string& name);
  static void RemoveFromBlackSkeleton(const std::string& name);
  static void ClearBlackSkeleton();
  static void AddToBlackParticle(const std::string& name);
  static void RemoveFromBlackParticle(const std::string& name);
  static void ClearBlackParticles();
  static void SetUIParticleEnable(bool flag);
};

}  // namespace Orrin::UI
