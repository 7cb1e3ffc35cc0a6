// The scripts' door to the Java side of the app: typed synchronous static
// calls whose descriptor is checked and whose arguments are converted first,
// asynchronous calls answered by a reply message, and the back key. The state
// is process-wide; the component (added by the application hub to the object
// "Application") receives the Java side's messages.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "nox/build_settings.h"
#include "platform/java/java_messages.h"
#include "platform/java/java_value.h"
#include "platform/object/behaviour.h"
#include "scripting/android/java_reply_handler.h"

class AndroidUtil : public engine::Behaviour, public engine::java::JavaMessageTarget {
 public:
  static void RegisterType();
  class CallInfo;

  // Between request text and result in a reply; the Java side uses the same text.
  static constexpr std::string_view MD5_KEY = nox::settings::kJavaReplySeparator;

  // True with the call's result in `retVal` (null for void); false (logged)
  // when the call could not be prepared or the Java method raised.
  static bool CallStaticMethod(const std::string& cn, const std::string& mn, const std::string& ms,
                               engine::java::JavaValue& retVal, std::vector<engine::java::JavaValue> args);
  // Calls `methodName(reqMsg)` and keeps `callback` for every reply to `reqMsg`.
  static bool CallStaticMethodAsync(const std::string& className, const std::string& methodName,
                                    const std::string& reqMsg, JavaReplyHandler callback);
  static void JavaCallNative(const std::string& param);

  // One file of the platform's copy from the shipped copy has landed.
  static void ReceiveStreamingCopyCallback(const std::string& args);

  static void SetBackAction(std::function<void()> back);
  static void ReceiveKeyBack();

  // "JavaCallNative", "ReceiveStreamingCopyCallback" and "ReceiveKeyBack" from the Java side.
  bool ReceiveJavaMessage(std::string_view method, const std::string& message) override;

 private:
  static inline std::map<std::string, JavaReplyHandler, std::less<>> wait;
  static inline std::function<void()> touchBack;
};
