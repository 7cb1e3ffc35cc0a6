/*
 * Applies channel values to a target's position, rotation or scale. The base class calls
 * OnEvaluateTime, which blends mFrom and mTo through OneTweenHelper::Lerp and writes the result to
 * the transform. The SetData overloads only store end points; nothing moves until the next
 * evaluation.
 */
#include "ui/tween/one_tween_transform.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "ui/tween/one_tween_helper.h"

namespace OneTween {
namespace {

// Goes through mTarget, so an empty target falls back to the tween's own object. Null means there
// is nothing to move.
engine::Transform* PoseOf(OneTweenBase& tween) {
  engine::SceneObject* object = tween.mTarget();
  return object ? object->transform() : nullptr;
}

}  // namespace

void OneTweenPosition::RegisterType() {
  NOX_COMPONENT(OneTweenPosition, "OneTween.OneTweenPosition", OneTweenBase)
      .Field("mFrom", &OneTweenPosition::mFrom)
      .Field("mTo", &OneTweenPosition::mTo)
      .Field("UsePosition", &OneTweenPosition::UsePosition);
}

void OneTweenPosition::SetData(float fx, float fy, float fz, float tx, float ty, float tz) {
  mFrom = {fx, fy, fz};
  mTo = {tx, ty, tz};
}

// Set UsePosition first: it picks the space the start is read in, and OnEvaluateTime uses it again
// when writing. Without a transform mFrom keeps its old value.
void OneTweenPosition::SetData(float tx, float ty, float tz) {
  if (engine::Transform* t = PoseOf(*this)) mFrom = UsePosition ? t->position() : t->localPosition();
  mTo = {tx, ty, tz};
}

void OneTweenPosition::OnEvaluateTime(const std::vector<float>& values) {
  engine::Transform* t = PoseOf(*this);
  if (!t) return;
  const glm::vec3 p = OneTweenHelper::Lerp(mFrom, mTo, values);
  if (UsePosition) {
    t->set_position(p);
  } else {
    t->set_localPosition(p);
  }
}

void OneTweenRotation::RegisterType() {
  NOX_COMPONENT(OneTweenRotation, "OneTween.OneTweenRotation", OneTweenBase)
      .Field("mFrom", &OneTweenRotation::mFrom)
      .Field("mTo", &OneTweenRotation::mTo);
}

void OneTweenRotation::SetData(float fx, float fy, float fz, float tx, float ty, float tz) {
  mFrom = {fx, fy, fz};
  mTo = {tx, ty, tz};
}

void OneTweenRotation::SetData(float tx, float ty, float tz) {
  if (engine::Transform* t = PoseOf(*this)) mFrom = t->eulerAngles();
  mTo = {tx, ty, tz};
}

// The angles blend as plain numbers, not along the shortest turn: from 350 to 10 the halfway value
// is 180.
void OneTweenRotation::OnEvaluateTime(const std::vector<float>& values) {
  if (engine::Transform* t = PoseOf(*this)) t->set_eulerAngles(OneTweenHelper::Lerp(mFrom, mTo, values));
}

void OneTweenScale::RegisterType() {
  NOX_COMPONENT(OneTweenScale, "OneTween.OneTweenScale", OneTweenBase)
      .Field("mFrom", &OneTweenScale::mFrom)
      .Field("mTo", &OneTweenScale::mTo);
}

void OneTweenScale::SetData(float fx, float fy, float fz, float tx, float ty, float tz) {
  mFrom = {fx, fy, fz};
  mTo = {tx, ty, tz};
}

// The start is a snapshot: a target at scale 2 sent to 1 passes 1.5 when the channel value is 0.5,
// whatever changes its scale meanwhile.
void OneTweenScale::SetData(float tx, float ty, float tz) {
  if (engine::Transform* t = PoseOf(*this)) mFrom = t->localScale();
  mTo = {tx, ty, tz};
}

void OneTweenScale::OnEvaluateTime(const std::vector<float>& values) {
  if (engine::Transform* t = PoseOf(*this)) t->set_localScale(OneTweenHelper::Lerp(mFrom, mTo, values));
}

}  // namespace OneTween
