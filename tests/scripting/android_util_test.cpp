/*
 * Tests the static C++ functions of AndroidUtil and LuaJavaInterface directly, with no Lua
 * environment. Calls go to the fake Java class and are checked through its log, while replies are
 * handed to JavaCallNative by hand, so no frame is needed. The two interfaces differ in what they
 * keep: AndroidUtil holds a handler after its reply and lets a new request replace it, while
 * LuaJavaInterface frees the request at its reply and refuses a second one under the same text
 * until then. They also differ on failure, where AndroidUtil answers false and LuaJavaInterface
 * throws.
 */
#include <gtest/gtest.h>

#include "android_fake_java.h"
#include "platform/app/app_platform.h"
#include "scripting/android/android_util.h"
#include "scripting/android/lua_java_interface.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using engine::java::JavaValue;
using testing_support::ConsoleCapture;

// Builds a reply in the form JavaCallNative splits: request text, separator, result. It serves
// both interfaces because their separators are equal, which the separator test checks.
std::string Reply(const std::string& key, const std::string& result) {
  return key + std::string(AndroidUtil::MD5_KEY) + result;
}

// The bridge is reached through static functions and nothing here clears its waiting handlers, so
// each test uses request texts of its own.
class AndroidBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    android_test::RegisterBridge(log);
  }
  // Undoes the switch to the editor, so that a later test does not get answers without calls.
  void TearDown() override { engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer); }

  // A handler that records its results; `alive` false plays a closed env.
  JavaReplyHandler Recorder(std::vector<std::string>& into, const bool* alive = nullptr) {
    JavaReplyHandler::Alive check;
    // The flag is read through the pointer when the bridge asks, not when the handler is made, so
    // a test can close the environment afterwards by changing its bool. Both the flag and the
    // result vector must outlive the handler's use.
    if (alive) check = [alive] { return *alive; };
    return JavaReplyHandler([&into](const std::string& r) { into.push_back(r); }, check);
  }

  std::vector<android_test::Received> log;
};

TEST(JavaReplySeparator, IsEighteenLettersAndDigits) {
  EXPECT_EQ(AndroidUtil::MD5_KEY.size(), 18u);
  // isalnum is undefined for negative values other than EOF, hence the cast from char.
  for (char c : AndroidUtil::MD5_KEY) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
  EXPECT_EQ(LuaJavaInterface::MD5_KEY, AndroidUtil::MD5_KEY);
}

TEST_F(AndroidBridge, SynchronousCallConvertsArgumentsAndGivesTheTypedResult) {
  JavaValue ret;
  ASSERT_TRUE(AndroidUtil::CallStaticMethod(android_test::kClass, "m", "(ILjava/lang/String;)Z", ret,
                                            {int64_t{5}, std::string("text")}));
  EXPECT_EQ(ret, JavaValue{true});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].args, (std::vector<JavaValue>{int32_t{5}, std::string("text")}));

  struct Result {
    const char* ms;
    std::vector<JavaValue> args;
    JavaValue want;
  };
  // The long result is 60129542144, too large for 32 bits, so a conversion through int would show.
  // The arguments are given in their wide forms, int64_t and double, and narrowed on the way to
  // Java.
  const Result results[] = {
      {"()V", {}, JavaValue{}},
      {"()I", {}, int32_t{-3}},
      {"(J)J", {int64_t{1}}, int64_t{7} << 33},
      {"(F)F", {1.0}, 2.5f},
      {"(Z)Z", {true}, false},
      {"(Ljava/lang/String;)Ljava/lang/String;", {std::string("x")}, std::string("echo")},
  };
  for (const Result& r : results) {
    SCOPED_TRACE(r.ms);
    // A leftover value makes the ()V row meaningful: the call itself has to write null into ret.
    ret = std::string("stale");
    EXPECT_TRUE(AndroidUtil::CallStaticMethod(android_test::kClass, "m", r.ms, ret, r.args));
    EXPECT_EQ(ret, r.want);
  }
}

