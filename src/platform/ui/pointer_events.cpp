#include "platform/ui/pointer_events.h"

#include <vector>

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"

namespace engine {

bool SendPointerClick(SceneObject& target, PointerEventData& eventData) {
  // Handlers may add or remove components: walk a snapshot through handles.
  std::vector<Handle<Component>> handlers;
  for (const auto& c : target.components()) {
    if (dynamic_cast<PointerClickHandler*>(c.get())) handlers.emplace_back(c.get());
  }
  bool handled = false;
  for (const Handle<Component>& h : handlers) {
    Component* c = h.Get();
    if (!c) continue;
    if (const auto* b = dynamic_cast<const Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    dynamic_cast<PointerClickHandler*>(c)->OnPointerClick(eventData);
    handled = true;
  }
  return handled;
}

}  // namespace engine
