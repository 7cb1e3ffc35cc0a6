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
  // Holds the handle by value, and with it only a weak reference: a script that keeps this does
  // not keep the event's memory alive, unlike ScriptTimerEvent below.
  explicit ScriptTimerHandle(TimerHandle handle) : handle(std::move(handle)) {}
  TimerHandle handle;
};

using Owned = engine::lua::detail::Owned<ScriptTimerHandle>;

// An event as the scripts hold it: owned by its userdata, it keeps the event
// readable after its timer has dropped it (retired, with id 0).
class ScriptTimerEvent : public engine::Object {
 public:
  explicit ScriptTimerEvent(std::shared_ptr<TimerEvent> event) : event(std::move(event)) {}
  // Must not be null, because the property accessors dereference it unchecked; WrapEvent keeps
  // that rule by making no wrapper for a null event.
  std::shared_ptr<TimerEvent> event;
};

using OwnedEvent = engine::lua::detail::Owned<ScriptTimerEvent>;

// Null is an ordinary input: a timer has no newest event before its first scheduling or after
// Clear, and a handle's weak pointer locks to null once the event is freed.
OwnedEvent WrapEvent(const std::shared_ptr<TimerEvent>& event) {
  return OwnedEvent{event ? new ScriptTimerEvent(event) : nullptr};
}

// Nil when nothing was scheduled (no function: the timer has warned). A
// scheduled script callback is tied to its environment: closing it (a
// restart) cancels the event.
Owned Wrap(TimerHandle handle, const std::optional<LuaFunction>& fn) {
  // Must come before the next line: id 0 also covers a missing function, and dereferencing the
  // empty optional there would be undefined.
  if (handle.Id() == 0) return Owned{nullptr};
  // The check holds its own copy of the function. Timer's Update asks it through Dead before
  // running the event, so a closed environment retires the event instead of being called into, and
  // the handle's Alive turns false as well.
  if (auto event = handle.timerEvent.lock()) event->OwnerAlive = [fn = *fn] { return fn.IsAlive(); };
  return Owned{new ScriptTimerHandle(std::move(handle))};
}

// Null for a missing function, so scheduling answers the timer's own warning.
Timer::Callback FromScript(const std::optional<LuaFunction>& fn) {
  // Covers both an absent argument and a function object that is itself null; past this point the
  // optional can be dereferenced.
  if (!fn || fn->IsNull()) return nullptr;
  return [fn = *fn](const std::any& argument) {
    // The pointer form of any_cast answers null instead of throwing when no value is stored. The
    // plain variants store nothing, so their function is called with no argument; the WithArg
    // variants store a LuaValue, even a nil one, and pass it on.
    if (const auto* value = std::any_cast<LuaValue>(&argument)) {
      fn.Call(*value);
    } else {
      fn.Call();
    }
  };
}

// A read-write property over one field of the event.
template <class V>
auto EventField(V TimerEvent::*field) {
  // Returns a getter and a setter, with V taken from the member pointer, so one helper serves
  // integers, floats and booleans. Writes go straight into the live event and take effect at the
  // timer's next update: Id 0 gets it removed, and ExecuteTime 0 makes an unpaused event run.
  return std::make_pair([field](ScriptTimerEvent& e) { return (*e.event).*field; },
                        [field](ScriptTimerEvent& e, V value) { (*e.event).*field = value; });
}

}  // namespace

