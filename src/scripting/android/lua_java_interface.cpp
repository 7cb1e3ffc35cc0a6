/*
 * Sends one text to a static Java method and, for asynchronous calls, brings the later reply back
 * to the handler that asked. The request text itself is the key: CallStaticAsync stores the
 * handler in the shared map `wait`, and JavaCallNative splits the reply, finds the handler by its
 * first half and passes it the second. CallStaticVoid and CallStatic never touch the map.
 */
#include "scripting/android/lua_java_interface.h"

#include "platform/console/console.h"
#include "platform/java/java_registry.h"
#include "platform/object/component_registry.h"
#include "scripting/android/java_reply.h"

using engine::java::JavaRegistry;
using engine::java::JavaType;
using engine::java::JavaValue;

void LuaJavaInterface::RegisterType() {
  NOX_COMPONENT(LuaJavaInterface, "LuaJavaInterface", engine::Behaviour);
}

bool LuaJavaInterface::ReceiveJavaMessage(std::string_view method, const std::string& message) {
  if (method != "JavaCallNative") return false;
  JavaCallNative(message);
  return true;
}

void LuaJavaInterface::CallStaticAsync(const std::string& className, const std::string& methodName,
                                       const std::string& reqMsg, JavaReplyHandler callback) {
  // A request of a closed environment can never be answered to anyone, so it
  // does not block the same text being sent again.
  std::erase_if(wait, [](const auto& entry) { return entry.second.IsDead(); });
  if (wait.contains(reqMsg)) {
    engine::Console::Warning("CallStaticMethod(  reqMsg:" + reqMsg + " is not deleted)");
    return;
  }
  // Stored before the Java call, so a reply that comes while the method is still running already
  // finds its handler.
  wait.emplace(reqMsg, std::move(callback));
  const JavaValue arg[] = {reqMsg};
  JavaRegistry::FindClass(className)->CallStatic(methodName, JavaType::Void, arg);
}

void LuaJavaInterface::CallStaticVoid(const std::string& className, const std::string& methodName,
                                      const std::string& reqMsg) {
  const JavaValue arg[] = {reqMsg};
  JavaRegistry::FindClass(className)->CallStatic(methodName, JavaType::Void, arg);
}

std::optional<std::string> LuaJavaInterface::CallStatic(const std::string& className, const std::string& methodName,
                                         const std::string& reqMsg) {
  const JavaValue arg[] = {reqMsg};
  JavaValue result = JavaRegistry::FindClass(className)->CallStatic(methodName, JavaType::String, arg);
  auto* text = std::get_if<std::string>(&result);
  // A result of any type other than text gives none as well.
  if (!text) return std::nullopt;
  return std::move(*text);
}

void LuaJavaInterface::JavaCallNative(const std::string& param) {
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
  // Moved out and erased before it is called, so the handler can send the same request text again
  // at once.
  JavaReplyHandler handler = std::move(it->second);
  wait.erase(it);
  if (handler.IsDead()) {
    engine::Console::Warning("JavaCallNative: reply to '" + reply->first +
                             "' dropped: the Lua environment that asked has closed");
    return;
  }
  // A null handler still reserves its request text in `wait`; the reply then only frees that text.
  if (!handler.IsNull()) handler(reply->second);
}
