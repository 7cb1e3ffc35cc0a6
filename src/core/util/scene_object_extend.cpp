/*
 * Acts on a scene object through its transform and components. The timer and rectangle operations
 * look their component up on each call; without it the timer calls do nothing, the rectangle
 * getters answer zero values, and the rectangle setters log an error through one shared check. The
 * position and scale setters pass the object's transform on to EngineExtension, and the two-axis
 * forms first read the coordinate they must keep. Nothing is stored here between calls, so each
 * result depends on the object's state at that moment.
 */
#include "core/util/scene_object_extend.h"

#include <string>

#include "core/timer/timer.h"
#include "core/util/engine_extension.h"
#include "platform/console/console.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;

// Looks up the rectangle transform for the setters and logs when it is missing. `operation` is the
// caller's name, so the message says which call failed on which object. The result may be null and
// is tested before use.
RectTransform* RequireRect(SceneObject& go, const char* operation) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) engine::Console::Error(std::string(operation) + " on '" + go.name() + "' failed: it has no RectTransform");
  return rt;
}

// Moves one axis of the edges so the pivot point stays where it is.
void Resize(RectTransform& rt, int axis, float size) {
  // Only the difference from the current size is shared out between the two edges, split by the
  // pivot. With size 100, a new size of 140 and pivot 0.25, delta is 40: the lower edge moves by
  // -10 and the upper by +30.
  const float delta = size - rt.rect().size()[axis];
  glm::vec2 min = rt.offsetMin(), max = rt.offsetMax();
  min[axis] -= delta * rt.pivot[axis];
  max[axis] += delta * (1.0f - rt.pivot[axis]);
  rt.set_offsetMin(min);
  rt.set_offsetMax(max);
}

}  // namespace

void SceneObjectExtend::StopTimer(SceneObject& go, bool cleanup) {
  Timer* timer = go.GetComponent<Timer>();
  if (!timer) return;
  // Clearing comes first because Destroy takes effect only at the end of the frame; until then the
  // component still exists and must hold no callbacks. Without `cleanup` the emptied timer stays
  // on the object.
  timer->Clear();
  if (cleanup) engine::Object::Destroy(timer);
}

// Pausing and resuming never create a timer; an object without one is left as it is.
void SceneObjectExtend::PauseTimer(SceneObject& go) {
  if (Timer* timer = go.GetComponent<Timer>()) timer->Pause(0);
}

void SceneObjectExtend::ResumeTimer(SceneObject& go) {
  if (Timer* timer = go.GetComponent<Timer>()) timer->Resume(0);
}

// A top-level object has no parent transform and gives null, which is a normal answer and not
// logged.
SceneObject* SceneObjectExtend::GetParent(const SceneObject& go) {
  const Transform* parent = go.transform()->parent();
  return parent ? parent->sceneObject() : nullptr;
}

SceneObject* SceneObjectExtend::GetChildByName(const SceneObject* go, std::string_view name) {
  return go ? go->FindChild(name) : nullptr;
}

// Removes the one child the lookup returns, so children sharing a name need one call each. Unlike
// RemoveAllChildren it does not detach the child before the destruction takes effect.
void SceneObjectExtend::RemoveChildByName(const SceneObject* go, std::string_view name) {
  if (SceneObject* child = GetChildByName(go, name)) engine::Object::Destroy(child);
}

// Does nothing when either object is null.
void SceneObjectExtend::AddChild(SceneObject* go, SceneObject* child) {
  if (go && child) child->transform()->SetParent(go->transform(), false);
}

void SceneObjectExtend::RemoveAllChildren(SceneObject& go) {
  Transform* t = go.transform();
  // Destruction is requested while the children can still be reached through the parent; detaching
  // first would leave this loop nothing to visit. Going from the last index down keeps the
  // remaining indices valid. The second loop then empties the child list, and it ends because each
  // SetParent(nullptr) takes one child away.
  for (int i = t->childCount() - 1; i >= 0; --i) engine::Object::Destroy(t->GetChild(i)->sceneObject());
  while (t->childCount() > 0) t->GetChild(t->childCount() - 1)->SetParent(nullptr, true);
}

glm::vec2 SceneObjectExtend::GetContentSize(const SceneObject& go) {
  const RectTransform* rt = go.GetComponent<RectTransform>();
  return rt ? rt->rect().size() : glm::vec2(0.0f);
}