TEST_F(AndroidBridge, SynchronousFailuresAnswerFalseWithANullResult) {
  struct Failure {
    const char* cn;
    const char* mn;
    const char* ms;
    std::vector<JavaValue> args;
    const char* warning;
  };
  // The rows stop at different stages: descriptor check, argument count, method lookup, class
  // lookup, and finally the call itself. The last two are prepared without trouble and fail only
  // when executed, so their warning carries no error code.
  const Failure failures[] = {
      {android_test::kClass, "m", "(D)V", {1.0},
       "CallStaticMethod error:com.nox.test.Bridge m (D)V errorcode:ErrorTypeNotSupport"},
      {android_test::kClass, "m", "(I)V", {}, "CallStaticMethod error:com.nox.test.Bridge m (I)V errorcode:ErrorInvalidSignature"},
      {android_test::kClass, "nope", "()V", {}, "errorcode:ErrorMethodNotFound"},
      {"com.nox.test.Nowhere", "m", "()V", {}, "errorcode:ErrorClassNotFound"},
      // The Java method raises: answered false, not true.
      {android_test::kClass, "fails", "()V", {}, "AndroidUtil exec"},
      {android_test::kClass, "onlyInstance", "()V", {}, "AndroidUtil exec"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(std::string(f.mn) + f.ms);
    ConsoleCapture capture;
    JavaValue ret = std::string("stale");
    EXPECT_FALSE(AndroidUtil::CallStaticMethod(f.cn, f.mn, f.ms, ret, f.args));
    // A failed call also overwrites the stale text, so a caller that ignores the return value sees
    // null and not an old result.
    EXPECT_EQ(ret, JavaValue{});
    EXPECT_EQ(capture.Count(LogType::Warning, f.warning), 1);
  }
}

TEST_F(AndroidBridge, InTheEditorNothingIsCalledAndNoHandlerIsKept) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  JavaValue ret = std::string("stale");
  // This descriptor is refused on Android; in the editor the answer is true and the result is
  // cleared.
  EXPECT_TRUE(AndroidUtil::CallStaticMethod(android_test::kClass, "m", "(D)V", ret, {1.0}));
  EXPECT_EQ(ret, JavaValue{});
  std::vector<std::string> got;
  EXPECT_TRUE(AndroidUtil::CallStaticMethodAsync(android_test::kClass, "request", "editor-q", Recorder(got)));
  EXPECT_TRUE(log.empty());
  ConsoleCapture capture;
  // Although the request was answered with true, no handler was stored, so a reply finds no key.
  AndroidUtil::JavaCallNative(Reply("editor-q", "ok"));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(capture.Count(LogType::Warning, "Key does not exist!!!"), 1);
}

TEST_F(AndroidBridge, AsyncRepliesReachTheHandlerEveryTimeTheyArrive) {
  std::vector<std::string> got;
  ASSERT_TRUE(AndroidUtil::CallStaticMethodAsync(android_test::kClass, "request", "q1", Recorder(got)));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].args, (std::vector<JavaValue>{std::string("q1")}));

  const std::string key(AndroidUtil::MD5_KEY);
  ConsoleCapture capture;
  AndroidUtil::JavaCallNative(Reply("q1", "ok"));
  AndroidUtil::JavaCallNative(Reply("q1", "ok"));
  // Splitting gives q1, an empty piece and twice; without the empty piece two remain, which is the
  // number a reply needs.
  AndroidUtil::JavaCallNative("q1" + key + key + "twice");  // two separators count as one
  AndroidUtil::JavaCallNative(key + "q1" + key + "lead");  // empty pieces are dropped
  EXPECT_EQ(got, (std::vector<std::string>{"ok", "ok", "twice", "lead"}));
  EXPECT_TRUE(capture.Entries().empty());

  // Each of these leaves a number of non-empty pieces other than two: one, one, three, one and
  // none.
  const std::string malformed[] = {"q1" + key, key + "ok", "q1" + key + "a" + key + "b", "no separator", ""};
  for (const std::string& m : malformed) AndroidUtil::JavaCallNative(m);
  EXPECT_EQ(capture.Count(LogType::Warning, "JavaCallNative:param is incorrect!!!"), 5);
  // Two pieces, so the form is right; only the key is unknown, and that has a warning of its own.
  AndroidUtil::JavaCallNative(Reply("q-unknown", "ok"));
  EXPECT_EQ(capture.Count(LogType::Warning, "Key does not exist!!!"), 1);
  EXPECT_EQ(got.size(), 4u);

  // Asking again under the same text replaces the handler.
  std::vector<std::string> second;
  // Replies do not remove a handler in AndroidUtil, so q1 is still taken at this point. The new
  // handler takes over and the old one receives nothing more.
  ASSERT_TRUE(AndroidUtil::CallStaticMethodAsync(android_test::kClass, "request", "q1", Recorder(second)));
  AndroidUtil::JavaCallNative(Reply("q1", "new"));
  EXPECT_EQ(second, (std::vector<std::string>{"new"}));
  EXPECT_EQ(got.size(), 4u);
}

