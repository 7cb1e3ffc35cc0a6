// Values that cross the stand-in Java bridge, and the error a "Java" call raises.
//
// There is no JVM here: the Java side is an in-process registry whose classes
// are registered by whoever needs them (the tests, the app's own stand-ins).
// Values keep Java's primitive widths so that callers see the same narrowing a
// real bridge would do (an int is 32 bits, a float is single precision).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine::java {

class JavaObject;

// null, boolean, int, long, float, double, java.lang.String, any other object.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::shared_ptr<JavaObject>>;

// The kind of result a call asks for, as the bridge's typed call forms do.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object };

// A Java exception surfaced on the native side (missing class, missing method,
// or an exception thrown by the called method).
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The descriptor token of a value ("I", "Ljava/lang/String;", "Lcom/x/Y;"), or
// "" for null, which fits any reference type.
std::string DescriptorTokenOf(const JavaValue& value);

// The descriptor token of a result kind; "L" alone for Object (any reference).
std::string_view DescriptorTokenOf(JavaType type);

}  // namespace engine::java
