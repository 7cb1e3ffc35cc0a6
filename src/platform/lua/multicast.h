// A multicast event that native code raises and both native code and scripts
// listen to. Scripts add and remove their functions through the binding
// (`obj.OnChanged:Add(fn)`, `obj.OnChanged:Remove(fn)`); a script function is
// removed by identity, its most recent occurrence first, as delegates do.
//
// Raising it calls the listeners in the order they were added. A script
// listener's error is logged and the next listener still runs; a listener of
// a closed environment is a logged no-op. Listeners may add or remove
// listeners while it is raised: added ones run from the next raise on.
// Raising allocates nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/lua/lua_stack.h"

namespace engine {

template <class... A>
class Multicast {
 public:
  using Handler = std::function<void(A...)>;
  // What a class derived from an event is bound as.
  using MulticastBase = Multicast;

  // Native listeners are removed by the id Add answered.
  int Add(Handler handler) {
    entries_.push_back({next_id_, std::make_shared<const Handler>(std::move(handler)), nullptr, false});
    return next_id_++;
  }
  void Remove(int id) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].id == id && !entries_[i].removed) {
        Drop(i);
        return;
      }
    }
  }

  void AddScript(const lua::LuaFunction& fn) {
    if (fn.IsNull()) return;
    entries_.push_back({next_id_++, nullptr, std::make_shared<const lua::LuaFunction>(fn), false});
  }
  bool RemoveScript(const lua::LuaFunction& fn) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (!entries_[i].removed && entries_[i].script && entries_[i].script->SameAs(fn)) {
        Drop(i);
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (std::size_t i = entries_.size(); i-- > 0;) Drop(i);
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(A... args) {
    struct Depth {
      Multicast& m;
      explicit Depth(Multicast& owner) : m(owner) { ++m.depth_; }
      ~Depth() {
        if (--m.depth_ == 0 && m.dirty_) m.Compact();
      }
    } depth(*this);
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      // Shared, not borrowed: a listener may add listeners (moving the
      // entries) or remove itself while it runs.
      if (auto native = entries_[i].native) {
        (*native)(args...);
      } else {
        auto script = entries_[i].script;
        script->Call(args...);
      }
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<const Handler> native;
    std::shared_ptr<const lua::LuaFunction> script;
    bool removed;
  };

  void Drop(std::size_t i) {
    if (depth_ == 0) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    entries_[i].removed = true;
    dirty_ = true;
  }
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    dirty_ = false;
  }

  std::vector<Entry> entries_;
  int next_id_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
