// An event with one text argument whose handler list is replaced as a whole
// under a lock, so handlers may be added or removed from any thread while the
// main thread raises it over the list it saw.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace nox {

class TextEvent {
 public:
  using Handler = std::function<void(const std::string&)>;

  int Add(Handler handler) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*handlers_);
    next->emplace_back(next_id_, std::move(handler));
    handlers_ = std::move(next);
    return next_id_++;
  }
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*handlers_);
    std::erase_if(*next, [id](const auto& e) { return e.first == id; });
    handlers_ = std::move(next);
  }
  void Raise(const std::string& text) const {
    std::shared_ptr<const List> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const auto& [id, handler] : *handlers) handler(text);
  }

 private:
  using List = std::vector<std::pair<int, Handler>>;
  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_ = std::make_shared<List>();
  int next_id_ = 1;
};

}  // namespace nox
