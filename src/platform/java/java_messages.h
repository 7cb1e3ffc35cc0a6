// Messages from the Java side to a named method of a named scene object.
//
// Java code may send from any of its threads; the message is queued and handed
// on the main thread to the receiver that the engine installs (it finds the
// object and calls the method), in the order sent. A message whose target does
// not exist is logged and dropped, as the platform does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::java {

class JavaMessages {
 public:
  // Answers whether the object and its method were found.
  using Receiver = std::function<bool(std::string_view object, std::string_view method, std::string_view message)>;

  static void Send(std::string object, std::string method, std::string message);

  // Main thread: delivers every message queued so far; answers how many went out.
  static std::size_t Deliver();

  static void SetReceiver(Receiver receiver);
  // Drops queued messages and the receiver (tests start from nothing).
  static void Reset();
};

}  // namespace engine::java