void SceneObjectExtend::SetContentSize(SceneObject& go, float width, float height) {
  // One lookup serves both axes, so a missing component is logged once. The second Resize reads
  // the offsets again and therefore keeps the width just set.
  if (RectTransform* rt = RequireRect(go, "SetContentSize")) {
    Resize(*rt, 0, width);
    Resize(*rt, 1, height);
  }
}

void SceneObjectExtend::SetContentWidth(SceneObject& go, float width) {
  if (RectTransform* rt = RequireRect(go, "SetContentWidth")) Resize(*rt, 0, width);
}

void SceneObjectExtend::SetContentHeight(SceneObject& go, float height) {
  if (RectTransform* rt = RequireRect(go, "SetContentHeight")) Resize(*rt, 1, height);
}

// Gives an empty rectangle without logging when the component is missing, as GetContentSize gives
// zero.
engine::Rect SceneObjectExtend::GetContentRect(const SceneObject& go) {
  const RectTransform* rt = go.GetComponent<RectTransform>();
  return rt ? rt->rect() : engine::Rect{};
}

void SceneObjectExtend::SetLocalScale(SceneObject& go, float scale) {
  EngineExtension::SetLocalScale(*go.transform(), scale, scale, scale);
}
void SceneObjectExtend::SetLocalPosition(SceneObject& go, float x, float y, float z) {
  EngineExtension::SetLocalPosition(*go.transform(), x, y, z);
}
void SceneObjectExtend::SetPosition(SceneObject& go, float x, float y, float z) {
  EngineExtension::SetPosition(*go.transform(), x, y, z);
}
void SceneObjectExtend::SetLocalPositionX(SceneObject& go, float x) {
  EngineExtension::SetLocalPositionX(*go.transform(), x);
}
void SceneObjectExtend::SetLocalPositionY(SceneObject& go, float y) {
  EngineExtension::SetLocalPositionY(*go.transform(), y);
}
void SceneObjectExtend::SetLocalPositionZ(SceneObject& go, float z) {
  EngineExtension::SetLocalPositionZ(*go.transform(), z);
}
void SceneObjectExtend::SetPositionX(SceneObject& go, float x) { EngineExtension::SetPositionX(*go.transform(), x); }
void SceneObjectExtend::SetPositionY(SceneObject& go, float y) { EngineExtension::SetPositionY(*go.transform(), y); }
void SceneObjectExtend::SetPositionZ(SceneObject& go, float z) { EngineExtension::SetPositionZ(*go.transform(), z); }

// In the two-axis setters the third coordinate is read in the same space as the write: local here,
// world in the SetPosition forms below.
void SceneObjectExtend::SetLocalPositionXY(SceneObject& go, float x, float y) {
  const glm::vec3& p = go.transform()->localPosition();
  EngineExtension::SetLocalPosition(*go.transform(), x, y, p.z);
}
void SceneObjectExtend::SetLocalPositionXZ(SceneObject& go, float x, float z) {
  const glm::vec3& p = go.transform()->localPosition();
  EngineExtension::SetLocalPosition(*go.transform(), x, p.y, z);
}
void SceneObjectExtend::SetLocalPositionYZ(SceneObject& go, float y, float z) {
  const glm::vec3& p = go.transform()->localPosition();
  EngineExtension::SetLocalPosition(*go.transform(), p.x, y, z);
}
// The kept z is the world one, so under a rotated parent all three local coordinates may change.
void SceneObjectExtend::SetPositionXY(SceneObject& go, float x, float y) {
  const glm::vec3 p = go.transform()->position();
  EngineExtension::SetPosition(*go.transform(), x, y, p.z);
}
void SceneObjectExtend::SetPositionXZ(SceneObject& go, float x, float z) {
  const glm::vec3 p = go.transform()->position();
  EngineExtension::SetPosition(*go.transform(), x, p.y, z);
}
void SceneObjectExtend::SetPositionYZ(SceneObject& go, float y, float z) {
  const glm::vec3 p = go.transform()->position();
  EngineExtension::SetPosition(*go.transform(), p.x, y, z);
}

SceneObject* SceneObjectExtend::Clone(const SceneObject& go) {
  SceneObject* copy = SceneObject::Instantiate(&go);
  if (!copy) return nullptr;
  const Transform* from = go.transform();
  Transform* to = copy->transform();
  // The local values are written onto a copy without a parent, so they become its world placement.
  // A source at local (1, 0, 0) under a parent at (10, 0, 0) gives a copy standing at (1, 0, 0),
  // not (11, 0, 0).
  to->set_localPosition(from->localPosition());
  to->set_localRotation(from->localRotation());
  to->set_localScale(from->localScale());
  return copy;
}
