#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/java_descriptor.h"
#include "platform/java/java_registry.h"

namespace {

using engine::java::JavaClass;
using engine::java::JavaException;
using engine::java::JavaObject;
using engine::java::JavaRegistry;
using engine::java::JavaType;
using engine::java::JavaValue;
using engine::java::ParseJavaDescriptor;

// The registry is reached through static functions and outlives a single test, so it is reset on
// both sides: nothing registered earlier is seen here, and nothing registered here is left behind.
class JavaBridge : public ::testing::Test {
 protected:
  void SetUp() override { JavaRegistry::Reset(); }
  void TearDown() override { JavaRegistry::Reset(); }
};

TEST(JavaDescriptor, SplitsParametersAndResult) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::string> params;
    std::string result;
  };
  // A class name runs from L through its semicolon, and leading brackets stay with their element,
  // so "([I[[Ljava/lang/Object;J)[B" has three parameters. Refused texts include a missing
  // parenthesis or result, a class name that is empty or unterminated, an array of void and
  // anything after the result.
  const Case cases[] = {
      {"()V", true, {}, "V"},
      {"(ILjava/lang/String;)Z", true, {"I", "Ljava/lang/String;"}, "Z"},
      {"([I[[Ljava/lang/Object;J)[B", true, {"[I", "[[Ljava/lang/Object;", "J"}, "[B"},
      {"(D)Ljava/lang/String;", true, {"D"}, "Ljava/lang/String;"},
      {"", false, {}, ""},
      {"V", false, {}, ""},
      {"(I", false, {}, ""},
      {"(VI)V", true, {"I"}, "V"},
      {"([V)V", false, {}, ""},
      {"()", false, {}, ""},
      {"(Ljava/lang/String)V", false, {}, ""},
      {"(L;)V", false, {}, ""},
      {"()VV", false, {}, ""},
      {"(Q)V", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = ParseJavaDescriptor(c.text);
    // This has to be an ASSERT, because the lines below dereference d on the strength of it.
    ASSERT_EQ(d.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d->params, c.params);
    EXPECT_EQ(d->result, c.result);
  }
}

TEST_F(JavaBridge, StaticCallsPickTheOverloadByArgumentsAndResult) {
  auto cls = JavaRegistry::Register("com.example.Calc");
  // The overloads share a name and differ only by descriptor. The handlers use std::get without
  // checking, so they depend on the call having been matched to the right parameter types; a wrong
  // match would throw std::bad_variant_access.
  cls->AddStatic("twice", "(I)I", [](auto args) { return JavaValue{std::get<int32_t>(args[0]) * 2}; })
      .AddStatic("twice", "(J)J", [](auto args) { return JavaValue{std::get<int64_t>(args[0]) * 2}; })
      .AddStatic("twice", "(Ljava/lang/String;)Ljava/lang/String;",
                 [](auto args) {
                   // A null string arrives as an empty JavaValue, for which std::get would throw,
                   // so get_if is used and null is answered with the text "null".
                   const auto* s = std::get_if<std::string>(&args[0]);
                   return JavaValue{s ? *s + *s : std::string("null")};
                 })
      .AddStatic("ping", "()V", [](auto) { return JavaValue{}; });

  const JavaValue i[] = {int32_t{21}};
  EXPECT_EQ(std::get<int32_t>(cls->CallStatic("twice", JavaType::Int, i)), 42);
  // 2 to the power 40 does not fit in 32 bits, so only the long overload can return the expected 2
  // to the power 41.
  const JavaValue l[] = {int64_t{1} << 40};
  EXPECT_EQ(std::get<int64_t>(cls->CallStatic("twice", JavaType::Long, l)), int64_t{1} << 41);
  const JavaValue s[] = {std::string("ab")};
  EXPECT_EQ(std::get<std::string>(cls->CallStatic("twice", JavaType::String, s)), "abab");
  // Null has no type of its own, yet it is accepted for the String parameter, and the wanted
  // String result fits just that overload.
  const JavaValue null[] = {JavaValue{}};
  EXPECT_EQ(std::get<std::string>(cls->CallStatic("twice", JavaType::String, null)), "null");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cls->CallStatic("ping", JavaType::Void, {})));

  // Asking for the wrong result kind or passing the wrong argument kind finds no method.
  EXPECT_THROW(cls->CallStatic("twice", JavaType::Boolean, i), JavaException);
  const JavaValue f[] = {1.5f};
  EXPECT_THROW(cls->CallStatic("twice", JavaType::Int, f), JavaException);
  EXPECT_THROW(cls->CallStatic("absent", JavaType::Void, {}), JavaException);
}

