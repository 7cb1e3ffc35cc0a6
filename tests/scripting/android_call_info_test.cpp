/*
 * Builds CallInfo objects against the fake Java class and checks what the constructor settles
 * before Java code runs: validity, error code, return type and converted arguments. The table test
 * registers the class once and gives each row its own console capture, so warnings are judged row
 * by row. The second test also takes one prepared call on to Execute, because a descriptor can
 * pass preparation and still fail when called. The last test pins the names and numbers of the
 * enumerators.
 */
#include <gtest/gtest.h>

#include <climits>

#include "android_fake_java.h"
#include "scripting/android/call_info.h"
#include "support/console_capture.h"

namespace {

using engine::java::JavaValue;
using CallInfo = AndroidUtil::CallInfo;
using Code = CallInfo::ErrorCode;
using Type = CallInfo::ValueType;

// Forces the 64-bit alternative of JavaValue, the type the integer arguments have before
// conversion; the expected values spell out int32_t where narrowing must have happened.
JavaValue I64(int64_t v) { return JavaValue{v}; }

struct Case {
  const char* ms;
  std::vector<JavaValue> args;
  bool valid;
  Code code;
  // Compared only when valid is true, so on a failing row this value has no effect on the outcome.
  Type result;
  std::vector<JavaValue> converted;  // checked when valid
  const char* logged;                // a warning the preparation writes, or null
};

TEST(CallInfo, DescriptorCheckAndArgumentConversion) {
  std::vector<android_test::Received> log;
  android_test::RegisterBridge(log);
  const std::string s = "text";
  const Case cases[] = {
      {"(ILjava/lang/String;)Z", {I64(5), s}, true, Code::ErrorOK, Type::TypeBoolean, {int32_t{5}, s}, nullptr},
      {"()V", {}, true, Code::ErrorOK, Type::TypeVoid, {}, nullptr},
      {"(VI)V", {I64(1)}, true, Code::ErrorOK, Type::TypeVoid, {int32_t{1}}, nullptr},
      {"(I)V", {I64((int64_t{1} << 32) + 1)}, true, Code::ErrorOK, Type::TypeVoid, {int32_t{1}}, nullptr},
      {"(I)V", {I64(int64_t{1} << 31)}, true, Code::ErrorOK, Type::TypeVoid, {int32_t{INT_MIN}}, nullptr},
      {"(I)V", {I64(-1)}, true, Code::ErrorOK, Type::TypeVoid, {int32_t{-1}}, nullptr},
      {"(J)J", {I64(int64_t{1} << 40)}, true, Code::ErrorOK, Type::TypeLong, {int64_t{1} << 40}, nullptr},
      {"(F)F", {0.1}, true, Code::ErrorOK, Type::TypeFloat, {0.1f}, nullptr},
      {"(Z)Z", {true}, true, Code::ErrorOK, Type::TypeBoolean, {true}, nullptr},
      {"(Ljava/lang/String;)Ljava/lang/String;", {JavaValue{}}, true, Code::ErrorOK, Type::TypeString,
       {JavaValue{}}, nullptr},
      {"(D)V", {1.0}, false, Code::ErrorTypeNotSupport, Type::TypeVoid, {}, nullptr},
      {"(Ljava/util/List;)V", {JavaValue{}}, false, Code::ErrorInvalidSignature, Type::TypeVoid, {}, nullptr},
      {"(Ljava/lang/StringX;)V", {s}, false, Code::ErrorInvalidSignature, Type::TypeVoid, {}, nullptr},
      {"(I)V", {}, false, Code::ErrorInvalidSignature, Type::TypeVoid, {}, "args num error: sig cnt:1 arg cnt:0"},
      {"(IZ)V", {I64(1)}, false, Code::ErrorInvalidSignature, Type::TypeVoid, {}, "args num error: sig cnt:2 arg cnt:1"},
      {"()D", {}, false, Code::ErrorInvalidSignature, Type::TypeInvalid, {}, nullptr},
      // An argument of the wrong kind raises, which reads as a missing class.
      {"(I)V", {1.5}, false, Code::ErrorClassNotFound, Type::TypeVoid, {}, "[AndroidUtil] CallInfo ex:"},
      {"(F)V", {I64(1)}, false, Code::ErrorClassNotFound, Type::TypeVoid, {}, "[AndroidUtil] CallInfo ex:"},
      {"(Ljava/lang/String;)V", {true}, false, Code::ErrorClassNotFound, Type::TypeVoid, {},
       "[AndroidUtil] CallInfo ex:"},
      // The method is looked up by the exact descriptor before it is checked.
      {"(I", {I64(1)}, false, Code::ErrorMethodNotFound, Type::TypeVoid, {}, nullptr},
      {"(JJ)V", {I64(1), I64(2)}, false, Code::ErrorMethodNotFound, Type::TypeVoid, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ms) + " with " + std::to_string(c.args.size()) + " args");
    // Created before info, because the warnings come from the constructor; a new capture per row
    // starts the count at zero.
    testing_support::ConsoleCapture capture;
    CallInfo info(android_test::kClass, "m", c.ms, c.args);
    EXPECT_EQ(info.Valid, c.valid);
    EXPECT_EQ(info.errorCode, c.code);
    if (c.valid) {
      EXPECT_EQ(info.returnType, c.result);
      EXPECT_EQ(info.args, c.converted);
    }
    if (c.logged) {
      EXPECT_EQ(capture.Count(engine::LogType::Warning, c.logged), 1);
    } else {
      // Some invalid rows are silent too, such as (D)V: CallInfo logs nothing there, and the
      // warning that carries the error code is written by AndroidUtil::CallStaticMethod.
      EXPECT_TRUE(capture.Entries().empty());
    }
  }
}

TEST(CallInfo, MissingClassAndInstanceOnlyMethod) {
  std::vector<android_test::Received> log;
  android_test::RegisterBridge(log);
  testing_support::ConsoleCapture capture;
  CallInfo missing("com.nox.test.Nowhere", "m", "()V", {});
  EXPECT_FALSE(missing.Valid);
  EXPECT_EQ(missing.errorCode, Code::ErrorClassNotFound);
  EXPECT_TRUE(capture.Contains("[AndroidUtil] CallInfo ex:java.lang.ClassNotFoundException: com.nox.test.Nowhere"));

  // Found as a non-static method: prepared, then the static call fails.
  CallInfo instance(android_test::kClass, "onlyInstance", "()V", {});
  EXPECT_TRUE(instance.Valid);
  EXPECT_FALSE(instance.Execute().has_value());
  // The failed static call leaves two entries, a warning from the bridge and the Java error
  // itself; Execute reports it to the caller as an empty optional.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "AndroidUtil exec"), 1);
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "NoSuchMethodError"), 1);
}

// These names end up in the text of warnings, as in errorcode:ErrorMethodNotFound.
TEST(CallInfo, NamesOfErrorCodes) {
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorOK), "ErrorOK");
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorException), "ErrorException");
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorTypeNotSupport), "ErrorTypeNotSupport");
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorInvalidSignature), "ErrorInvalidSignature");
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorClassNotFound), "ErrorClassNotFound");
  EXPECT_STREQ(CallInfo::NameOf(Code::ErrorMethodNotFound), "ErrorMethodNotFound");
  EXPECT_EQ(static_cast<int32_t>(Type::TypeInvalid), -1);
  EXPECT_EQ(static_cast<int32_t>(Type::TypeString), 5);
  EXPECT_EQ(static_cast<int32_t>(Code::ErrorMethodNotFound), -5);
}

}  // namespace
