// Pointer events of the UI layer: components that handle a click implement
// PointerClickHandler; an event is sent to the handlers on one object.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

struct PointerEventData {
  int clickCount = 1;
  // Screen pixels: where the pointer is and how far it moved since the last event.
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Sends the click to every handler on `target` itself (no bubbling to its
// parents); behaviours that are disabled or inactive are skipped. Answers
// whether a handler took it.
bool SendPointerClick(SceneObject& target, PointerEventData& eventData);

}  // namespace engine
