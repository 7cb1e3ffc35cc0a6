// A "Java" class for the bridge tests: static methods of the descriptors the
// tests use, recording what arrived.
#pragma once

#include <string>
#include <vector>

#include "platform/java/java_registry.h"

namespace android_test {

inline constexpr const char* kClass = "com.nox.test.Bridge";

struct Received {
  std::string method;
  std::vector<engine::java::JavaValue> args;
};

// Registers kClass afresh; every call is appended to `log`.
std::shared_ptr<engine::java::JavaClass> RegisterBridge(std::vector<Received>& log);

}  // namespace android_test
