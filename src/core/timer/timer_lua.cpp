// The scripts' view of the frame timer. A script callback's event is tied to
// its environment: once a restart closes it, the event is cancelled.
#include <any>
#include <optional>

#include "core/launch/startup_bindings.h"
#include "core/timer/timer.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"
#include "platform/object/scene_object.h"

namespace {

using engine::lua::LuaFunction;
using engine::lua::LuaValue;

// A handle as the scripts hold it: owned by its userdata.
class ScriptTimerHandle : public engine::Object {
 public:
  explicit ScriptTimerHandle(TimerHandle handle) : handle(std::move(handle)) {}
  TimerHandle handle;
};

using Owned = engine::lua::detail::Owned<ScriptTimerHandle>;

// Nil when nothing was scheduled (no function: the timer has warned). A
// scheduled script callback is tied to its environment: closing it (a
// restart) cancels the event.
Owned Wrap(TimerHandle handle, const std::optional<LuaFunction>& fn) {
  if (handle.Id() == 0) return Owned{nullptr};
  if (auto event = handle.timerEvent.lock()) event->OwnerAlive = [fn = *fn] { return fn.IsAlive(); };
  return Owned{new ScriptTimerHandle(std::move(handle))};
}

// Null for a missing function, so scheduling answers the timer's own warning.
Timer::Callback FromScript(const std::optional<LuaFunction>& fn) {
  if (!fn || fn->IsNull()) return nullptr;
  return [fn = *fn](const std::any& argument) {
    if (const auto* value = std::any_cast<LuaValue>(&argument)) {
      fn.Call(*value);
    } else {
      fn.Call();
    }
  };
}

}  // namespace

void BindTimerClasses() {
  using engine::SceneObject;
  using engine::lua::Bind;
  using Fn = std::optional<LuaFunction>;
  Bind<Timer>("Timer")
      .Static("DelayDo", [](float delay, Fn fn) { return Wrap(Timer::DelayDo(delay, FromScript(fn)), fn); })
      .Static("DelayDoWithArg",
              [](float delay, LuaValue arg, Fn fn) {
                return Wrap(Timer::DelayDoWithArg(delay, std::move(arg), FromScript(fn)), fn);
              })
      .Static("DelayDoSafe",
              [](SceneObject* object, float delay, Fn fn) {
                return Wrap(Timer::DelayDoSafe(object, delay, FromScript(fn)), fn);
              })
      .Static("DelayDoSafeWithArg",
              [](SceneObject* object, float delay, LuaValue arg, Fn fn) {
                return Wrap(Timer::DelayDoSafeWithArg(object, delay, std::move(arg), FromScript(fn)), fn);
              })
      .Static("RepeatDo",
              [](float delay, float interval, int32_t times, Fn fn) {
                return Wrap(Timer::RepeatDo(delay, interval, times, FromScript(fn)), fn);
              })
      .Static("RepeatDoWithArg",
              [](float delay, float interval, int32_t times, LuaValue arg, Fn fn) {
                return Wrap(Timer::RepeatDoWithArg(delay, interval, times, std::move(arg), FromScript(fn)), fn);
              })
      .Static("RepeatDoSafe",
              [](SceneObject* object, float delay, float interval, int32_t times, Fn fn) {
                return Wrap(Timer::RepeatDoSafe(object, delay, interval, times, FromScript(fn)), fn);
              })
      .Static("RepeatDoSafeWithArg",
              [](SceneObject* object, float delay, float interval, int32_t times, LuaValue arg, Fn fn) {
                return Wrap(
                    Timer::RepeatDoSafeWithArg(object, delay, interval, times, std::move(arg), FromScript(fn)), fn);
              })
      .Static("ReaseGlobalTime", &Timer::ReaseGlobalTime)
      .Method("Pause", &Timer::Pause)
      .Method("Resume", &Timer::Resume)
      .Method("Clear", &Timer::Clear);

  Bind<ScriptTimerHandle>("TimerHandle")
      .Property(
          "Id", [](ScriptTimerHandle& h) { return h.handle.Id(); },
          [](ScriptTimerHandle& h, uint32_t id) { h.handle.Id(id); })
      .Property("Alive", [](ScriptTimerHandle& h) { return h.handle.Alive(); })
      .Method("Cancel", [](ScriptTimerHandle& h) { h.handle.Cancel(); })
      .Method("Pause", [](ScriptTimerHandle& h) { h.handle.Pause(); })
      .Method("Resume", [](ScriptTimerHandle& h) { h.handle.Resume(); });
}
