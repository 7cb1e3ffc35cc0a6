// One event of the lifecycle hub: a multicast event that scripts listen to
// with `Event:Add(fn)` / `Event:Remove(fn)`, with the hub's subscribe rule. A
// handler is held at most once: adding it again drops its earlier
// subscription and appends it, so it moves to the end. Script handlers are the
// same handler when they are the same Lua function; native handlers are named
// by a key (their owner's address). A native handler that throws is reported
// and the others still run.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/lua/multicast.h"

namespace Kesh::Engine::Diagnostics {

template <class... A>
class LifecycleEvent : public engine::Multicast<A...> {
 public:
  using Base = engine::Multicast<A...>;
  using Key = const void*;

  explicit LifecycleEvent(const char* name) : name_(name) {}

  void Subscribe(Key key, std::function<void(A...)> handler) {
    Unsubscribe(key);
    const int id = Base::Add([name = name_, handler = std::move(handler)](A... args) {
      try {
        handler(args...);
      } catch (const std::exception& e) {
        engine::Console::Error(std::string(name) + ": a handler failed: " + e.what());
      } catch (...) {
        engine::Console::Error(std::string(name) + ": a handler failed with an unknown error");
      }
    });
    ids_.emplace_back(key, id);
  }
  void Unsubscribe(Key key) {
    auto it = std::find_if(ids_.begin(), ids_.end(), [&](const auto& e) { return e.first == key; });
    if (it == ids_.end()) return;
    Base::Remove(it->second);
    ids_.erase(it);
  }

  // Hides the base's: the binding adds script handlers through the event's
  // own type.
  void AddScript(const engine::lua::LuaFunction& fn) {
    if (fn.IsNull()) return;
    Base::RemoveScript(fn);
    Base::AddScript(fn);
  }

  void Clear() {
    Base::Clear();
    ids_.clear();
  }

 private:
  const char* name_;
  std::vector<std::pair<Key, int>> ids_;
};

}  // namespace Kesh::Engine::Diagnostics
