#include "platform/ui/button.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {

void ClickEvent::Invoke() const {
  // Copies, so a listener that adds or clears listeners does not pull the
  // lists from under the loop.
  const std::vector<Listener> persistent = persistent_;
  const std::vector<Listener> runtime = runtime_;
  for (const Listener& listener : persistent) listener();
  for (const Listener& listener : runtime) listener();
}

void Button::RegisterType() { NOX_COMPONENT(engine::Button, "UI.Button", engine::Behaviour); }

void Button::Press() {
  if (!enabled() || !sceneObject() || !sceneObject()->activeInHierarchy()) return;
  onClick.Invoke();
}

}  // namespace engine
