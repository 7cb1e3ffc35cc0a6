#include "core/lifecycle/lifecycle_manager_events.h"

namespace Kesh::Engine::Diagnostics {

void LifecycleManagerEvents::AddLifecycleUpdatedEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  _lifecycleUpdatedEventDelegates.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(HandlerKey key) {
  _lifecycleUpdatedEventDelegates.Unsubscribe(key);
}
void LifecycleManagerEvents::AddLifecycleQuitEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  _lifecycleQuitEventDelegates.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveLifecycleQuitEvent(HandlerKey key) { _lifecycleQuitEventDelegates.Unsubscribe(key); }
void LifecycleManagerEvents::AddApplicationPauseEvent(HandlerKey key, SimpleBoolEvent handler) {
  _applicationPauseEventDelegate.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveApplicationPauseEvent(HandlerKey key) {
  _applicationPauseEventDelegate.Unsubscribe(key);
}
void LifecycleManagerEvents::AddDidReceiveMemoryWarningEvent(HandlerKey key, LifecycleUpdateEventDelegate handler) {
  _didReceiveMemoryWarningEventDelegates.Subscribe(key, std::move(handler));
}
void LifecycleManagerEvents::RemoveDidReceiveMemoryWarningEvent(HandlerKey key) {
  _didReceiveMemoryWarningEventDelegates.Unsubscribe(key);
}

void LifecycleManagerEvents::TriggerLifecycleUpdateEvent() {
  _lifecycleUpdatedEventDelegates.Invoke("LifecycleUpdatedEvent");
}
void LifecycleManagerEvents::TriggerLifecycleQuitEvent() { _lifecycleQuitEventDelegates.Invoke("LifecycleQuitEvent"); }
void LifecycleManagerEvents::TriggerApplicationPauseEvent(bool paused) {
  _applicationPauseEventDelegate.Invoke("ApplicationPauseEvent", paused);
}
void LifecycleManagerEvents::TriggerDidReceiveMemoryWarningEvent() {
  _didReceiveMemoryWarningEventDelegates.Invoke("DidReceiveMemoryWarningEvent");
}

std::string LifecycleManagerEvents::AddLowFramerateEventListener(std::string key,
                                                                 LifecycleUpdateEventDelegate handler) {
  _lowFramerateEventListeners.Set(key, std::move(handler));
  return key;
}
void LifecycleManagerEvents::RemoveLowFramerateEventListener(const std::string& key) {
  _lowFramerateEventListeners.Unsubscribe(key);
}
void LifecycleManagerEvents::TriggerLowFramerateEvent() { _lowFramerateEventListeners.Invoke("LowFramerateEvent"); }

void LifecycleManagerEvents::ResetForTests() {
  _lifecycleUpdatedEventDelegates.Clear();
  _lifecycleQuitEventDelegates.Clear();
  _applicationPauseEventDelegate.Clear();
  _didReceiveMemoryWarningEventDelegates.Clear();
  _lowFramerateEventListeners.Clear();
}

}  // namespace Kesh::Engine::Diagnostics
