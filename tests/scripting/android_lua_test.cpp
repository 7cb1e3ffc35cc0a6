/*
 * Drives the Android bridge from Lua scripts, with a fake Java class on the far side. A script
 * call goes through AndroidUtil or LuaJavaInterface to the registered method; a reply travels back
 * as a JavaCallNative message to the object named Application and reaches the script's function
 * once a frame has been ticked. The tests therefore check state before and after Engine::Tick.
 * They also cover scripts that restart while a reply is outstanding, the back key, and the editor,
 * where calls are answered without reaching Java.
 */
#include <gtest/gtest.h>

#include "android_fake_java.h"
#include "platform/app/app_platform.h"
#include "platform/engine/engine.h"
#include "platform/java/java_messages.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "scripting/android/android_lua.h"
#include "scripting/android/android_util.h"
#include "scripting/android/lua_java_interface.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::LogType;
using engine::java::JavaMessages;
using engine::java::JavaValue;
using engine::lua::LuaEnv;
using testing_support::ConsoleCapture;

// The Java side answers each request in a later frame, as a device does.
class AndroidLua : public testing_support::EngineTest {
 protected:
  // The platform is set to Android because in the editor the bridge answers without calling. The
  // Lua bindings are registered here, before a test body creates its LuaEnv.
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    RegisterAndroidBridgeLua();
    auto cls = android_test::RegisterBridge(log);
    // Added on top of the shared methods and not recorded in log. For the request q-lua it sends
    // q-lua, the separator and ok:q-lua, so the handler receives ok:q-lua.
    cls->AddStatic("answer", "(Ljava/lang/String;)V", [](std::span<const JavaValue> args) {
      const std::string req = std::get<std::string>(args[0]);
      JavaMessages::Send("Application", "JavaCallNative", req + std::string(AndroidUtil::MD5_KEY) + "ok:" + req);
      return JavaValue{};
    });
    // The name has to match the target of JavaMessages::Send above, and the component is what
    // receives the message.
    app = engine::SceneObject::Create("Application");
    app->AddComponent<AndroidUtil>();
  }

  std::vector<android_test::Received> log;
  engine::SceneObject* app = nullptr;
};

TEST_F(AndroidLua, SynchronousCallsGiveTheBooleanAndTheResult) {
  LuaEnv env;
  auto r = env.DoString(R"(
    local C = "com.nox.test.Bridge"
    local ok1, v1 = AndroidUtil.CallStaticMethod(C, "m", "(ILjava/lang/String;)Z", 5, "text")
    local ok2, v2 = AndroidUtil.CallStaticMethod(C, "m", "(I)V", (1 << 32) + 1)
    local ok3, v3 = AndroidUtil.CallStaticMethod(C, "m", "(F)F", 0.5)
    local ok4, v4 = AndroidUtil.CallStaticMethod(C, "m", "(F)V", 1)          -- an integer is no float
    local ok5, v5 = AndroidUtil.CallStaticMethod(C, "fails", "()V")
    local ok6 = AndroidUtil.CallStaticMethod(C, "m", "(Ljava/lang/String;)V", {})
    local ok7, v7 = AndroidUtil.CallStaticMethod(C, "m", "(Ljava/lang/String;)Ljava/lang/String;", nil)
    return ok1, v1, ok2, v2, ok3, v3, ok4, v4, ok5, v5, ok6, ok7, v7
  )");
  ASSERT_TRUE(r);
  const auto& v = *r;
  // Nils keep their places, so positions can be counted: ok1 is 0, v1 is 1, and so on. There is no
  // v6, which puts ok6 at 10, ok7 at 11 and v7 at 12.
  ASSERT_EQ(v.size(), 13u);
  EXPECT_TRUE(v[0].AsBool());
  EXPECT_TRUE(v[1].AsBool());
  EXPECT_TRUE(v[2].AsBool());
  EXPECT_TRUE(v[3].IsNil());
  EXPECT_TRUE(v[4].AsBool());
  EXPECT_DOUBLE_EQ(v[5].AsNumber(), 2.5);
  EXPECT_FALSE(v[6].AsBool());
  EXPECT_TRUE(v[7].IsNil());
  EXPECT_FALSE(v[8].AsBool());
  EXPECT_TRUE(v[9].IsNil());
  // A Lua table cannot be passed as a String, so the call fails, whereas nil in the last call is
  // accepted as a null String.
  EXPECT_FALSE(v[10].AsBool());
  EXPECT_TRUE(v[11].AsBool());
  EXPECT_EQ(v[12].AsString(), "echo");
  // Refused calls and the throwing method add no entry, so the first three entries belong to the
  // first three script calls.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0].args, (std::vector<JavaValue>{int32_t{5}, std::string("text")}));
  EXPECT_EQ(log[1].args, (std::vector<JavaValue>{int32_t{1}}));
  EXPECT_EQ(log[2].args, (std::vector<JavaValue>{0.5f}));
}

