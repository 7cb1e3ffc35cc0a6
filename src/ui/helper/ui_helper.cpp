/*
 * Reduces whatever a caller passes to a transform or a scene object, then performs one small
 * operation on it. GetTransform is the root of this: ObjectOf, WithTransform and ReadTransform
 * build on it directly, and GetRectTransform and the lookup by type name go through ObjectOf.
 * Because those helpers absorb a missing target, the setters and getters on top carry no null
 * checks of their own. The class keeps no state besides INVALIDID.
 */
#include "ui/helper/ui_helper.h"

#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"

namespace Orrin::UI {
namespace {

// Goes through the transform even when the target already is a scene object, so there is one set
// of rules for what counts as a target.
engine::SceneObject* ObjectOf(engine::Object* target) {
  engine::Transform* t = UIHelper::GetTransform(target);
  return t ? t->sceneObject() : nullptr;
}

// Runs apply only when a rect transform is found; otherwise the setter built on it silently does
// nothing. apply runs before the call returns, so the setters' lambdas may capture their arguments
// by reference.
template <class Apply>
void WithRect(engine::Object* target, Apply apply) {
  if (engine::RectTransform* rect = UIHelper::GetRectTransform(target)) apply(*rect);
}

// The same guard for setters that need just a transform, so these also work on objects without a
// rect transform.
template <class Apply>
void WithTransform(engine::Object* target, Apply apply) {
  if (engine::Transform* t = UIHelper::GetTransform(target)) apply(*t);
}

// The reading counterpart. Zeros stand for a missing target, so a caller cannot tell that case
// from an object at the origin.
template <class Read>
glm::vec3 ReadTransform(engine::Object* target, Read read) {
  engine::Transform* t = UIHelper::GetTransform(target);
  return t ? read(*t) : glm::vec3(0.0f);
}

}  // namespace

engine::Transform* UIHelper::GetTransform(engine::Object* object) {
  // A destroyed object reaches here as null: callers hold handles, which read null from then on.
  if (!object) return nullptr;
  // A rect transform matches here as well, being a kind of transform, and is returned as it is.
  if (auto* transform = dynamic_cast<engine::Transform*>(object)) return transform;
  if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object)) return sceneObject->transform();
  // A component may have no object, so that is checked before its transform is asked for.
  if (auto* component = dynamic_cast<engine::Component*>(object))
    return component->sceneObject() ? component->sceneObject()->transform() : nullptr;
  return nullptr;
}

engine::RectTransform* UIHelper::GetRectTransform(engine::Object* target) {
  // Taken directly when the target already is one; anything else is looked up on the resolved
  // object.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(target)) return rect;
  engine::SceneObject* object = ObjectOf(target);
  return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Component* UIHelper::GetComponent(engine::Object* target, std::string_view typeName) {
  engine::SceneObject* object = ObjectOf(target);
  return object ? object->GetComponent(typeName) : nullptr;
}

// Skips GetTransform on purpose of identity: a component and its scene object each answer with
// their own id. INVALIDID is read at the time of the call.
int UIHelper::GetInstanceID(const engine::Object* object) { return object ? object->GetInstanceID() : INVALIDID; }

void UIHelper::SetText(engine::Object* target, std::string_view text) {
  if (engine::Text* label = GetTextComponent(target)) label->set_text(std::string(text));
}

// Empty means that there is no text component, which differs from a component whose text is "".
std::optional<std::string> UIHelper::GetText(engine::Object* target) {
  if (engine::Text* label = GetTextComponent(target)) return label->text();
  return std::nullopt;
}

// Works on the resolved object whether or not it has a text, unlike GetActive and GetActiveSelf.
// After SetActive(true) on an object with only an image, GetActive still answers false.
void UIHelper::SetActive(engine::Object* target, bool active) {
  if (engine::SceneObject* object = ObjectOf(target)) object->SetActive(active);
}

bool UIHelper::GetActive(engine::Object* target) {
  engine::Text* label = GetTextComponent(target);
  return label && label->sceneObject()->activeInHierarchy();
}

// Reads the object's own flag, where GetActive also depends on its parents: an active child of an
// inactive parent gives true here and false there.
bool UIHelper::GetActiveSelf(engine::Object* target) {
  engine::Text* label = GetTextComponent(target);
  return label && label->sceneObject()->activeSelf();
}

void UIHelper::SetImage(engine::Object*, std::string_view) {}

// An empty listener is allowed and simply leaves the button without run-time listeners.
void UIHelper::AddButtonListener(engine::Object* target, std::function<void()> listener) {
  engine::Button* button = GetButtonComponent(target);
  if (!button) return;
  // Cleared first, so calling this again, for instance when a cell is reused, does not make one
  // click fire twice.
  button->onClick.RemoveAllListeners();
  if (listener) button->onClick.AddListener(std::move(listener));
}

void UIHelper::RemoveButtonListener(engine::Object* target, bool includeChildren) {
  if (!includeChildren) {
    // A button passed in is used as it is. Going through its object could pick a different button
    // if the object had several.
    auto* button = dynamic_cast<engine::Button*>(target);
    if (!button) button = GetButtonComponent(target);
    if (button) button->onClick.RemoveAllListeners();
    return;
  }
  engine::SceneObject* object = ObjectOf(target);
  if (!object) return;
  // The true argument takes in inactive children, so a hidden button does not come back with an
  // old listener.
  for (engine::Button* button : object->GetComponentsInChildren<engine::Button>(true)) {
    button->onClick.RemoveAllListeners();
  }
}

void UIHelper::SetSizeDelta(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.sizeDelta = {x, y}; });
}
void UIHelper::SetAnchorMin(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.anchorMin = {x, y}; });
}
void UIHelper::SetAnchorMax(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.anchorMax = {x, y}; });
}
void UIHelper::SetAnchoredPosition(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.anchoredPosition = {x, y}; });
}
void UIHelper::SetPivot(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.pivot = {x, y}; });
}
// Offsets go through setters, while the size, anchors, position and pivot above are assigned as
// plain members.
void UIHelper::SetOffsetMin(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.set_offsetMin({x, y}); });
}
void UIHelper::SetOffsetMax(engine::Object* target, float x, float y) {
  WithRect(target, [&](engine::RectTransform& r) { r.set_offsetMax({x, y}); });
}