TEST_F(AndroidBridge, AsyncCallThatFailsAnswersFalseAndKeepsTheHandler) {
  std::vector<std::string> got;
  ConsoleCapture capture;
  EXPECT_FALSE(AndroidUtil::CallStaticMethodAsync(android_test::kClass, "fails", "q-fail", Recorder(got)));
  EXPECT_EQ(capture.Count(LogType::Warning, "CallStaticMethodAsync(reqMsg:q-fail has exception!!!)"), 1);
  EXPECT_FALSE(AndroidUtil::CallStaticMethodAsync("com.nox.test.Nowhere", "request", "q-fail2", Recorder(got)));
  // The handler is stored before the Java call and stays when that call throws, so a reply that
  // comes later is still delivered.
  AndroidUtil::JavaCallNative(Reply("q-fail", "late"));
  EXPECT_EQ(got, (std::vector<std::string>{"late"}));
}

TEST_F(AndroidBridge, ReplyAfterTheEnvironmentClosedIsLoggedAndDropped) {
  bool alive = true;
  std::vector<std::string> got;
  ASSERT_TRUE(AndroidUtil::CallStaticMethodAsync(android_test::kClass, "request", "q-restart", Recorder(got, &alive)));
  AndroidUtil::JavaCallNative(Reply("q-restart", "before"));
  alive = false;  // the scripts restarted
  ConsoleCapture capture;
  // The first reply after closing finds the handler, sees that its environment is gone, logs the
  // drop and removes the entry. The next reply therefore meets an unknown key.
  AndroidUtil::JavaCallNative(Reply("q-restart", "after"));
  EXPECT_EQ(got, (std::vector<std::string>{"before"}));
  EXPECT_EQ(capture.Count(LogType::Warning, "reply to 'q-restart' dropped"), 1);
  AndroidUtil::JavaCallNative(Reply("q-restart", "again"));
  EXPECT_EQ(capture.Count(LogType::Warning, "Key does not exist!!!"), 1);
}

