// A handler of an event pool: called with the sender (null when none, or gone
// since the event was fired) and the event's arguments. Handlers compare by
// what they call: the same function on the same target object. Subscribing,
// checking and unsubscribing all use that equality.
//
//   EventHandler<GameEventArgs>::Of<&Downloader::OnSuccess>(downloader)   // a method on an object
//   EventHandler<GameEventArgs>::Of<&OnAnyEvent>()                        // a free function
//   EventHandler<GameEventArgs>(target, function, callable)                // any callable, named by the pair
//
// Copying a handler allocates nothing (a general callable is shared), so the
// pool can keep a handler alive while it runs even if it unsubscribes itself.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/object/object.h"

namespace GameEngine {

template <class T>
class EventHandler {
 public:
  using Callable = std::function<void(engine::Object* sender, T& e)>;

  EventHandler() = default;
  EventHandler(const void* target, const void* function, Callable call)
      : thunk_(&CallShared),
        target_(target),
        function_(function),
        call_(call ? std::make_shared<const Callable>(std::move(call)) : nullptr) {
    if (!call_) thunk_ = nullptr;
  }

  template <auto Function>
  static EventHandler Of() {
    EventHandler h;
    h.thunk_ = [](const EventHandler&, engine::Object* sender, T& e) { Function(sender, e); };
    h.function_ = &Tag<Function>::id;
    return h;
  }

  template <auto Method, class C>
  static EventHandler Of(C* target) {
    EventHandler h;
    if (!target) return h;
    h.thunk_ = [](const EventHandler& self, engine::Object* sender, T& e) {
      (static_cast<C*>(const_cast<void*>(self.target_))->*Method)(sender, e);
    };
    h.target_ = target;
    h.function_ = &Tag<Method>::id;
    return h;
  }

  explicit operator bool() const { return thunk_ != nullptr; }
  void operator()(engine::Object* sender, T& e) const { thunk_(*this, sender, e); }
  bool operator==(const EventHandler& other) const {
    return thunk_ && other.thunk_ && target_ == other.target_ && function_ == other.function_;
  }

 private:
  template <auto F>
  struct Tag {
    static constexpr char id = 0;
  };

  static void CallShared(const EventHandler& self, engine::Object* sender, T& e) { (*self.call_)(sender, e); }

  void (*thunk_)(const EventHandler&, engine::Object*, T&) = nullptr;
  const void* target_ = nullptr;
  const void* function_ = nullptr;
  std::shared_ptr<const Callable> call_;
};

}  // namespace GameEngine