void UIHelper::SetParent(engine::Object* child, engine::Object* parent, bool worldPositionStays) {
  engine::Transform* c = GetTransform(child);
  engine::Transform* p = GetTransform(parent);
  // Both ends must resolve. A null parent leaves the child where it is and does not detach it.
  if (c && p) c->SetParent(p, worldPositionStays);
}

void UIHelper::SetLocalPositionXYZ(engine::Object* target, float x, float y, float z) {
  WithTransform(target, [&](engine::Transform& t) { t.set_localPosition({x, y, z}); });
}
void UIHelper::SetPositionXYZ(engine::Object* target, float x, float y, float z) {
  WithTransform(target, [&](engine::Transform& t) { t.set_position({x, y, z}); });
}
void UIHelper::SetLocalScaleXYZ(engine::Object* target, float x, float y, float z) {
  WithTransform(target, [&](engine::Transform& t) { t.set_localScale({x, y, z}); });
}
void UIHelper::SetLocalScale(engine::Object* target, float s) { SetLocalScaleXYZ(target, s, s, s); }
void UIHelper::SetLocalRotationXYZ(engine::Object* target, float x, float y, float z) {
  WithTransform(target, [&](engine::Transform& t) { t.set_localEulerAngles({x, y, z}); });
}
void UIHelper::SetRotationXYZ(engine::Object* target, float x, float y, float z) {
  WithTransform(target, [&](engine::Transform& t) { t.set_eulerAngles({x, y, z}); });
}
void UIHelper::SetLocalRotationXYZW(engine::Object* target, float x, float y, float z, float w) {
  // glm's constructor takes w first, while the parameters end with it. The identity 0, 0, 0, 1
  // becomes quat(1, 0, 0, 0); passing them in the given order would make a different rotation.
  WithTransform(target, [&](engine::Transform& t) { t.set_localRotation(glm::quat(w, x, y, z)); });
}
void UIHelper::SetRotationXYZW(engine::Object* target, float x, float y, float z, float w) {
  // The same reordering as for the local rotation.
  WithTransform(target, [&](engine::Transform& t) { t.set_rotation(glm::quat(w, x, y, z)); });
}

glm::vec3 UIHelper::GetPositionXYZ(engine::Object* target) {
  return ReadTransform(target, [](const engine::Transform& t) { return t.position(); });
}
glm::vec3 UIHelper::GetLocalPositionXYZ(engine::Object* target) {
  return ReadTransform(target, [](const engine::Transform& t) { return t.localPosition(); });
}
glm::vec3 UIHelper::GetEulerAnglesXYZ(engine::Object* target) {
  return ReadTransform(target, [](const engine::Transform& t) { return t.eulerAngles(); });
}
glm::vec3 UIHelper::GetLocalEulerAnglesXYZ(engine::Object* target) {
  return ReadTransform(target, [](const engine::Transform& t) { return t.localEulerAngles(); });
}
glm::vec3 UIHelper::GetLocalScale(engine::Object* target) {
  return ReadTransform(target, [](const engine::Transform& t) { return t.localScale(); });
}

glm::vec3 UIHelper::WorldToScreenPoint(const engine::Camera* camera, engine::Object* target) {
  engine::Transform* t = GetTransform(target);
  // Both are needed for a projection, so either one missing gives zeros.
  if (!camera || !t) return glm::vec3(0.0f);
  return camera->WorldToScreenPoint(t->position());
}

bool UIHelper::IsInCameraScreen(const engine::Camera* camera, engine::Object* target) {
  const glm::vec3 p = WorldToScreenPoint(camera, target);
  // Only x and y are compared; the depth in z plays no part. On a screen 1920 wide, x = 1920 is
  // still inside and 1920.5 is not.
  return p.x >= 0.0f && p.x <= static_cast<float>(engine::Screen::width()) && p.y >= 0.0f &&
         p.y <= static_cast<float>(engine::Screen::height());
}

}  // namespace Orrin::UI
