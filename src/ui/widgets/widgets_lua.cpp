// The input widgets for the scripts: callbacks set from Lua replace the
// previous one (nil clears it); the relay's click is an event.
#include <optional>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "ui/ui_bindings.h"
#include "ui/widgets/click_widgets.h"
#include "ui/widgets/eraser.h"
#include "ui/widgets/rect_guide.h"

namespace {

using engine::SceneObject;
using engine::lua::LuaFunction;

// Turns a script function into the callback type Pass() expects. An absent function becomes an
// empty std::function, which Pass() tests before calling. Otherwise the closure owns the Lua
// reference, so it lives until the callback is replaced or the widget goes.
ClickEventPenetration::Callback ObjectCallback(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)](SceneObject* o) { fn.Call(o); };
}

// The counterpart for the eraser's events, which take no arguments; the eraser tests them for
// empty before each call.
std::function<void()> Plain(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)] { fn.Call(); };
}

// Builds an event from a position alone; its other fields keep their defaults. Script calls
// therefore run through the same C++ handlers as real touches, but a handler can rely on nothing
// except the position.
engine::PointerEventData At(float x, float y) {
  engine::PointerEventData event;
  event.position = {x, y};
  return event;
}

}  // namespace

void BindWidgetClasses() {
  using engine::lua::Bind;
  // The pointer methods let a script feed in an event by screen position, which raycasts there
  // like a real one. The event is a named local because the handlers take a non-const reference,
  // which a temporary cannot bind to.
  Bind<ClickEventPenetration>("ClickEventPenetration")
      .Base<engine::Behaviour>()
      .Method("InitClickFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitClickFunc(ObjectCallback(fn)); })
      .Method("InitDownFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitDownFunc(ObjectCallback(fn)); })
      .Method("InitUpFunc", [](ClickEventPenetration& w, std::optional<LuaFunction> fn) { w.InitUpFunc(ObjectCallback(fn)); })
      .Method("OnPointerClick", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerClick(e); })
      .Method("OnPointerDown", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerDown(e); })
      .Method("OnPointerUp", [](ClickEventPenetration& w, float x, float y) { auto e = At(x, y); w.OnPointerUp(e); });
  // The click is exposed as an event that listeners subscribe to, not as a single callback. The
  // relay ignores its event argument, so the position (0, 0) only satisfies the signature and
  // scripts pass no coordinates.
  Bind<TransmissionClick>("TransmissionClick")
      .Base<engine::Behaviour>()
      .Event("m_OnClick", &TransmissionClick::m_OnClick)
      .Method("OnPointerClick", [](TransmissionClick& w) { auto e = At(0, 0); w.OnPointerClick(e); });
  // Both event properties are write-only in effect: reading one gives nil even when a callback is
  // set, so a script that wants to chain to the earlier callback has to keep it itself. isFinish
  // has a getter and no setter.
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
  // Lua handlers receive the position as two numbers, not the event object. They can pass these
  // straight on to GetRaycastResults(x, y) and ExEvents(target, x, y, kind). The bound lambdas
  // below capture this helper by copy because they are called after this function has returned.
  auto handler = [](std::optional<LuaFunction> fn) -> RectGuide::Handler {
    if (!fn) return nullptr;
    return [fn = std::move(*fn)](engine::PointerEventData& e) { fn.Call(e.position.x, e.position.y); };
  };
  // Each pointer kind has one slot, written both by its property and by its Add method. Despite
  // the name, Add replaces the handler set before, and passing nil empties the slot. As with the
  // eraser, reading a handler property gives nil.
  Bind<RectGuide>("RectGuide")
      .Base<engine::Behaviour>()
      .Property("mCenterObj", &RectGuide::mCenterObj)
      .Property("DownHandler", [](RectGuide&) { return std::optional<LuaFunction>{}; },
                [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.DownHandler = handler(std::move(fn)); })
      .Property("UpHandler", [](RectGuide&) { return std::optional<LuaFunction>{}; },
                [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.UpHandler = handler(std::move(fn)); })
      .Property("ClickHandler", [](RectGuide&) { return std::optional<LuaFunction>{}; },
                [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.ClickHandler = handler(std::move(fn)); })
      .Method("AddPointerDownAction",
              [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.AddPointerDownAction(handler(std::move(fn))); })
      .Method("AddPointerUpAction",
              [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.AddPointerUpAction(handler(std::move(fn))); })
      .Method("AddPointerClickAction",
              [handler](RectGuide& g, std::optional<LuaFunction> fn) { g.AddPointerClickAction(handler(std::move(fn))); })
      .Method("OnPointerDown", [](RectGuide& g, float x, float y) { auto e = At(x, y); g.OnPointerDown(e); })
      .Method("OnPointerUp", [](RectGuide& g, float x, float y) { auto e = At(x, y); g.OnPointerUp(e); })
      .Method("OnPointerClick", [](RectGuide& g, float x, float y) { auto e = At(x, y); g.OnPointerClick(e); })
      .Method("GetRaycastResults",
              [](RectGuide& g, float x, float y) {
                // Scripts get the objects themselves, in hit order. Hits whose object is gone are
                // left out, so the list can be shorter than the raycast's, and it is empty when
                // nothing was hit.
                std::vector<SceneObject*> out;
                for (const auto& hit : g.GetRaycastResults(At(x, y)))
                  if (SceneObject* o = hit.sceneObject.Get()) out.push_back(o);
                return out;
              })
      .Method("ExEvents",
              [](RectGuide&, SceneObject* target, float x, float y, int kind) {
                // The event is rebuilt from the position, so anything else the original event
                // carried does not reach the target. A nil target or a kind outside 1 to 4 does
                // nothing.
                auto e = At(x, y);
                RectGuide::ExEvents(target, e, kind);
              })
      .Method("SetHole", [](RectGuide& g, float x, float y, float z, float size) { g.SetHole({x, y, z}, size); });
}
