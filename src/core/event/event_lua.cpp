// The scripts' view of the event component, the event manager and the
// argument bases. A script handler is named by its function, so subscribing
// the same function twice is one subscription. Arguments a script fires are
// ones it acquired from the reference pool (ReferencePool.Acquire).
#include "core/collections/game_engine_exception.h"
#include "core/event/event_component.h"
#include "core/event/event_manager.h"
#include "core/event/event_pool_mode.h"
#include "core/launch/startup_bindings.h"
#include "core/pool/reference_loans.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::LuaFunction;
using GameEngine::EventComponent;
using GameEngine::EventManager;
using GameEngine::GameEventArgs;
using GameEngine::IEventManager;
using Handler = IEventManager::Handler;

// What script handlers are told apart from native ones by.
constexpr char kScriptHandler = 0;

const void* FunctionIdentity(const LuaFunction& fn) {
  lua_State* L = fn.IsAlive() ? fn.State() : nullptr;
  if (!L || !fn.Push(L)) return nullptr;
  const void* identity = lua_topointer(L, -1);
  lua_pop(L, 1);
  return identity;
}

Handler ScriptHandler(const LuaFunction& fn) {
  const void* identity = FunctionIdentity(fn);
  if (!identity) throw GameEngine::GameEngineException("Event handler is invalid.");
  // A script handler's error ends the event and reaches the caller, as a
  // native handler's exception does.
  return Handler(&kScriptHandler, identity, [fn](engine::Object* sender, GameEventArgs& e) {
    if (auto error = fn.CallForError(sender, &e)) throw GameEngine::GameEngineException(*error);
  });
}

// No handler (nil) clears the default handler.
Handler OptionalScriptHandler(const LuaFunction& fn) { return fn.IsAlive() ? ScriptHandler(fn) : Handler(); }

std::unique_ptr<GameEventArgs> Fired(GameEventArgs* e) {
  std::unique_ptr<GameEngine::IReference> lent = GameEngine::ReferenceLoans::Reclaim(e);
  if (!lent) throw GameEngine::GameEngineException("Event is invalid.");
  return std::unique_ptr<GameEventArgs>(static_cast<GameEventArgs*>(lent.release()));
}

template <class T>
void BindEventSurface(engine::lua::ClassBinder<T>& binder) {
  binder.Property("EventHandlerCount", [](T& m) { return m.EventHandlerCount(); })
      .Property("EventCount", [](T& m) { return m.EventCount(); })
      .Method("Count", [](T& m, int32_t id) { return m.Count(id); })
      .Method("Check", [](T& m, int32_t id, LuaFunction fn) { return m.Check(id, ScriptHandler(fn)); })
      .Method("Subscribe", [](T& m, int32_t id, LuaFunction fn) { m.Subscribe(id, ScriptHandler(fn)); })
      .Method("Unsubscribe", [](T& m, int32_t id, LuaFunction fn) { m.Unsubscribe(id, ScriptHandler(fn)); })
      .Method("SetDefaultHandler", [](T& m, LuaFunction fn) { m.SetDefaultHandler(OptionalScriptHandler(fn)); })
      .Method("Fire", [](T& m, engine::Object* sender, GameEventArgs* e) { m.Fire(sender, Fired(e)); })
      .Method("FireNow", [](T& m, engine::Object* sender, GameEventArgs* e) { m.FireNow(sender, Fired(e)); });
}

}  // namespace

void BindEventClasses() {
  using engine::lua::Bind;
  using GameEngine::EventArgsBase;
  Bind<EventArgsBase>("GameEngine.EventArgsBase").Base<GameEngine::IReference>().Property("Id", [](EventArgsBase& e) {
    return e.Id();
  });
  Bind<GameEventArgs>("GameEngine.GameEventArgs").Base<EventArgsBase>();

  using GameEngine::EventPoolMode;
  engine::lua::BindEnum<EventPoolMode>("GameEngine.EventPoolMode")
      .Value("Default", EventPoolMode::Default)
      .Value("AllowNoHandler", EventPoolMode::AllowNoHandler)
      .Value("AllowMultiHandler", EventPoolMode::AllowMultiHandler)
      .Value("AllowDuplicateHandler", EventPoolMode::AllowDuplicateHandler);

  auto manager = Bind<EventManager>("GameEngine.EventManager");
  manager.Constructor<>()
      .Property("Priority", [](EventManager& m) { return m.Priority(); })
      .Method("Update", [](EventManager& m, float elapse, float realElapse) { m.Update(elapse, realElapse); })
      .Method("Shutdown", [](EventManager& m) { m.Shutdown(); });
  BindEventSurface(manager);

  auto component = Bind<EventComponent>("GameEngine.EventComponent");
  BindEventSurface(component);
}
