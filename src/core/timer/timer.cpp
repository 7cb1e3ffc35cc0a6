/*
 * Runs callbacks at set game times. The scheduling calls lead to Schedule, which appends an event
 * to one timer's list and returns a handle that reaches it through a weak pointer. Update walks
 * the list, sets ExecuteTime to 0 on events that have come due and executes those it already finds
 * at 0. An Id of 0 is the shared sign of death: cancelling, retiring and clearing all set it, and
 * the sweep at the end of Update removes such events.
 */
#include "core/timer/timer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/scene_object.h"

namespace {

constexpr const char* kPrefix = "[Timer] ";

engine::Handle<engine::SceneObject> g_mainObject;

void Warn(const std::string& text) { engine::Console::Warning(kPrefix + text); }

}  // namespace


void TimerEvent::Retire() {
  Id = 0;
  ExecuteTime = 0.0f;
  PausedTime = 0.0f;
  Function = nullptr;
  Argument.reset();
  OwnerAlive = nullptr;
}

void TimerEvent::Execute() { Execute(engine::Time::time()); }

void TimerEvent::Execute(float now) {
  if (Times == 0 || Id == 0) {
    Retire();
    return;
  }
  if (!Function) {
    Warn("Aborted event because function is null.");
    Retire();
  } else {
    // The callback may retire this event (cancel, clear): run on moved-out
    // copies so neither the callable nor its argument dies while it runs.
    Callback running = std::move(Function);
    std::any argument = std::move(Argument);
    try {
      running(argument);
    } catch (const std::exception& e) {
      // Exceptions end here, so one failing callback cannot cut short Update's walk; the failed
      // run still counts against Times.
      Warn(std::string("Timer Error:") + e.what());
    } catch (...) {
      Warn("Timer Error:unknown failure");
    }
    // Puts the callable and argument back for the next run, unless the callback retired the event
    // or stored new ones in their place.
    if (Id != 0) {
      if (!Function) Function = std::move(running);
      if (!Argument.has_value()) Argument = std::move(argument);
    }
  }
  // Times 3 goes to 2, then 1, then 0, and the event retires after its third run. A negative count
  // skips this block and never runs out.
  if (Times >= 1) {
    --Times;
    if (Times == 0) {
      Retire();
      return;
    }
  }
  // Counted from this run, not from the time it was due: with an interval of 2, a run at 10.3 is
  // next due at 12.3.
  ExecuteTime = now + Interval;
}

void TimerHandle::Id(uint32_t value) {
  id = value;
  // A non-zero value changes only the handle, which is then alive just when it matches the event's
  // own Id.
  if (value == 0) {
    if (auto event = timerEvent.lock()) {
      event->Id = 0;
      event->ExecuteTime = 0.0f;
    }
  }
}

bool TimerHandle::Alive() const {
  auto event = timerEvent.lock();
  // Ids can repeat after Clear restarts the numbering, but the weak pointer still refers to the
  // old event, so an old handle cannot match a new one.
  return event && !event->Dead() && event->Id == id;
}

void TimerHandle::Cancel() {
  // The event stays in its timer's list, dead, until the next sweep.
  if (Alive()) Id(0);
}

void TimerHandle::Pause() {
  engine::Console::Warning("TimerHandle::::Pause");
  if (Alive() && timer) timer->Pause(id);
}

void TimerHandle::Resume() {
  engine::Console::Warning("TimerHandle::::Resume");
  if (Alive() && timer) timer->Resume(id);
}

engine::SceneObject* Timer::mainObject() { return g_mainObject.Get(); }

Timer* Timer::GlobalTimer() {
  engine::SceneObject* object = g_mainObject.Get();
  // An object on its way out would take a newly added timer with it, so it is replaced at once.
  if (!object || object->isBeingDestroyed()) {
    object = engine::SceneObject::Create(kGlobalObjectName);
    object->set_surviveSceneLoad(true);
    g_mainObject = object;
    return object->AddComponent<Timer>();
  }
  return object->GetOrAddComponent<Timer>();
}

TimerHandle Timer::Schedule(Timer* timer, float delay, float interval, int32_t times, std::any argument,
                            Callback callback) {
  if (!callback) {
    Warn("Aborted event because function is null.");
    return {};
  }
  auto event = std::make_shared<TimerEvent>();
  event->Timer = timer;
  // Incremented before use: the first id is 1, and 0 stays free to mean dead.
  event->Id = ++timer->eventIndex_;
  event->Function = std::move(callback);
  event->Argument = std::move(argument);
  // A negative delay counts as none. At game time 0 with no delay the sum is already 0, so the
  // event is due without being marked first.
  event->ExecuteTime = engine::Time::time() + std::max(0.0f, delay);
  event->Times = times;
  // The -1 of one-shot calls becomes 0. A repeating event with interval 0 runs on every second
  // update, since marking and running take one each.
  event->Interval = std::max(interval, 0.0f);
  timer->eventList_.push_back(event);
  timer->newEvent_ = event;
  return TimerHandle(timer, event, event->Id);
}

