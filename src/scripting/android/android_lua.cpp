/*
 * Exposes the Java bridge to Lua by registering two classes with the binding layer. A synchronous
 * call turns each script argument into a JavaValue, runs AndroidUtil::CallStaticMethod and turns
 * the result back into a script value. An asynchronous call wraps its Lua callback in a
 * JavaReplyHandler, which the bridge keeps until a reply message arrives. Registration is the
 * single entry point that sets all of this up, and it takes effect once per process.
 */
#include "scripting/android/android_lua.h"

#include <utility>

#include "platform/console/console.h"
#include "platform/lua/lua_bind.h"
#include "scripting/android/android_util.h"
#include "scripting/android/lua_java_interface.h"

using engine::java::JavaValue;
using engine::lua::LuaFunction;
using engine::lua::LuaValue;

namespace {

// The binder has no variadic form: one overload per argument count, the most
// arguments first so that a call never reads an argument as the out value.
constexpr std::size_t kMaxJavaArgs = 10;

// Ignores its index and names the same type, so expanding a pack of N indices yields N LuaValue
// parameters.
template <std::size_t>
using AnyArg = LuaValue;

// Integers and other numbers are carried apart, because the later conversion refuses a float where
// the signature wants an integer. A table or function, for example, is logged with its position
// counted from 1 and stops the call.
bool ToJava(const LuaValue& v, std::size_t index, JavaValue& out) {
  switch (v.type()) {
    case LuaValue::Type::Nil: out = JavaValue{}; return true;
    case LuaValue::Type::Boolean: out = v.AsBool(); return true;
    case LuaValue::Type::Integer: out = v.AsInteger(); return true;
    case LuaValue::Type::Number: out = v.AsNumber(); return true;
    case LuaValue::Type::String: out = v.AsString(); return true;
    default:
      engine::Console::Exception("CallStaticMethod: argument " + std::to_string(index + 1) +
                                 " cannot cross to Java (only nil, booleans, numbers and strings do)");
      return false;
  }
}

// Tries the alternatives in turn; a float widens to double, and a void or null result matches none
// and becomes an empty script value.
LuaValue ToScript(const JavaValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  if (const auto* l = std::get_if<int64_t>(&v)) return *l;
  if (const auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

template <class Seq>
struct SyncCall;

template <std::size_t... I>
struct SyncCall<std::index_sequence<I...>> {
  bool operator()(const std::string& cn, const std::string& mn, const std::string& ms, AnyArg<I>... lua_args,
                  LuaValue& retVal) const {
    // Cleared first, so a refused argument cannot leave an earlier result in the out value.
    retVal = {};
    // The trailing nullptr keeps the array from having zero length when there are no arguments;
    // the loop stops before it.
    const LuaValue* given[] = {&lua_args..., nullptr};
    std::vector<JavaValue> args(sizeof...(I));
    for (std::size_t i = 0; i < sizeof...(I); ++i)
      if (!ToJava(*given[i], i, args[i])) return false;
    JavaValue result;
    const bool ok = AndroidUtil::CallStaticMethod(cn, mn, ms, result, std::move(args));
    retVal = ToScript(result);
    return ok;
  }
};

template <class Binder, std::size_t N>
void BindSyncCalls(Binder& binder) {
  // Registering before recursing gives the required order: N = 10 binds 10 arguments first, then
  // 9, down to 0, eleven overloads in all.
  binder.Static("CallStaticMethod", SyncCall<std::make_index_sequence<N>>{});
  if constexpr (N > 0) BindSyncCalls<Binder, N - 1>(binder);
}

}  // namespace

// The handler holds its own copy of the function, plus a liveness test that lets the bridge drop
// it once the Lua environment is gone. A null function gives an empty handler, not one that would
// call null.
JavaReplyHandler ScriptReplyHandler(const LuaFunction& fn) {
  if (fn.IsNull()) return {};
  return JavaReplyHandler([fn](const std::string& result) { fn.Call(result); }, [fn] { return fn.IsAlive(); });
}

void RegisterAndroidBridgeLua() {
  // The initializer of a local static runs once, even if several threads arrive together, so
  // overloads are not bound twice.
  static const bool registered = [] {
    auto util = engine::lua::Bind<AndroidUtil>("AndroidUtil");
    BindSyncCalls<decltype(util), kMaxJavaArgs>(util);
    util.Static("CallStaticMethodAsync",
                [](const std::string& className, const std::string& methodName, const std::string& reqMsg,
                   LuaFunction callback) {
                  return AndroidUtil::CallStaticMethodAsync(className, methodName, reqMsg,
                                                            ScriptReplyHandler(callback));
                })
        .Static("SetBackAction",
                [](LuaFunction back) {
                  // Null has to be passed on as an empty action: wrapped in the lambda it would
                  // look set, and ReceiveKeyBack would call a null function.
                  if (back.IsNull()) return AndroidUtil::SetBackAction(nullptr);
                  AndroidUtil::SetBackAction([back] { back.Call(); });
                })
        // The message targets answer both as statics and on the component.
        .Static("JavaCallNative", &AndroidUtil::JavaCallNative)
        .Static("JavaCallNative", [](AndroidUtil*, const std::string& param) { AndroidUtil::JavaCallNative(param); })
        .Static("ReceiveKeyBack", &AndroidUtil::ReceiveKeyBack)
        .Static("ReceiveKeyBack", [](AndroidUtil*) { AndroidUtil::ReceiveKeyBack(); })
        .Static("ReceiveStreamingCopyCallback", &AndroidUtil::ReceiveStreamingCopyCallback)
        .Static("ReceiveStreamingCopyCallback",
                [](AndroidUtil*, const std::string& args) { AndroidUtil::ReceiveStreamingCopyCallback(args); })
        .StaticProperty("MD5_KEY", [] { return std::string(AndroidUtil::MD5_KEY); });

    engine::lua::Bind<LuaJavaInterface>("LuaJavaInterface")
        .Static("CallStaticAsync",
                [](const std::string& className, const std::string& methodName, const std::string& reqMsg,
                   LuaFunction callback) {
                  LuaJavaInterface::CallStaticAsync(className, methodName, reqMsg, ScriptReplyHandler(callback));
                })
        .Static("CallStaticVoid", &LuaJavaInterface::CallStaticVoid)
        .Static("CallStatic", &LuaJavaInterface::CallStatic)
        .Static("JavaCallNative", &LuaJavaInterface::JavaCallNative)
        .Static("JavaCallNative",
                [](LuaJavaInterface*, const std::string& param) { LuaJavaInterface::JavaCallNative(param); })
        .StaticProperty("MD5_KEY", [] { return std::string(LuaJavaInterface::MD5_KEY); });
    return true;
  }();
  (void)registered;
}
