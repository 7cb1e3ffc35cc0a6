// An ordered list of event handlers named by a key, held at most once each
// (the lifecycle hub's low-frame-rate listeners). Raising the event walks the list as it was when
// the call began (copy-on-write: changes make a new list, raising allocates
// nothing), so handlers may subscribe or unsubscribe while it runs; a handler
// that throws is reported and the others still run.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"

namespace Kesh::Engine::Diagnostics {

template <class Key, class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  void Unsubscribe(const Key& key) {
    if (Find(key) != entries_->end()) entries_ = Without(key);
  }

  // Replaces the handler in place when the key is held, else appends it.
  void Set(Key key, Handler handler) {
    auto next = std::make_shared<Entries>(*entries_);
    auto it = std::find_if(next->begin(), next->end(), [&](const auto& e) { return e.first == key; });
    if (it != next->end()) {
      it->second = std::move(handler);
    } else {
      next->emplace_back(std::move(key), std::move(handler));
    }
    entries_ = std::move(next);
  }

  void Invoke(const char* event, Args... args) const {
    std::shared_ptr<const Entries> snapshot = entries_;
    for (const auto& entry : *snapshot) {
      try {
        entry.second(args...);
      } catch (const std::exception& e) {
        engine::Console::Error(std::string(event) + ": a handler failed: " + e.what());
      } catch (...) {
        engine::Console::Error(std::string(event) + ": a handler failed with an unknown error");
      }
    }
  }

  size_t size() const { return entries_->size(); }
  void Clear() { entries_ = std::make_shared<const Entries>(); }

 private:
  using Entries = std::vector<std::pair<Key, Handler>>;

  typename Entries::const_iterator Find(const Key& key) const {
    return std::find_if(entries_->begin(), entries_->end(), [&](const auto& e) { return e.first == key; });
  }

  std::shared_ptr<Entries> Without(const Key& key) const {
    auto next = std::make_shared<Entries>();
    next->reserve(entries_->size());
    for (const auto& e : *entries_) {
      if (!(e.first == key)) next->push_back(e);
    }
    return next;
  }

  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
};

}  // namespace Kesh::Engine::Diagnostics
