// One prepared synchronous call into Java: the class and method are looked up,
// the descriptor is checked against the arguments and the arguments are
// converted in place to the parameter types (the scripts' numbers arrive as
// 64-bit integers or 64-bit floats).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/java_class.h"
#include "scripting/android/android_util.h"

class AndroidUtil::CallInfo {
 public:
  enum class ValueType : int32_t {
    TypeInvalid = -1,
    TypeVoid = 0,
    TypeInt = 1,
    TypeLong = 2,
    TypeFloat = 3,
    TypeBoolean = 4,
    TypeString = 5,
  };

  enum class ErrorCode : int32_t {
    ErrorOK = 0,
    ErrorException = -1,
    ErrorTypeNotSupport = -2,
    ErrorInvalidSignature = -3,
    ErrorClassNotFound = -4,
    ErrorMethodNotFound = -5,
  };

  CallInfo(std::string cn, std::string mn, std::string ms, std::vector<engine::java::JavaValue> args);

  // The static call by `returnType`: its result, null for void or an invalid
  // type; none (logged) when the call raised.
  std::optional<engine::java::JavaValue> Execute();

  std::string className;
  std::string methodName;
  std::shared_ptr<engine::java::JavaClass> javaClass;
  std::string methodSignature;
  std::vector<engine::java::JavaValue> args;
  bool Valid = false;
  ValueType returnType = ValueType::TypeVoid;
  ErrorCode errorCode = ErrorCode::ErrorOK;

  static const char* NameOf(ErrorCode code);

 private:
  bool CheckSignature();
  ValueType ReadType(size_t& p);
};
