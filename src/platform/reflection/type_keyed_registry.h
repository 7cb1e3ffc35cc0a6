// One description per C++ type, made on first registration and kept for the
// life of the process (descriptions are handed out by address).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace engine {

template <class Info>
class TypeKeyedRegistry {
 public:
  // The description of `type`, made by `make()` when there is none yet.
  template <class Make>
  Info& GetOrAdd(std::type_index type, Make&& make) {
    std::lock_guard lock(mutex_);
    auto& slot = infos_[type];
    if (!slot) slot = make();
    return *slot;
  }
  const Info* Find(std::type_index type) const {
    std::lock_guard lock(mutex_);
    auto it = infos_.find(type);
    return it == infos_.end() ? nullptr : it->second.get();
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::type_index, std::unique_ptr<Info>> infos_;
};

}  // namespace engine
