// Small click widgets. `ClickEventPenetration` lets a pointer event reach
// the object under it as well: of the first two UI hits under the pointer,
// one carrying a penetration widget gets the widget's callback, any other
// the event itself. `TransmissionClick` relays a click on its object to its
// event. `EmptyRayCast` is an invisible touch area: a graphic without
// geometry that raycasts hit.
#pragma once

#include <functional>
#include <vector>

#include "platform/lua/multicast.h"
#include "platform/object/behaviour.h"
#include "platform/ui/event_system.h"
#include "platform/ui/maskable_graphic.h"
#include "platform/ui/pointer_events.h"

class ClickEventPenetration : public engine::Behaviour,
                              public engine::PointerClickHandler,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler {
 public:
  static constexpr const char* kTypeName = "ClickEventPenetration";
  static void RegisterType();
  using Callback = std::function<void(engine::SceneObject*)>;

  void InitClickFunc(Callback callback) { click_ = std::move(callback); }
  void InitDownFunc(Callback callback) { down_ = std::move(callback); }
  void InitUpFunc(Callback callback) { up_ = std::move(callback); }

  void OnPointerClick(engine::PointerEventData& eventData) override {
    Pass(eventData, engine::PointerEventKind::Click, click_);
  }
  void OnPointerDown(engine::PointerEventData& eventData) override {
    Pass(eventData, engine::PointerEventKind::Down, down_);
  }
  void OnPointerUp(engine::PointerEventData& eventData) override { Pass(eventData, engine::PointerEventKind::Up, up_); }

 protected:
  void Awake() override { hits_.reserve(8); }

 private:
  void Pass(engine::PointerEventData& eventData, engine::PointerEventKind kind, const Callback& callback);

  std::vector<engine::RaycastResult> hits_;
  Callback click_, down_, up_;
};

class TransmissionClick : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  static constexpr const char* kTypeName = "TransmissionClick";
  static void RegisterType();
  engine::Multicast<> m_OnClick;
  void OnPointerClick(engine::PointerEventData&) override { m_OnClick.Invoke(); }
};

namespace engine {

class EmptyRayCast : public MaskableGraphic {
 public:
  static void RegisterType();
};

}  // namespace engine
