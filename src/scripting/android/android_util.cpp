/*
 * Carries calls from the game to Java static methods and routes messages from Java back.
 * Synchronous calls go through CallInfo, which checks and converts before anything is run.
 * Asynchronous calls file a handler in `wait` under the request text; the reply repeats that text,
 * and JavaCallNative uses it to find the handler. Messages enter through ReceiveJavaMessage, which
 * picks the static method by name.
 */
#include "scripting/android/android_util.h"

#include <exception>

#include "platform/app/app_platform.h"
#include "platform/console/console.h"
#include "platform/java/java_registry.h"
#include "platform/object/component_registry.h"
#include "scripting/android/call_info.h"
#include "scripting/android/java_reply.h"
#include "update/module/resource_update_manager.h"

void AndroidUtil::RegisterType() {
  NOX_COMPONENT(AndroidUtil, "AndroidUtil", engine::Behaviour);
}

// Answers false for a name it does not handle, and ignores the message text for the back key.
bool AndroidUtil::ReceiveJavaMessage(std::string_view method, const std::string& message) {
  if (method == "JavaCallNative") {
    JavaCallNative(message);
    return true;
  }
  if (method == "ReceiveStreamingCopyCallback") {
    ReceiveStreamingCopyCallback(message);
    return true;
  }
  if (method == "ReceiveKeyBack") {
    ReceiveKeyBack();
    return true;
  }
  return false;
}

bool AndroidUtil::CallStaticMethod(const std::string& cn, const std::string& mn, const std::string& ms,
                                   engine::java::JavaValue& retVal, std::vector<engine::java::JavaValue> args) {
  retVal = {};
  // The editor reports success with a null result and makes no Java call.
  if (engine::AppPlatform::isEditor()) return true;
  try {
    CallInfo info(cn, mn, ms, std::move(args));
    if (info.Valid) {
      // A call that raised answers false: the caller must not read a missing
      // result as the method's answer.
      auto result = info.Execute();
      if (!result) return false;
      retVal = std::move(*result);
      return true;
    }
    engine::Console::Warning("CallStaticMethod error:" + cn + " " + mn + " " + ms +
                             " errorcode:" + CallInfo::NameOf(info.errorCode));
    return false;
  } catch (const std::exception& e) {
    retVal = {};
    engine::Console::Exception(e.what());
    return false;
  }
}

bool AndroidUtil::CallStaticMethodAsync(const std::string& className, const std::string& methodName,
                                        const std::string& reqMsg, JavaReplyHandler callback) {
  // In the editor the callback is not kept.
  if (engine::AppPlatform::isEditor()) return true;
  // Handlers of closed environments can never be called again; dropping them
  // here keeps the table from growing across restarts.
  std::erase_if(wait, [](const auto& entry) { return entry.second.IsDead(); });
  // Stored before the call so that a reply arriving during it finds its handler. A second request
  // with the same text replaces the first one's handler.
  wait.insert_or_assign(reqMsg, std::move(callback));
  try {
    const engine::java::JavaValue arg[] = {reqMsg};
    engine::java::JavaRegistry::FindClass(className)->CallStatic(methodName, engine::java::JavaType::Void, arg);
    return true;
  } catch (const std::exception& e) {
    engine::Console::Warning("CallStaticMethodAsync(reqMsg:" + reqMsg + " has exception!!!)");
    engine::Console::Exception(e.what());
    return false;
  }
}

void AndroidUtil::JavaCallNative(const std::string& param) {
  auto reply = SplitJavaReply(param, MD5_KEY);
  if (!reply) {
    engine::Console::Warning("JavaCallNative:param is incorrect!!!");
    return;
  }
  auto it = wait.find(reply->first);
  if (it == wait.end()) {
    engine::Console::Warning("Key does not exist!!!");
    return;
  }
  // Only a dead handler is erased here; a live one stays filed and can answer further replies to
  // the same request.
  if (it->second.IsDead()) {
    engine::Console::Warning("JavaCallNative: reply to '" + reply->first +
                             "' dropped: the Lua environment that asked has closed");
    wait.erase(it);
    return;
  }
  // A copy: the handler may replace its own entry while it runs.
  const JavaReplyHandler handler = it->second;
  // A request made without a callback is still a known key, so its reply ends here without a
  // warning.
  if (!handler.IsNull()) handler(reply->second);
}

void AndroidUtil::ReceiveStreamingCopyCallback(const std::string& args) {
  ResourceUpdateManager::Instance()->CopyStreamingFilesCallBack(args);
}

void AndroidUtil::SetBackAction(std::function<void()> back) { touchBack = std::move(back); }

void AndroidUtil::ReceiveKeyBack() {
  if (touchBack) {
    // Run from a copy, because the action may call SetBackAction and destroy the function object
    // while it is executing.
    const auto back = touchBack;
    back();
  }
}
