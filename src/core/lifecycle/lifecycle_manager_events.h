// The static hub through which the scripts and the rest of the system hear of
// the application's life: each frame, quit, pause/resume, low memory, and a
// frame rate that stays low. Anyone may raise these events.
//
// The four events are script events (`LifecycleUpdatedEvent:Add(fn)`); native
// code subscribes by a key, the owner's address. Either way a handler is
// subscribed at most once, and subscribing it again moves it to the end.
#pragma once

#include <functional>
#include <string>

#include "core/lifecycle/handler_list.h"
#include "core/lifecycle/lifecycle_event.h"

namespace Kesh::Engine::Diagnostics {

class LifecycleManagerEvents {
 public:
  using HandlerKey = const void*;

  static inline LifecycleEvent<> LifecycleUpdatedEvent{"LifecycleUpdatedEvent"};
  static inline LifecycleEvent<> LifecycleQuitEvent{"LifecycleQuitEvent"};
  static inline LifecycleEvent<bool> ApplicationPauseEvent{"ApplicationPauseEvent"};
  static inline LifecycleEvent<> DidReceiveMemoryWarningEvent{"DidReceiveMemoryWarningEvent"};

  using LifecycleUpdateEventDelegate = std::function<void()>;
  using SimpleBoolEvent = std::function<void(bool)>;

  // The native side of the four events: a handler named by `key`.

  static void AddLifecycleUpdatedEvent(HandlerKey key, LifecycleUpdateEventDelegate handler);
  static void RemoveLifecycleUpdatedEvent(HandlerKey key);
  static void AddLifecycleQuitEvent(HandlerKey key, LifecycleUpdateEventDelegate handler);
  static void RemoveLifecycleQuitEvent(HandlerKey key);
  static void AddApplicationPauseEvent(HandlerKey key, SimpleBoolEvent handler);
  static void RemoveApplicationPauseEvent(HandlerKey key);
  static void AddDidReceiveMemoryWarningEvent(HandlerKey key, LifecycleUpdateEventDelegate handler);
  static void RemoveDidReceiveMemoryWarningEvent(HandlerKey key);

  static void TriggerLifecycleUpdateEvent();
  static void TriggerLifecycleQuitEvent();
  static void TriggerApplicationPauseEvent(bool paused);
  static void TriggerDidReceiveMemoryWarningEvent();

  // `key` is the text form of the script function's handle; an entry under the
  // same key is replaced. Returns the key.
  static std::string AddLowFramerateEventListener(std::string key, LifecycleUpdateEventDelegate handler);
  static void RemoveLowFramerateEventListener(const std::string& key);
  static void TriggerLowFramerateEvent();

  // Drops every handler and listener (tests; nothing clears them at a restart).
  static void ResetForTests();

 private:
  static inline HandlerList<std::string> _lowFramerateEventListeners;
};

}  // namespace Kesh::Engine::Diagnostics
