#include "platform/java/java_messages.h"

#include <mutex>
#include <vector>

#include "platform/console/console.h"

namespace engine::java {
namespace {

struct Message {
  std::string object;
  std::string method;
  std::string text;
};

struct MessageState {
  std::mutex mutex;
  std::vector<Message> queue;
  std::vector<Message> draining;  // swapped in under the lock, reused so a quiet frame allocates nothing
  JavaMessages::Receiver receiver;
};

MessageState& State() {
  static MessageState state;
  return state;
}

}  // namespace

void JavaMessages::Send(std::string object, std::string method, std::string message) {
  MessageState& s = State();
  std::lock_guard lock(s.mutex);
  s.queue.push_back({std::move(object), std::move(method), std::move(message)});
}

std::size_t JavaMessages::Deliver() {
  MessageState& s = State();
  Receiver receiver;
  {
    std::lock_guard lock(s.mutex);
    if (s.queue.empty()) return 0;
    s.draining.swap(s.queue);
    receiver = s.receiver;
  }
  std::size_t delivered = 0;
  for (const Message& m : s.draining) {
    if (receiver && receiver(m.object, m.method, m.text)) {
      ++delivered;
    } else {
      Console::Warning("Java message to " + m.object + "." + m.method +
                       " dropped: no such object or method receives it");
    }
  }
  s.draining.clear();
  return delivered;
}

void JavaMessages::SetReceiver(Receiver receiver) {
  MessageState& s = State();
  std::lock_guard lock(s.mutex);
  s.receiver = std::move(receiver);
}

void JavaMessages::Reset() {
  MessageState& s = State();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  s.receiver = nullptr;
}

}  // namespace engine::java
