/*
 * Relays the component's OnDestroy to the stored callback with the object it sits on; an unset
 * callback is skipped, since calling an empty std::function throws.
 */
#include "core/util/destroy_detector.h"

#include "platform/object/scene_object.h"

void DestroyDetector::RegisterType() {
  NOX_COMPONENT(DestroyDetector, "DestroyDetector", engine::Behaviour);
}

DestroyDetector* DestroyDetector::Get(engine::SceneObject* go) {
  return go ? go->GetOrAddComponent<DestroyDetector>() : nullptr;
}

void DestroyDetector::OnDestroy() {
  if (onDestroy) onDestroy(sceneObject());
}
