// The input widgets for the scripts: callbacks set from Lua replace the
// previous one (nil clears it); the relay's click is an event.
#include <optional>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "ui/ui_bindings.h"
#include "ui/widgets/click_widgets.h"
#include "ui/widgets/eraser.h"

namespace {

using engine::SceneObject;
using engine::lua::LuaFunction;

ClickEventPenetration::Callback ObjectCallback(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)](SceneObject* o) { fn.Call(o); };
}

std::function<void()> Plain(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)] { fn.Call(); };
}

engine::PointerEventData At(float x, float y) {
  engine::PointerEventData event;
  event.position = {x, y};
  return event;
}

}  // namespace

void BindWidgetClasses() {
  using engine::lua::Bind;
  Bind<ClickEventPenetration>("ClickEventPenetration")
      .Base<engine::Behaviour>()
      .Method("InitClickFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitClickFunc(ObjectCallback(fn)); })
      .Method("InitDownFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitDownFunc(ObjectCallback(fn)); })
      .Method("InitUpFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitUpFunc(ObjectCallback(fn)); })
      .Method("OnPointerClick", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerClick(e); })
      .Method("OnPointerDown", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerDown(e); })
      .Method("OnPointerUp", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerUp(e); });
  Bind<TransmissionClick>("TransmissionClick")
      .Base<engine::Behaviour>()
      .Event("m_OnClick", &TransmissionClick::m_OnClick)
      .Method("OnPointerClick", [](TransmissionClick& w) { auto e = At(0, 0); w.OnPointerClick(e); });
  Bind<Eraser>("Eraser")
      .Base<engine::Behaviour>()
      .Property("eraseStartEvent", [](Eraser&) { return std::optional<LuaFunction>{}; },
                [](Eraser& e, std::optional<LuaFunction> fn) { e.eraseStartEvent = Plain(std::move(fn)); })
      .Property("eraseFinishEvent", [](Eraser&) { return std::optional<LuaFunction>{}; },
                [](Eraser& e, std::optional<LuaFunction> fn) { e.eraseFinishEvent = Plain(std::move(fn)); })
      .Property("isFinish", [](Eraser& e) { return e.isFinish; })
      .Method("OnPointerDown", [](Eraser& w, float x, float y) { auto e = At(x, y); w.OnPointerDown(e); })
      .Method("OnDrag", [](Eraser& w, float x, float y) { auto e = At(x, y); w.OnDrag(e); })
      .Method("OnPointerUp", [](Eraser& w, float x, float y) { auto e = At(x, y); w.OnPointerUp(e); });
  Bind<engine::EmptyRayCast>("engine.EmptyRayCast").Base<engine::Graphic>();
}
