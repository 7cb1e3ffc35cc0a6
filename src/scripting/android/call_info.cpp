/*
 * Prepares and runs one Java static call described by a class name, a method name and a JNI-style
 * signature. The constructor finds the class and method, then CheckSignature parses the parameter
 * types, matches them to the arguments and converts those in place. The outcome is left in Valid
 * and errorCode, and Valid must be checked before Execute, which passes on the converted arguments
 * and the parsed return type. Problems during preparation do not escape the constructor as
 * standard exceptions.
 */
#include "scripting/android/call_info.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "platform/console/console.h"
#include "platform/java/java_registry.h"

namespace {

using engine::java::JavaType;
using engine::java::JavaValue;
using ValueType = AndroidUtil::CallInfo::ValueType;

// The one object type a signature may name; another class, or a missing semicolon, makes the
// signature invalid.
constexpr std::string_view kStringType = "Ljava/lang/String;";

// The cases are positions in the JavaValue variant, so reordering its alternatives would make the
// messages name the wrong kind.
const char* KindOf(const JavaValue& v) {
  switch (v.index()) {
    case 0: return "nil";
    case 1: return "boolean";
    case 4: case 5: return "float";
    case 2: case 3: return "integer";
    case 6: return "string";
    default: return "object";
  }
}

// The position is reported counting from 1. The CallInfo constructor catches this and leaves the
// call invalid.
[[noreturn]] void WrongKind(size_t index, const JavaValue& v, const char* want) {
  throw std::invalid_argument("argument " + std::to_string(index + 1) + " is " + KindOf(v) + ", not " + want);
}

// In place, to the parameter's type; a value of another kind raises.
void Convert(JavaValue& v, ValueType type, size_t index) {
  switch (type) {
    case ValueType::TypeInt:
      if (!std::holds_alternative<int64_t>(v)) WrongKind(index, v, "an integer");
      // Keeps the low 32 bits, so a value out of range wraps instead of failing: 4294967295
      // becomes -1 and 2147483648 becomes -2147483648.
      v = static_cast<int32_t>(static_cast<uint32_t>(std::get<int64_t>(v)));
      return;
    case ValueType::TypeLong:
      if (!std::holds_alternative<int64_t>(v)) WrongKind(index, v, "an integer");
      return;
    case ValueType::TypeFloat:
      if (!std::holds_alternative<double>(v)) WrongKind(index, v, "a float");
      v = static_cast<float>(std::get<double>(v));
      return;
    case ValueType::TypeBoolean:
      if (!std::holds_alternative<bool>(v)) WrongKind(index, v, "a boolean");
      return;
    case ValueType::TypeString:
      // Nil is accepted as well, since a Java String parameter may be null; the other parameter
      // types refuse it.
      if (!std::holds_alternative<std::string>(v) && !std::holds_alternative<std::monostate>(v))
        WrongKind(index, v, "a string");
      return;
    case ValueType::TypeVoid:
    case ValueType::TypeInvalid:
      return;
  }
}

// TypeInvalid would also map to Void here, but Execute returns before reaching this with it.
JavaType JavaTypeOf(ValueType type) {
  switch (type) {
    case ValueType::TypeInt: return JavaType::Int;
    case ValueType::TypeLong: return JavaType::Long;
    case ValueType::TypeFloat: return JavaType::Float;
    case ValueType::TypeBoolean: return JavaType::Boolean;
    case ValueType::TypeString: return JavaType::String;
    default: return JavaType::Void;
  }
}

}  // namespace

const char* AndroidUtil::CallInfo::NameOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::ErrorOK: return "ErrorOK";
    case ErrorCode::ErrorException: return "ErrorException";
    case ErrorCode::ErrorTypeNotSupport: return "ErrorTypeNotSupport";
    case ErrorCode::ErrorInvalidSignature: return "ErrorInvalidSignature";
    case ErrorCode::ErrorClassNotFound: return "ErrorClassNotFound";
    case ErrorCode::ErrorMethodNotFound: return "ErrorMethodNotFound";
  }
  // Reached only by a value outside the enumerators.
  return "ErrorException";
}

