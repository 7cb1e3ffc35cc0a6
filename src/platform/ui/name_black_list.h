// A list of object names (a name may occur more than once) with the live
// components it applies to, kept in the order they woke. Shared by the UI
// components that scripts can switch off by name.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/object/object.h"

namespace engine {

template <class T>
class NameBlackList {
 public:
  void Join(T* live) { live_.emplace_back(live); }
  void Leave(T* live) {
    std::erase_if(live_, [live](const Handle<T>& h) { return !h || h.Get() == live; });
  }
  bool Contains(const std::string& name) const { return std::find(names_.begin(), names_.end(), name) != names_.end(); }
  void Add(const std::string& name) { names_.push_back(name); }
  // The first occurrence only.
  void Remove(const std::string& name) {
    if (auto it = std::find(names_.begin(), names_.end(), name); it != names_.end()) names_.erase(it);
  }
  void ClearNames() { names_.clear(); }
  const std::vector<std::string>& names() const { return names_; }
  // The live components, last first when `backwards`.
  template <class F>
  void ForEach(F f, bool backwards = false) {
    const std::vector<Handle<T>> live = live_;
    if (backwards) {
      for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (T* t = it->Get()) f(*t);
    } else {
      for (const auto& h : live)
        if (T* t = h.Get()) f(*t);
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<Handle<T>> live_;
};

}  // namespace engine
