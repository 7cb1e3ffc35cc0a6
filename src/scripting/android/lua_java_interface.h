// The scripts' lighter door to the Java side: asynchronous calls with one
// request in flight per request text, and untyped calls with one text. The
// scripts add the component to the object their Java code replies to.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "nox/build_settings.h"
#include "platform/java/java_messages.h"
#include "platform/object/behaviour.h"
#include "scripting/android/java_reply_handler.h"

class LuaJavaInterface : public engine::Behaviour, public engine::java::JavaMessageTarget {
 public:
  static void RegisterType();
  static constexpr std::string_view MD5_KEY = nox::settings::kJavaReplySeparator;

  // Calls `methodName(reqMsg)` unless a reply to `reqMsg` is still awaited.
  // Throws engine::java::JavaException when the Java side fails (the scripts
  // see it as a Lua error); the handler then stays waiting.
  static void CallStaticAsync(const std::string& className, const std::string& methodName,
                              const std::string& reqMsg, JavaReplyHandler callback);
  // Throw as CallStaticAsync does.
  static void CallStaticVoid(const std::string& className, const std::string& methodName, const std::string& reqMsg);
  // The method's text result; none for a Java null.
  static std::optional<std::string> CallStatic(const std::string& className, const std::string& methodName,
                                               const std::string& reqMsg);
  static void JavaCallNative(const std::string& param);

  // "JavaCallNative" from the Java side.
  bool ReceiveJavaMessage(std::string_view method, const std::string& message) override;

 private:
  static inline std::map<std::string, JavaReplyHandler, std::less<>> wait;
};