TEST_F(AndroidLua, AsyncReplyArrivesAsAMessageInALaterFrame) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    got = {}
    sent = AndroidUtil.CallStaticMethodAsync("com.nox.test.Bridge", "answer", "q-lua", function(r) got[#got + 1] = r end)
  )"));
  EXPECT_EQ(env.GetGlobal<bool>("sent"), true);
  // The Java method has already sent its reply, yet the handler has not run: delivery waits for
  // the tick.
  EXPECT_EQ(env.DoString("return #got")->at(0).AsInteger(), 0);
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(env.DoString("return got[1]")->at(0).AsString(), "ok:q-lua");
}

TEST_F(AndroidLua, ReplyAfterARestartIsDroppedAndTheNewEnvironmentCanAskAgain) {
  auto first = std::make_unique<LuaEnv>();
  ASSERT_TRUE(first->DoString(R"(
    AndroidUtil.CallStaticMethodAsync("com.nox.test.Bridge", "answer", "q-restart", function(r) error("old env") end)
    LuaJavaInterface.CallStaticAsync("com.nox.test.Bridge", "request", "r-restart", function(r) error("old env") end)
  )"));
  first.reset();  // the scripts restart before the replies come
  ConsoleCapture capture;
  engine::Engine::Tick(0.016f);
  // The request method only records and sends no reply, so this one is delivered by hand.
  // LuaJavaInterface is not attached to the object in this test.
  LuaJavaInterface::JavaCallNative("r-restart" + std::string(LuaJavaInterface::MD5_KEY) + "late");
  EXPECT_EQ(capture.Count(LogType::Warning, "reply to 'q-restart' dropped"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "reply to 'r-restart' dropped"), 1);
  // Both old handlers would raise an error if they ran, so no Error entry means neither was
  // entered.
  EXPECT_EQ(capture.Count(LogType::Error), 0);

  LuaEnv second;
  ASSERT_TRUE(second.DoString(R"(
    AndroidUtil.CallStaticMethodAsync("com.nox.test.Bridge", "answer", "q-restart", function(r) answer = r end)
  )"));
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(second.GetGlobal<std::string>("answer"), "ok:q-restart");
}

TEST_F(AndroidLua, LuaJavaInterfaceFromScripts) {
  LuaEnv env;
  app->AddComponent<LuaJavaInterface>();
  ConsoleCapture capture;
  // The second request under r-lua is refused while the first still waits. A Java exception in
  // CallStaticAsync surfaces as a Lua error, which is why that call is wrapped in pcall and ok is
  // false.
  auto r = env.DoString(R"(
    local C = "com.nox.test.Bridge"
    LuaJavaInterface.CallStaticAsync(C, "request", "r-lua", function(x) got = x end)
    LuaJavaInterface.CallStaticAsync(C, "request", "r-lua", function(x) got = "second" end)
    local ok = pcall(LuaJavaInterface.CallStaticAsync, C, "fails", "r-bad", function() end)
    LuaJavaInterface.CallStaticVoid(C, "request", "plain")
    return ok, LuaJavaInterface.CallStatic(C, "text", "t")
  )");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->at(0).AsBool());
  EXPECT_EQ(r->at(1).AsString(), "re:t");
  EXPECT_EQ(capture.Count(LogType::Warning, "CallStaticMethod(  reqMsg:r-lua is not deleted)"), 1);
  // Both components on "Application" receive JavaCallNative; each keeps its own requests.
  JavaMessages::Send("Application", "JavaCallNative", "r-lua" + std::string(LuaJavaInterface::MD5_KEY) + "done");
  engine::Engine::Tick(0.016f);
  // The first handler was kept; had the second replaced it, got would be the word second.
  EXPECT_EQ(env.GetGlobal<std::string>("got"), "done");
}

TEST_F(AndroidLua, BackKeyMessageRunsTheScriptsBackAction) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString("backs = 0; AndroidUtil.SetBackAction(function() backs = backs + 1 end)"));
  JavaMessages::Send("Application", "ReceiveKeyBack", "");
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(env.GetGlobal<int>("backs"), 1);
  // Passing nil removes the action, so the next key message leaves the count at 1.
  ASSERT_TRUE(env.DoString("AndroidUtil.SetBackAction(nil)"));
  JavaMessages::Send("Application", "ReceiveKeyBack", "");
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(env.GetGlobal<int>("backs"), 1);
}

TEST_F(AndroidLua, EditorAnswersTrueWithoutCalling) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  LuaEnv env;
  // On Android (D)V is refused as an unsupported type, so a true answer here shows that the
  // descriptor is not examined.
  auto r = env.DoString(R"(return AndroidUtil.CallStaticMethod("com.nox.test.Bridge", "m", "(D)V", 1.5))");
  // Put back before the ASSERT below, which leaves the test body at once when it fails.
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->at(0).AsBool());
  EXPECT_TRUE(r->size() < 2 || r->at(1).IsNil());
  EXPECT_TRUE(log.empty());
}

}  // namespace