namespace {

Timer* TimerOf(engine::SceneObject* object) {
  return object ? object->GetOrAddComponent<Timer>() : nullptr;
}

}  // namespace

TimerHandle Timer::DelayDo(float delay, Callback callback) {
  return Schedule(GlobalTimer(), delay, -1.0f, 1, {}, std::move(callback));
}
TimerHandle Timer::DelayDoWithArg(float delay, std::any argument, Callback callback) {
  return Schedule(GlobalTimer(), delay, -1.0f, 1, std::move(argument), std::move(callback));
}
TimerHandle Timer::DelayDoSafe(engine::SceneObject* object, float delay, Callback callback) {
  return DelayDoSafeWithArg(object, delay, {}, std::move(callback));
}
TimerHandle Timer::DelayDoSafeWithArg(engine::SceneObject* object, float delay, std::any argument,
                                      Callback callback) {
  return RepeatDoSafeWithArg(object, delay, -1.0f, 1, std::move(argument), std::move(callback));
}
TimerHandle Timer::RepeatDo(float delay, float interval, int32_t times, Callback callback) {
  return Schedule(GlobalTimer(), delay, interval, times, {}, std::move(callback));
}
TimerHandle Timer::RepeatDoWithArg(float delay, float interval, int32_t times, std::any argument,
                                   Callback callback) {
  return Schedule(GlobalTimer(), delay, interval, times, std::move(argument), std::move(callback));
}
TimerHandle Timer::RepeatDoSafe(engine::SceneObject* object, float delay, float interval, int32_t times,
                                Callback callback) {
  return RepeatDoSafeWithArg(object, delay, interval, times, {}, std::move(callback));
}
TimerHandle Timer::RepeatDoSafeWithArg(engine::SceneObject* object, float delay, float interval, int32_t times,
                                       std::any argument, Callback callback) {
  // Checked before TimerOf, so a null callback does not add a Timer component to the object.
  if (!callback) {
    Warn("Aborted event because function is null.");
    return {};
  }
  Timer* timer = TimerOf(object);
  // Without an object the event goes to the global timer and is not tied to any object's life.
  return Schedule(timer ? timer : GlobalTimer(), delay, interval, times, std::move(argument), std::move(callback));
}

void Timer::Update() {
  if (eventList_.empty()) return;
  const float now = engine::Time::time();
  // Index walk over a list that callbacks may grow or clear: each event is
  // held while it is handled, and dead events are swept after the walk.
  for (size_t i = 0; i < eventList_.size(); ++i) {
    // Read before the callback runs: an event appended while the last one runs waits for the next
    // update, while one appended earlier in the walk is still reached.
    const bool has_next = i + 1 < eventList_.size();
    std::shared_ptr<TimerEvent> event = eventList_[i];
    if (event->Id != 0 && event->Dead()) event->Retire();
    if (!event->Paused && event->Id != 0) {
      // Due at 5.0 with updates at 4.9, 5.02 and 5.04: the first does nothing, the second marks
      // the event, the third runs it.
      if (event->ExecuteTime == 0.0f) {
        event->Execute(now);
      } else if (now >= event->ExecuteTime) {
        event->ExecuteTime = 0.0f;
      }
    }
    // Cancelling through a handle clears only the id and due time, so the callable and its
    // captures are released here.
    if (event->Id == 0) event->Function = nullptr;
    if (!has_next) break;
  }
  std::erase_if(eventList_, [](const std::shared_ptr<TimerEvent>& e) { return e->Id == 0; });
}

void Timer::Pause(uint32_t id) {
  const float now = engine::Time::time();
  for (auto& event : eventList_) {
    if (id != 0 && event->Id != id) continue;
    event->Paused = true;
    event->PausedTime = now;
    if (id != 0) break;
  }
}

void Timer::Resume(uint32_t id) {
  const float now = engine::Time::time();
  for (auto& event : eventList_) {
    if (id != 0 && event->Id != id) continue;
    if (event->Paused) {
      // Moves the due time by the length of the pause: due at 10, paused at 7 and resumed at 12,
      // it becomes 15, with the same 3 seconds left.
      event->ExecuteTime += now - event->PausedTime;
      event->Paused = false;
      event->PausedTime = 0.0f;
    }
    if (id != 0) break;
  }
}

void Timer::Clear() {
  // Moved out first: a retiring callback's captures may schedule on this timer.
  auto dropped = std::move(eventList_);
  eventList_.clear();
  for (auto& event : dropped) event->Retire();
  eventIndex_ = 0;
  newEvent_.reset();
}

void Timer::ReaseGlobalTime() {
  // Looked up by name, so a reset never creates the global object just to clear it.
  engine::SceneObject* object = engine::SceneObject::Find(kGlobalObjectName);
  if (!object) return;
  if (Timer* timer = object->GetComponent<Timer>(); timer && !timer->eventList_.empty()) timer->Clear();
}

void Timer::OnDestroy() { Clear(); }

void Timer::RegisterType() {
  NOX_COMPONENT(Timer, "Timer", engine::Behaviour);
}
