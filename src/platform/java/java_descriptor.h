// JNI method descriptors split into parameter and return tokens, for the
// stand-in bridge's own method tables ("(ILjava/lang/String;)Z" gives
// {"I", "Ljava/lang/String;"} and "Z").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

struct JavaDescriptor {
  std::vector<std::string> params;
  std::string result;
};

// JNI grammar (primitives, classes, arrays); nullopt when malformed. A V among
// the parameters stands for nothing, as the bridge's callers read descriptors.
std::optional<JavaDescriptor> ParseJavaDescriptor(std::string_view descriptor);

}  // namespace engine::java