TEST_F(JavaBridge, LookupsByDescriptorTellStaticFromInstanceMethods) {
  auto cls = JavaRegistry::Register("com/example/Mixed");  // slashed names are the same class
  cls->AddStatic("make", "()Lcom/example/Mixed;", [](auto) { return JavaValue{}; })
      .AddMethod("size", "()I", [](JavaObject&, auto) { return JavaValue{int32_t{3}}; });
  auto found = JavaRegistry::FindClass("com.example.Mixed");
  EXPECT_EQ(found, cls);
  EXPECT_TRUE(found->HasStaticMethod("make", "()Lcom/example/Mixed;"));
  EXPECT_FALSE(found->HasStaticMethod("size", "()I"));
  EXPECT_TRUE(found->HasMethod("size", "()I"));
  EXPECT_FALSE(found->HasMethod("size", "()J"));
  // An instance method is not callable as a static one.
  EXPECT_THROW(found->CallStatic("size", JavaType::Int, {}), JavaException);
}

TEST_F(JavaBridge, ObjectsReturnedByCallsHaveTheirOwnMethodsAndState) {
  auto counter = JavaRegistry::Register("com.example.Counter");
  counter->AddMethod("add", "(I)I", [](JavaObject& self, auto args) {
    // Until n holds an int32_t the count starts from 0, so adding 2 twice answers 2 and then 4.
    const JavaValue before = self.Get("n");
    const int32_t now = (std::holds_alternative<int32_t>(before) ? std::get<int32_t>(before) : 0) +
                        std::get<int32_t>(args[0]);
    self.Set("n", now);
    return JavaValue{now};
  });
  auto factory = JavaRegistry::Register("com.example.Factory");
  // The lambda keeps its own copy of the class handle, and each call makes a new Counter object.
  factory->AddStatic("create", "()Lcom/example/Counter;", [counter](auto) { return JavaValue{counter->New()}; });

  // The caller asks for JavaType::Object although the descriptor names a concrete class: any class
  // result counts as that kind.
  auto made = std::get<std::shared_ptr<JavaObject>>(factory->CallStatic("create", JavaType::Object, {}));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->java_class().name(), "com.example.Counter");
  const JavaValue two[] = {int32_t{2}};
  EXPECT_EQ(std::get<int32_t>(made->Call("add", JavaType::Int, two)), 2);
  EXPECT_EQ(std::get<int32_t>(made->Call("add", JavaType::Int, two)), 4);
  // Fields belong to the object and not to its class, so the second Counter answers 2 rather than
  // continuing to 6.
  auto other = std::get<std::shared_ptr<JavaObject>>(factory->CallStatic("create", JavaType::Object, {}));
  EXPECT_EQ(std::get<int32_t>(other->Call("add", JavaType::Int, two)), 2);
  EXPECT_THROW(made->Call("missing", JavaType::Void, {}), JavaException);
}

TEST_F(JavaBridge, MissingClassesFieldsAndThrowingMethodsRaiseJavaErrors) {
  // Written as try and catch because the message text is checked too. FAIL leaves the test if the
  // lookup does not throw.
  try {
    JavaRegistry::FindClass("com.example.Nowhere");
    FAIL() << "no error";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.example.Nowhere");
  }
  auto cls = JavaRegistry::Register("com.example.Faulty");
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void.
  cls->AddStatic("boom", "()V", [](auto) -> JavaValue { throw JavaException("java.lang.IllegalStateException: no"); })
      .AddStatic("liar", "()I", [](auto) { return JavaValue{std::string("not an int")}; })
      .SetStaticField("VERSION", std::string("1.2"));
  EXPECT_THROW(cls->CallStatic("boom", JavaType::Void, {}), JavaException);
  // The descriptor promises an int but the handler returns a string, so the result is checked
  // after the handler has run.
  EXPECT_THROW(cls->CallStatic("liar", JavaType::Int, {}), JavaException);
  EXPECT_EQ(std::get<std::string>(cls->GetStatic("VERSION")), "1.2");
  EXPECT_THROW(cls->GetStatic("MISSING"), JavaException);
  // A malformed descriptor is refused at registration, and with std::invalid_argument, which sets
  // it apart from errors raised by Java calls.
  EXPECT_THROW(cls->AddStatic("bad", "(I", [](auto) { return JavaValue{}; }), std::invalid_argument);
  // The test still holds cls, but lookups go through the registry, so the name is unknown from
  // here on.
  JavaRegistry::Unregister("com.example.Faulty");
  EXPECT_THROW(JavaRegistry::FindClass("com.example.Faulty"), JavaException);
}

TEST_F(JavaBridge, DeviceModelAndApiLevelAreSettingsPublishedAsBuildFields) {
  EXPECT_FALSE(JavaRegistry::DeviceModel().empty());
  JavaRegistry::SetDeviceModel("Test Phone");
  JavaRegistry::SetApiLevel(29);
  EXPECT_EQ(std::get<std::string>(JavaRegistry::FindClass("android.os.Build")->GetStatic("MODEL")), "Test Phone");
  EXPECT_EQ(std::get<int32_t>(JavaRegistry::FindClass("android.os.Build$VERSION")->GetStatic("SDK_INT")), 29);
  // Reset drops the chosen model but leaves android.os.Build available, so code that looks it up
  // works without registering anything.
  JavaRegistry::Reset();
  EXPECT_NE(JavaRegistry::DeviceModel(), "Test Phone");
  EXPECT_NO_THROW(JavaRegistry::FindClass("android.os.Build"));
}

}  // namespace
