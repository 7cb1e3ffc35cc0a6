// Pointer events of the UI layer: components handle an event kind by
// implementing its handler; an event is sent to the handlers on one object.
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

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit(PointerEventData& eventData) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

enum class PointerEventKind { Down, Up, Submit, Click, Drag };

// Sends the event to every handler of its kind on `target` itself (no
// bubbling to its parents); behaviours that are disabled or inactive are
// skipped. Answers whether a handler took it.
bool SendPointerEvent(SceneObject& target, PointerEventData& eventData, PointerEventKind kind);
inline bool SendPointerClick(SceneObject& target, PointerEventData& eventData) {
  return SendPointerEvent(target, eventData, PointerEventKind::Click);
}

}  // namespace engine
