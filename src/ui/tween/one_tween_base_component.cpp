/*
 * Registers the tween root's group field and looks up the component's own scene object and
 * transform on demand, keeping handles to them.
 */
#include "ui/tween/one_tween_base_component.h"

#include "platform/object/component_registry.h"

namespace OneTween {

void OneTweenBaseComponent::RegisterType() {
  NOX_COMPONENT(OneTweenBaseComponent, "OneTween.OneTweenBaseComponent", engine::Behaviour)
      .Field("mGroup", &OneTweenBaseComponent::mGroup);
}

engine::SceneObject* OneTweenBaseComponent::cachedSceneObject() {
  // Fetched again whenever the handle tests empty, so no set-up call is needed first.
  if (!sceneObject_) sceneObject_ = sceneObject();
  return sceneObject_.Get();
}

engine::Transform* OneTweenBaseComponent::cachedTransform() {
  if (!transform_) transform_ = transform();
  return transform_.Get();
}

}  // namespace OneTween
