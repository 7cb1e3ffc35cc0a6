/*
 * Forwards subscriptions and raises to the hub's static handler lists. An owner adds a handler
 * under a key and takes it out again with the same key. The lists are static, so an entry outlives
 * any one manager object and stays until it is removed or ResetForTests runs. Low-frame-rate
 * listeners sit apart, in a list keyed by string instead of by address.
 */
#include "core/lifecycle/lifecycle_manager_events.h"

namespace Kesh::Engine::Diagnostics {

// Only `key` names the entry for a later removal, so an owner whose handler captures it must
// remove the handler before it is destroyed.
void LifecycleManagerEvents::AddLifecycleUpdatedEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  LifecycleUpdatedEvent.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(HandlerKey key) {
  LifecycleUpdatedEvent.Unsubscribe(key);
}
void LifecycleManagerEvents::AddLifecycleQuitEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  LifecycleQuitEvent.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveLifecycleQuitEvent(HandlerKey key) { LifecycleQuitEvent.Unsubscribe(key); }
void LifecycleManagerEvents::AddApplicationPauseEvent(HandlerKey key, SimpleBoolEvent handler) {
  ApplicationPauseEvent.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveApplicationPauseEvent(HandlerKey key) {
  ApplicationPauseEvent.Unsubscribe(key);
}
void LifecycleManagerEvents::AddDidReceiveMemoryWarningEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  DidReceiveMemoryWarningEvent.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveDidReceiveMemoryWarningEvent(HandlerKey key) {
  DidReceiveMemoryWarningEvent.Unsubscribe(key);
}

void LifecycleManagerEvents::TriggerLifecycleUpdateEvent() {
  LifecycleUpdatedEvent.Invoke();
}
void LifecycleManagerEvents::TriggerLifecycleQuitEvent() { LifecycleQuitEvent.Invoke(); }
void LifecycleManagerEvents::TriggerApplicationPauseEvent(bool paused) {
  ApplicationPauseEvent.Invoke(paused);
}
void LifecycleManagerEvents::TriggerDidReceiveMemoryWarningEvent() {
  DidReceiveMemoryWarningEvent.Invoke();
}

std::string LifecycleManagerEvents::AddLowFramerateEventListener(std::string key,
                                                                 LifecycleUpdateEventDelegate handler) {
  // `key` is passed without a move because it is still needed for the return value; `handler` is
  // not used again and can be moved.
  _lowFramerateEventListeners.Set(key, std::move(handler));
  return key;
}
// Expects the same string that AddLowFramerateEventListener returned.
void LifecycleManagerEvents::RemoveLowFramerateEventListener(const std::string& key) {
  _lowFramerateEventListeners.Unsubscribe(key);
}
void LifecycleManagerEvents::TriggerLowFramerateEvent() { _lowFramerateEventListeners.Invoke("LowFramerateEvent"); }

void LifecycleManagerEvents::ResetForTests() {
  // A new event or list in this class needs its own line here, or its handlers would carry over
  // from one test to the next.
  LifecycleUpdatedEvent.Clear();
  LifecycleQuitEvent.Clear();
  ApplicationPauseEvent.Clear();
  DidReceiveMemoryWarningEvent.Clear();
  _lowFramerateEventListeners.Clear();
}

}  // namespace Kesh::Engine::Diagnostics