// Binds the timer, its events and its handles. The scheduling entries share one path: FromScript
// turns the function into a native callback, Timer schedules it, and Wrap ties the event to the
// function's environment and boxes the handle. Both helpers need the function, so it is passed by
// reference and not moved, while the argument can be moved.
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
                // The event sits on a Timer component of the object, added if there is none, and
                // is cleared when that component is destroyed; a null object falls back to the
                // global timer.
                return Wrap(Timer::DelayDoSafe(object, delay, FromScript(fn)), fn);
              })
      .Static("DelayDoSafeWithArg",
              [](SceneObject* object, float delay, LuaValue arg, Fn fn) {
                return Wrap(Timer::DelayDoSafeWithArg(object, delay, std::move(arg), FromScript(fn)), fn);
              })
      .Static("RepeatDo",
              [](float delay, float interval, int32_t times, Fn fn) {
                // Called at time 10 with delay 1, interval 2 and times 3, the first run is due at
                // 11 and each later one 2 seconds after the run before it. A negative count
                // repeats until cancelled.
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
      .Method("Clear", &Timer::Clear)
      .Property("newEvent", [](Timer& t) { return WrapEvent(t.newEvent()); })
      .Property("eventList", [](Timer& t) {
        // A new list on each read: changing it leaves the timer's own list alone, but the wrappers
        // share the real events, so field writes do reach them. Cancelled events still waiting for
        // the sweep are included.
        std::vector<OwnedEvent> events;
        for (const auto& event : t.eventList()) events.push_back(WrapEvent(event));
        return events;
      });

  // Plain fields go through the shared helper; Timer, Argument and Function need conversion and
  // have accessors of their own below.
  const auto id = EventField(&TimerEvent::Id);
  const auto times = EventField(&TimerEvent::Times);
  const auto interval = EventField(&TimerEvent::Interval);
  const auto executeTime = EventField(&TimerEvent::ExecuteTime);
  const auto pausedTime = EventField(&TimerEvent::PausedTime);
  const auto paused = EventField(&TimerEvent::Paused);
  Bind<ScriptTimerEvent>("TimerEvent")
      .Property("Id", id.first, id.second)
      .Property("Times", times.first, times.second)
      .Property("Interval", interval.first, interval.second)
      .Property("ExecuteTime", executeTime.first, executeTime.second)
      .Property("PausedTime", pausedTime.first, pausedTime.second)
      .Property("Paused", paused.first, paused.second)
      .Property(
          "Timer", [](ScriptTimerEvent& e) { return e.event->Timer.Get(); },
          [](ScriptTimerEvent& e, Timer* timer) { e.event->Timer = engine::Handle<Timer>(timer); })
      .Property(
          "Argument",
          [](ScriptTimerEvent& e) {
            // Only a LuaValue can be shown to a script; an empty argument or one of another type,
            // as native code may store, reads as a default LuaValue.
            const auto* value = std::any_cast<LuaValue>(&e.event->Argument);
            return value ? *value : LuaValue();
          },
          [](ScriptTimerEvent& e, LuaValue value) {
            if (value.IsNil()) {
              // Emptied rather than set to a nil value, so that the callback made by FromScript
              // finds nothing and calls its function with no argument.
              e.event->Argument.reset();
            } else {
              e.event->Argument = std::move(value);
            }
          })
      .Property(
          // A scheduled callback is native: reading answers nil.
          "Function", [](ScriptTimerEvent&) { return Fn(); },
          [](ScriptTimerEvent& e, Fn fn) {
            // Callback and owner check are replaced together, or the new function would be judged
            // by the old one's environment. Assigning nil empties both: the event then counts as
            // alive, and when it is due the timer warns and retires it.
            e.event->Function = FromScript(fn);
            // Both branches are spelled out as std::function because a lambda and an empty
            // function have no common type for the conditional.
            e.event->OwnerAlive = fn && !fn->IsNull() ? std::function<bool()>([fn = *fn] { return fn.IsAlive(); })
                                                      : std::function<bool()>();
          })
      .Method("Execute", [](ScriptTimerEvent& e) { e.event->Execute(); });

  // Id can be written and id only read, though both show the same number. Writing 0 to Id cancels
  // the event, as Cancel does. The timerEvent property wraps a locked pointer, so a script that
  // keeps the result keeps the event readable.
  Bind<ScriptTimerHandle>("TimerHandle")
      .Property(
          "Id", [](ScriptTimerHandle& h) { return h.handle.Id(); },
          [](ScriptTimerHandle& h, uint32_t id) { h.handle.Id(id); })
      .Property("Alive", [](ScriptTimerHandle& h) { return h.handle.Alive(); })
      .Method("Cancel", [](ScriptTimerHandle& h) { h.handle.Cancel(); })
      .Method("Pause", [](ScriptTimerHandle& h) { h.handle.Pause(); })
      .Method("Resume", [](ScriptTimerHandle& h) { h.handle.Resume(); })
      .Property("timer", [](ScriptTimerHandle& h) { return h.handle.timer.Get(); })
      .Property("timerEvent", [](ScriptTimerHandle& h) { return WrapEvent(h.handle.timerEvent.lock()); })
      .Property("id", [](ScriptTimerHandle& h) { return h.handle.id; });
}
