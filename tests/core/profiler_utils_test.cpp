/*
 * Runs ProfilerUtils through its static calls and checks each effect where it lands: the returned
 * values, the files under the logs folder, and the log text caught by a RecordingSink. Watches are
 * looked up by key, while time records pair up like a stack. Both live in static state that
 * outlasts a test, so the fixture first ends whatever records an earlier test left open. The last
 * test repeats the main calls from Lua.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/log/log.h"
#include "core/profiler/profiler_utils.h"
#include "core/util/util_bindings.h"
#include "platform/engine/heap.h"
#include "platform/lua/lua_env.h"
#include "support/app_folders.h"

using Nox::ProfilerUtils;

namespace {

// Keeps every record's text, whatever its level.
class RecordingSink : public ILogAppender {
 public:
  void Write(LogInfo info) override { messages.push_back(info.Message()); }
  LogMessageType Level() const override { return LogMessageType::MSG_NONE; }
  void Level(LogMessageType) override {}
  bool Contains(const std::string& needle) const {
    for (const auto& m : messages) {
      if (m.find(needle) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> messages;
};

class ProfilerUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearAppenders();
    // Each call ends one record and an empty string means none is left, so this loop empties the
    // stack. It must come before AddAppender: the final call logs that no record is open, and that
    // message would break the test that expects the sink to stay empty.
    while (!ProfilerUtils::EndRecordTime(false).empty()) {
    }
    Log::AddAppender(sink);
  }
  void TearDown() override { Log::ClearAppenders(); }

  // A file that was never written fails to open, so the loop reads nothing and the result is an
  // empty vector rather than an error.
  std::vector<std::string> LogLines(const std::string& file) const {
    std::ifstream in(app.persistent() + "/logs/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing_support::AppFolders app;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

// File lines start with the time stamp "[yyyy-MM-dd HH:mm:ss.ff] ".
const std::string kStamp = R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\] )";

TEST_F(ProfilerUtilsTest, WatchMeasuresTimeAndHeapGrowthAndWritesItsFile) {
  ProfilerUtils::BeginWatch("load");
  // The allocation has to happen between begin and end and stay alive until the end, because the
  // watch compares heap sizes at those two moments.
  auto held = std::make_unique<char[]>(512 * 1024);
  // Escapes, so the compiler cannot drop an allocation nothing reads (clang does).
  static char* volatile escaped;
  escaped = held.get();
  escaped[0] = 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Nox::UWatchResult result = ProfilerUtils::EndWatch("load", "first load", true);
  // The result counts milliseconds and KB, while the file line gives seconds with seven decimals:
  // 20.5 ms would appear as 0.0205000s. The pattern below therefore also demands a run shorter
  // than 0.1 s. The 500 KB bound leaves 12 KB of slack under the 512 KB held.
  EXPECT_GE(result.costTime, 20.0f);
  EXPECT_GE(result.costMemory, 500.0f);
  EXPECT_EQ(escaped[0], 1);
  const auto lines = LogLines("load.log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kStamp + R"(\[Watcher\] first load, CostTime: 0\.0\d{6}s, MemDiff: [0-9.]+KB)")))
      << lines[0];

  // The key is gone now: the next end is reported and answers zeros.
  const Nox::UWatchResult again = ProfilerUtils::EndWatch("load", "", false);
  EXPECT_EQ(again.costTime, 0.0f);
  EXPECT_EQ(again.costMemory, 0.0f);
  EXPECT_TRUE(sink->Contains("Not exist StopWatch load"));
  // Still one line: the failed end added nothing to the file.
  EXPECT_EQ(LogLines("load.log").size(), 1u);
}

TEST_F(ProfilerUtilsTest, RestartReportsTheWholeHeapAndUnlabelledLinesUseTheKey) {
  // A watch begun this way has no starting heap size to subtract, so its memory figure is the
  // total heap in KB. The 16 KB margins absorb what is allocated or released between the readings
  // around it.
  ProfilerUtils::BeginRestart("k");
  const double before = static_cast<double>(engine::Heap::TotalBytes()) / 1024.0;
  const Nox::UWatchResult result = ProfilerUtils::EndWatch("k", "", true);
  const double after = static_cast<double>(engine::Heap::TotalBytes()) / 1024.0;
  // The whole heap at the end (writing the line may grow it afterwards).
  EXPECT_GE(result.costMemory, before - 16.0);
  EXPECT_LE(result.costMemory, after + 16.0);
  const auto lines = LogLines("k.log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[Watcher] k, CostTime: "), std::string::npos) << lines[0];
}

TEST_F(ProfilerUtilsTest, WatchPerformanceAppendsToTheCallbackLog) {
  int calls = 0;
  ProfilerUtils::WatchPerformance("draw", [&] {
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  });
  ProfilerUtils::WatchPerformance(nullptr);
  // Three calls leave two lines. The null callback still gets a line, under the default label, but
  // the exception leaves WatchPerformance before anything is written for "boom".
  EXPECT_THROW(ProfilerUtils::WatchPerformance("boom", [] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(calls, 1);
  const auto lines = LogLines("callback.log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kStamp + R"(draw,\d+\.\d{7})"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kStamp + R"(执行耗费时间:\{0\}s,0\.\d{7})"))) << lines[1];
}

TEST_F(ProfilerUtilsTest, RecordsPairLastInFirstOutInTenSlots) {
  ProfilerUtils::BeginRecordTime("a");
  ProfilerUtils::BeginRecordTime("b");
  // The character class admits E and the minus sign because a very short time may be printed with
  // an exponent, such as 2E-06.
  const std::regex b(R"(\[RecordTime\] b use [0-9.E-]+s)"), a(R"(\[RecordTime\] a use [0-9.E-]+s)");
  // The flag only decides whether the text is also logged; the text is returned either way.
  const std::string first = ProfilerUtils::EndRecordTime(false);
  EXPECT_TRUE(std::regex_match(first, b)) << first;
  EXPECT_FALSE(sink->Contains("[RecordTime] b"));
  const std::string second = ProfilerUtils::EndRecordTime(true);
  EXPECT_TRUE(std::regex_match(second, a)) << second;
  EXPECT_TRUE(sink->Contains(second));

  // k0 to k9 fill slots 0 to 9 without a warning. The eleventh record then overwrites k0 in slot 0
  // and becomes the newest, so once it has ended, k1 to k9 can no longer be reached.
  for (int i = 0; i < 10; ++i) ProfilerUtils::BeginRecordTime("k" + std::to_string(i));
  EXPECT_FALSE(sink->Contains("超出设置上限,进行替换第一个"));
  ProfilerUtils::BeginRecordTime("eleventh");
  EXPECT_TRUE(sink->Contains("超出设置上限,进行替换第一个"));
  EXPECT_NE(ProfilerUtils::EndRecordTime(false).find("eleventh"), std::string::npos);
  EXPECT_EQ(ProfilerUtils::EndRecordTime(false), "");  // slot 0 was the newest: nothing is below it
  EXPECT_TRUE(sink->Contains("EndRecordTime: no time record is open"));
}

TEST_F(ProfilerUtilsTest, SampleAndDumpDoNothing) {
  ProfilerUtils::BeginSample("x");
  ProfilerUtils::Dump();
  EXPECT_TRUE(sink->messages.empty());
}

TEST_F(ProfilerUtilsTest, ScriptsTimeTheirWork) {
  BindUtilClasses();
  engine::lua::LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    local P = Nox.ProfilerUtils
    P.BeginWatch("script")
    local r = P.EndWatch("script", nil, false)
    assert(r.costTime >= 0)
    P.WatchPerformance("lua", function() end)
    assert(not pcall(P.WatchPerformance, "bad", function() error("broken") end))
    P.BeginRecordTime("x")
    assert(P.EndRecordTime(false):find("^%[RecordTime%] x use "))
  )"));
  // Only the "lua" call finishes; the "bad" one raises an error that pcall catches, and it leaves
  // no line.
  EXPECT_EQ(LogLines("callback.log").size(), 1u);
}

}  // namespace