TEST_F(AndroidBridge, BackKeyRunsTheLatestBackAction) {
  // The back action is static too, so one set by an earlier test is cleared before the empty case
  // is tried.
  AndroidUtil::SetBackAction(nullptr);
  AndroidUtil::ReceiveKeyBack();  // nothing set: nothing happens
  int first = 0, second = 0;
  AndroidUtil::SetBackAction([&] { ++first; });
  AndroidUtil::ReceiveKeyBack();
  AndroidUtil::SetBackAction([&] { ++second; });
  AndroidUtil::ReceiveKeyBack();
  AndroidUtil::SetBackAction(nullptr);
  AndroidUtil::ReceiveKeyBack();
  // Setting an action replaces the previous one instead of adding to it: the first runs for one
  // key press, the second for the next, and neither runs after the null.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AndroidBridge, LuaJavaInterfaceKeepsOneRequestPerTextUntilItsReply) {
  std::vector<std::string> got;
  ConsoleCapture capture;
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r1", Recorder(got));
  // The text is still waiting, so this call only writes a warning; the log stays at one entry
  // because Java is not called again.
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r1", Recorder(got));
  EXPECT_EQ(capture.Count(LogType::Warning, "CallStaticMethod(  reqMsg:r1 is not deleted)"), 1);
  EXPECT_EQ(log.size(), 1u);
  LuaJavaInterface::JavaCallNative(Reply("r1", "done"));
  // The first reply removed the request, so the repeated one finds no key. The same repeat on
  // AndroidUtil would reach the handler again.
  LuaJavaInterface::JavaCallNative(Reply("r1", "done"));
  EXPECT_EQ(got, (std::vector<std::string>{"done"}));
  EXPECT_EQ(capture.Count(LogType::Warning, "Key does not exist!!!"), 1);
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r1", Recorder(got));
  EXPECT_EQ(log.size(), 2u);
  LuaJavaInterface::JavaCallNative(Reply("r1", "again"));
  EXPECT_EQ(got, (std::vector<std::string>{"done", "again"}));
  LuaJavaInterface::JavaCallNative("r1" + std::string(LuaJavaInterface::MD5_KEY));
  EXPECT_EQ(capture.Count(LogType::Warning, "JavaCallNative:param is incorrect!!!"), 1);
}

TEST_F(AndroidBridge, LuaJavaInterfaceFailuresRaiseAndRestartsFreeTheirRequests) {
  std::vector<std::string> got;
  // The request is entered before the Java call and is not taken back when the call throws, so
  // r-fail stays occupied and the next attempt only warns.
  EXPECT_THROW(LuaJavaInterface::CallStaticAsync(android_test::kClass, "fails", "r-fail", Recorder(got)),
               engine::java::JavaException);
  ConsoleCapture capture;
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r-fail", Recorder(got));
  EXPECT_EQ(capture.Count(LogType::Warning, "is not deleted"), 1);  // still waiting after the failure

  bool alive = true;
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r-env", Recorder(got, &alive));
  alive = false;
  LuaJavaInterface::JavaCallNative(Reply("r-env", "late"));
  EXPECT_EQ(capture.Count(LogType::Warning, "reply to 'r-env' dropped"), 1);
  EXPECT_TRUE(got.empty());

  // A request of a closed environment does not hold its text.
  bool old_env = true;
  // Unlike r-env, this request gets no reply before its environment closes. The entry is found
  // again by the next request under the same text, which may then replace it and call Java.
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r-env2", Recorder(got, &old_env));
  old_env = false;
  const size_t calls = log.size();
  // The r-fail warning above contains the same words and would make the Contains check below fail.
  capture.Clear();
  LuaJavaInterface::CallStaticAsync(android_test::kClass, "request", "r-env2", Recorder(got));
  EXPECT_EQ(log.size(), calls + 1);
  EXPECT_FALSE(capture.Contains("is not deleted"));
  LuaJavaInterface::JavaCallNative(Reply("r-env2", "fresh"));
  EXPECT_EQ(got, (std::vector<std::string>{"fresh"}));
}

TEST_F(AndroidBridge, LuaJavaInterfaceUntypedCalls) {
  LuaJavaInterface::CallStaticVoid(android_test::kClass, "request", "v");
  EXPECT_EQ(LuaJavaInterface::CallStatic(android_test::kClass, "text", "t"), std::optional<std::string>("re:t"));
  // One entry from each of the two calls so far; the calls below throw and are not recorded.
  EXPECT_EQ(log.size(), 2u);
  // Failures reach the caller as exceptions here, for a throwing method and for a missing class
  // alike, in contrast to the false of AndroidUtil.
  EXPECT_THROW(LuaJavaInterface::CallStaticVoid(android_test::kClass, "fails", "v"), engine::java::JavaException);
  EXPECT_THROW(LuaJavaInterface::CallStatic("com.nox.test.Nowhere", "text", "t"), engine::java::JavaException);
}

}  // namespace
