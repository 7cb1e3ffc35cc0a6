/*
 * Registers the click widgets and carries out the pass-through of pointer events. The click, down
 * and up handlers of ClickEventPenetration all end in Pass(), each with its own event kind and
 * callback. Pass() raycasts again at the pointer and refills the member buffer hits_ on each call.
 */
#include "ui/widgets/click_widgets.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void ClickEventPenetration::RegisterType() { NOX_COMPONENT(ClickEventPenetration, kTypeName, engine::Behaviour); }
void TransmissionClick::RegisterType() { NOX_COMPONENT(TransmissionClick, kTypeName, engine::Behaviour); }
void engine::EmptyRayCast::RegisterType() { NOX_COMPONENT(engine::EmptyRayCast, "UI.EmptyRayCast", engine::MaskableGraphic); }

void ClickEventPenetration::Pass(engine::PointerEventData& eventData, engine::PointerEventKind kind,
                                 const Callback& callback) {
  engine::EventSystem::RaycastAll(eventData, hits_);
  // With hits cover, button and panel, only the cover and the button are handled; with one hit or
  // none the minimum keeps the loop inside the list.
  const size_t count = std::min<size_t>(2, hits_.size());
  for (size_t i = 0; i < count; ++i) {
    engine::SceneObject* hit = hits_[i].sceneObject.Get();
    if (!hit) continue;
    // A hit that carries this widget must not be sent the event: its handler would enter Pass()
    // again, find the same hits and recurse without end. This covers the widget's own object too.
    if (hit->GetComponent<ClickEventPenetration>()) {
      if (callback) callback(hit);
      engine::Console::Warning(hit->name());
    } else {
      engine::Console::Log(hit->name());
      engine::SendPointerEvent(*hit, eventData, kind);
    }
  }
}
