// A clickable UI element. Its click event keeps two kinds of listeners, as
// engines do: the ones configured in the object's template (persistent) and
// the ones code adds at run time; clearing the listeners clears only the
// latter.
#pragma once

#include <functional>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class ClickEvent {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) { runtime_.push_back(std::move(listener)); }
  void RemoveAllListeners() { runtime_.clear(); }
  // What a template's configured listener becomes once loaded.
  void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }

  size_t runtimeListenerCount() const { return runtime_.size(); }
  size_t persistentListenerCount() const { return persistent_.size(); }

  // Persistent listeners first, then the run-time ones, each in order added.
  void Invoke() const;

 private:
  std::vector<Listener> persistent_;
  std::vector<Listener> runtime_;
};

class Button : public Behaviour, public PointerClickHandler {
 public:
  static void RegisterType();
  ClickEvent onClick;

  // A click from the event system: nothing while the button is not live
  // (disabled or on an inactive object).
  void Press();
  void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace engine
