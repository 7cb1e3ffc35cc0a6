/*
 * Turns the tween's single channel value into an alpha and writes it to a receiver that is looked
 * up once, at the first evaluation.
 */
#include "ui/tween/one_tween_alpha.h"

#include "platform/object/component_registry.h"

namespace OneTween {

void OneTweenAlpha::RegisterType() {
  NOX_COMPONENT(OneTweenAlpha, "OneTween.OneTweenAlpha", OneTweenBase)
      .Field("mFrom", &OneTweenAlpha::mFrom)
      .Field("mTo", &OneTweenAlpha::mTo);
}

void OneTweenAlpha::CacheReceiver() {
  // Set before the search, so a target without a receiver is not searched again, and a target
  // changed after the first evaluation is not picked up.
  cached_ = true;
  engine::SceneObject* object = mTarget();
  if (!object) return;
  group_ = object->GetComponent<engine::CanvasGroup>();
  if (group_) return;
  graphic_ = object->GetComponent<engine::Graphic>();
  if (engine::Graphic* graphic = graphic_.Get()) rgb_ = glm::vec3(graphic->color);
}

void OneTweenAlpha::OnEvaluateTime(const std::vector<float>& values) {
  if (!cached_) CacheReceiver();
  const float alpha = mFrom + values[0] * (mTo - mFrom);
  if (engine::CanvasGroup* group = group_.Get()) {
    group->alpha = alpha;
  } else if (engine::Graphic* graphic = graphic_.Get()) {
    graphic->color = glm::vec4(rgb_, alpha);
  }
}

}  // namespace OneTween
