/*
 * Sends a pointer event to the components of one object that implement its handler. The same test
 * serves two passes: the first only asks and collects handles, the second calls the handlers that
 * still exist and are active.
 */
#include "platform/ui/pointer_events.h"

#include <vector>

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

// Calls the handler of `kind` when `c` has one; false otherwise.
bool Deliver(Component* c, PointerEventData& data, PointerEventKind kind, bool call) {
  // Without `call` the cast alone answers, so collecting runs no handler. The comma expression
  // turns a void handler call into true.
  switch (kind) {
    case PointerEventKind::Down:
      if (auto* h = dynamic_cast<PointerDownHandler*>(c)) return call ? (h->OnPointerDown(data), true) : true;
      break;
    case PointerEventKind::Up:
      if (auto* h = dynamic_cast<PointerUpHandler*>(c)) return call ? (h->OnPointerUp(data), true) : true;
      break;
    case PointerEventKind::Submit:
      if (auto* h = dynamic_cast<SubmitHandler*>(c)) return call ? (h->OnSubmit(data), true) : true;
      break;
    case PointerEventKind::Click:
      if (auto* h = dynamic_cast<PointerClickHandler*>(c)) return call ? (h->OnPointerClick(data), true) : true;
      break;
    case PointerEventKind::Drag:
      if (auto* h = dynamic_cast<DragHandler*>(c)) return call ? (h->OnDrag(data), true) : true;
      break;
  }
  return false;
}

}  // namespace

bool SendPointerEvent(SceneObject& target, PointerEventData& eventData, PointerEventKind kind) {
  // Handlers may add or remove components: walk a snapshot through handles.
  std::vector<Handle<Component>> handlers;
  for (const auto& c : target.components()) {
    if (Deliver(c.get(), eventData, kind, false)) handlers.emplace_back(c.get());
  }
  bool handled = false;
  for (const Handle<Component>& h : handlers) {
    Component* c = h.Get();
    // An earlier handler may have destroyed this component.
    if (!c) continue;
    // Checked right before the call, so a behaviour that an earlier handler disabled is skipped.
    // Components that are not behaviours pass this test.
    if (const auto* b = dynamic_cast<const Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    Deliver(c, eventData, kind, true);
    handled = true;
  }
  return handled;
}

}  // namespace engine
