// Messages from the Java side to a named method of a named scene object.
//
// Java code may send from any of its threads; each message is posted to the
// main-thread dispatcher and, in the order sent, handed to every component of
// the first active object of that name that receives Java messages. A
// message whose object or method is missing is logged and dropped, as the
// platform does.
#pragma once

#include <string>
#include <string_view>

namespace engine::java {

// Implemented by components that Java messages may reach.
class JavaMessageTarget {
 public:
  virtual ~JavaMessageTarget() = default;
  // True when this component has `method` (it has then run it).
  virtual bool ReceiveJavaMessage(std::string_view method, const std::string& message) = 0;
};

class JavaMessages {
 public:
  static void Send(std::string object, std::string method, std::string message);
};

}  // namespace engine::java
