/*
 * Fills a Java class with static methods that note their name and arguments in the caller's log
 * and then return a fixed value. The exceptions are the methods that throw and the single instance
 * method, which leave no entry.
 */
#include "android_fake_java.h"

namespace android_test {

using engine::java::JavaException;
using engine::java::JavaObject;
using engine::java::JavaValue;

std::shared_ptr<engine::java::JavaClass> RegisterBridge(std::vector<Received>& log) {
  auto cls = engine::java::JavaRegistry::Register(kClass);
  // Makes one recording body per method. It holds log by reference, so the vector has to outlive
  // every call made through the class.
  auto record = [&log](std::string name, JavaValue result) {
    return [&log, name = std::move(name), result = std::move(result)](std::span<const JavaValue> args) {
      // The span only views the caller's arguments, so they are copied into the log entry.
      log.push_back({name, {args.begin(), args.end()}});
      return result;
    };
  };
  const char* plain[] = {"()V", "(D)V", "(Ljava/util/List;)V", "(I)V", "(VI)V", "(IZ)V", "(F)V",
                         "(Ljava/lang/String;)V", "(Ljava/lang/StringX;)V", "()D"};
  // Descriptors the bridge refuses, such as (D)V, are registered as well; otherwise the lookup
  // would fail first and hide the descriptor check.
  for (const char* d : plain) cls->AddStatic("m", d, record("m", JavaValue{}));
  cls->AddStatic("m", "(ILjava/lang/String;)Z", record("m", true))
      .AddStatic("m", "(J)J", record("m", int64_t{7} << 33))
      .AddStatic("m", "(F)F", record("m", 2.5f))
      .AddStatic("m", "(Z)Z", record("m", false))
      .AddStatic("m", "()I", record("m", int32_t{-3}))
      .AddStatic("m", "(Ljava/lang/String;)Ljava/lang/String;", record("m", std::string("echo")))
      .AddStatic("request", "(Ljava/lang/String;)V", record("request", JavaValue{}))
      .AddStatic("text", "(Ljava/lang/String;)Ljava/lang/String;",
                 [&log](std::span<const JavaValue> args) {
                   log.push_back({"text", {args.begin(), args.end()}});
                   return JavaValue{"re:" + std::get<std::string>(args[0])};
                 })
      .AddStatic("fails", "()V", [](auto) -> JavaValue { throw JavaException("java.lang.RuntimeException: down"); })
      .AddStatic("fails", "(Ljava/lang/String;)V",
                 [](auto) -> JavaValue { throw JavaException("java.lang.RuntimeException: down"); })
      .AddMethod("onlyInstance", "()V", [](JavaObject&, auto) { return JavaValue{}; });
  return cls;
}

}  // namespace android_test
