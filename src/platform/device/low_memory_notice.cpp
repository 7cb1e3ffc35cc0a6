/*
 * Keeps handlers in subscription order under ids that count up from 1, and calls a copy of that
 * list on a raise.
 */
#include "platform/device/low_memory_notice.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Subscribers {
  int next_id = 1;
  std::vector<std::pair<int, std::function<void()>>> list;
};

Subscribers& S() {
  static Subscribers subscribers;
  return subscribers;
}

}  // namespace

int LowMemoryNotice::Subscribe(std::function<void()> handler) {
  const int id = S().next_id++;
  S().list.emplace_back(id, std::move(handler));
  return id;
}

void LowMemoryNotice::Unsubscribe(int id) {
  std::erase_if(S().list, [id](const auto& entry) { return entry.first == id; });
}

void LowMemoryNotice::Raise() {
  // A handler may unsubscribe itself: walk a copy.
  auto snapshot = S().list;
  // A handler removed during a raise still runs in it if its turn was to come, and one added waits
  // for the next.
  for (auto& [id, handler] : snapshot) handler();
}

}  // namespace engine