AndroidUtil::CallInfo::CallInfo(std::string cn, std::string mn, std::string ms, std::vector<JavaValue> arguments)
    : className(std::move(cn)), methodName(std::move(mn)), methodSignature(std::move(ms)), args(std::move(arguments)) {
  try {
    javaClass = engine::java::JavaRegistry::FindClass(className);
    if (javaClass->HasStaticMethod(methodName, methodSignature) || javaClass->HasMethod(methodName, methodSignature)) {
      Valid = CheckSignature();
    } else {
      Valid = false;
      errorCode = ErrorCode::ErrorMethodNotFound;
    }
  } catch (const std::exception& e) {
    Valid = false;
    errorCode = ErrorCode::ErrorClassNotFound;
    engine::Console::Warning(std::string("[AndroidUtil] CallInfo ex:") + e.what());
  }
}

AndroidUtil::CallInfo::ValueType AndroidUtil::CallInfo::ReadType(size_t& p) {
  const std::string& ms = methodSignature;
  if (p >= ms.size()) {
    errorCode = ErrorCode::ErrorInvalidSignature;
    return ValueType::TypeInvalid;
  }
  switch (ms[p]) {
    case 'F': return ValueType::TypeFloat;
    case 'I': return ValueType::TypeInt;
    case 'J': return ValueType::TypeLong;
    case 'V': return ValueType::TypeVoid;
    case 'Z': return ValueType::TypeBoolean;
    case 'L': {
      const size_t end = ms.find(';', p);
      if (end == std::string::npos || std::string_view(ms).substr(p, end - p + 1) != kStringType) {
        errorCode = ErrorCode::ErrorInvalidSignature;
        return ValueType::TypeInvalid;
      }
      p = end;
      return ValueType::TypeString;
    }
    default:
      errorCode = ErrorCode::ErrorTypeNotSupport;
      return ValueType::TypeInvalid;
  }
}

bool AndroidUtil::CallInfo::CheckSignature() {
  const std::string& ms = methodSignature;
  // The shortest form that can pass is ()V, three characters.
  if (ms.size() < 3 || ms[0] != '(') {
    errorCode = ErrorCode::ErrorInvalidSignature;
    return false;
  }
  std::vector<ValueType> params;
  size_t p = 1;
  while (true) {
    if (p >= ms.size()) {
      errorCode = ErrorCode::ErrorInvalidSignature;
      return false;
    }
    if (ms[p] == ')') break;
    const ValueType t = ReadType(p);
    if (t == ValueType::TypeInvalid) return false;
    if (t != ValueType::TypeVoid) params.push_back(t);
    ++p;
  }
  ++p;
  // Must come before the conversion, which indexes both lists with the same `i`.
  if (params.size() != args.size()) {
    engine::Console::Warning("args num error: sig cnt:" + std::to_string(params.size()) +
                             " arg cnt:" + std::to_string(args.size()));
    errorCode = ErrorCode::ErrorInvalidSignature;
    return false;
  }
  // Changes the stored arguments themselves, so Execute can hand them over as they are. The first
  // mismatch throws and ends the check.
  for (size_t i = 0; i < args.size(); ++i) Convert(args[i], params[i], i);
  returnType = ReadType(p);
  if (returnType == ValueType::TypeInvalid) {
    // Replaces the code ReadType set: ()D ends as ErrorInvalidSignature, while a D among the
    // parameters stays ErrorTypeNotSupport.
    errorCode = ErrorCode::ErrorInvalidSignature;
    return false;
  }
  return true;
}

// Nullopt means the Java call raised; a value, even a null one, means it did not. CallStaticMethod
// relies on this to tell a failed call from a void one.
std::optional<JavaValue> AndroidUtil::CallInfo::Execute() {
  if (returnType == ValueType::TypeInvalid || !javaClass) return JavaValue{};
  try {
    return javaClass->CallStatic(methodName, JavaTypeOf(returnType), args);
  } catch (const std::exception& e) {
    engine::Console::Warning("AndroidUtil exec");
    engine::Console::Exception(e.what());
    return std::nullopt;
  }
}
