/*
 * Checks the static logging classes by the text they leave behind. That text is read back in three
 * ways: from standard output diverted to a temporary file, from the capture file on disk, or from
 * the entries recorded by the engine console. Log level, frame counter, capture switch and capture
 * path belong to the process and not to a test, so the fixture resets the first three around each
 * test. The path stays, which means the capture file can already hold records of earlier tests,
 * and a test has to look for its own messages in it.
 */
#include "core/log/log_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "core/log/debugger.h"
#include "core/log/defult_log.h"
#include "core/log/engine_log_appender.h"
#include "core/log/log_helper.h"
#include "platform/app/app_paths.h"
#include "platform/console/console.h"
#include "platform/text/format.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

using Nox::Debugger;
using Nox::LogManager;
using L = Nox::LogEnum::LLogType;
using testing_support::ConsoleCapture;

namespace {

// Everything written to standard output while it lives.
class StdoutCapture {
 public:
  // Diverts the descriptor, not a stream object, so text is caught whichever way the code writes
  // to standard output. The flush comes first: characters still buffered from before would
  // otherwise end up in the capture file.
  StdoutCapture() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutCapture() { Restore(); }
  // Ends the capture before reading, so that buffered text has reached the file. Whatever is
  // printed after the first call goes to the real output again and is missing from later calls.
  std::string Text() {
    Restore();
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  // Runs from both Text and the destructor, with -1 in saved_ marking that the work is done. The
  // flush must precede dup2, or the last captured characters would come out on the real output.
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  // Declared ahead of file_, whose initializer uses it; members are initialized in the order they
  // are declared. The constructor body then opens a path that is already complete.
  testing_support::TempDir dir_;
  std::string file_ = (dir_ / "stdout.txt").string();
  int saved_ = -1;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The app's folders for the whole process: the capture path is fixed at the
// class's first use and must stay valid for every test of this binary.
class LogManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A local static, so the folders last until the process ends and not just for the suite.
    static testing_support::TempDir folders;
    std::filesystem::create_directories(folders / "app" / "builtin");
    app_ = folders / "app";
    data_ = folders / "data";
  }
  void SetUp() override {
    ASSERT_TRUE(engine::AppPaths::Configure(app_, data_));
    // Both are statics that tests overwrite, so each test starts again from level Info and frame
    // 0.
    LogManager::LogLevel = L::Info;
    LogManager::TotalFrame = 0;
  }
  // Capture can be switched on several times, and each IsLogFile(false) takes back one of them.
  // One call would not do after a test that leaves it on, hence the loop until the query answers
  // false.
  void TearDown() override {
    while (LogManager::IsLogFile()) LogManager::IsLogFile(false);
    engine::AppPaths::Reset();
  }
  static inline std::filesystem::path app_, data_;
};

// Groups: 1 is the level name, 2 the frame, 3 the memory figure and 4 the message. The dot does
// not match a line end, so group 4 stops with its line.
const std::regex kEntry(R"(\[(\w+)\] \d\d:\d\d:\d\d\.\d{3}\(frame:(\d+),mem:([0-9.]+)MB\)(.*))");

// The level is raised in steps while the same capture runs: Trace is dropped at Info and written
// at Trace and at All. The frame is read at the moment of writing, so only the last entry shows
// 77. LogWarning takes its text as it is, while Warning fills "{0}".
TEST_F(LogManagerTest, EntriesAndTheirLevelFilter) {
  StdoutCapture out;
  LogManager::Info("x", {});
  LogManager::Trace("hidden");
  LogManager::Warning("w {0}", {1});
  LogManager::LogWarning("{braces} stay");
  LogManager::LogLevel = L::Trace;
  LogManager::Trace("shown");
  LogManager::LogLevel = L::All;
  LogManager::TotalFrame = 77;
  LogManager::Trace("all");
  const std::string text = out.Text();
  std::vector<std::smatch> lines;
  std::vector<std::string> got;
  for (std::sregex_iterator it(text.begin(), text.end(), kEntry), end; it != end; ++it)
    got.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" + (*it)[4].str());
  EXPECT_EQ(got, (std::vector<std::string>{"Info|0|x", "Warning|0|w 1", "Warning|0|{braces} stay", "Trace|0|shown",
                                           "Trace|77|all"}))
      << text;
}

// The memory figure is measured only on the thread that first used the class; another thread's
// entries say "mem:0MB". The first message therefore has to come from the test's own thread,
// before the worker exists.
TEST_F(LogManagerTest, HeapSizeHasAtMostTwoDecimalsAndIsZeroOffTheFirstThread) {
  LogManager::Info("make sure the class is set up on this thread");
  StdoutCapture out;
  LogManager::Info("main");
  std::thread([] { LogManager::Info("worker"); }).join();
  const std::string text = out.Text();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(mem:([0-9.]+)MB\)main)")));
  // Accepts forms such as "12", "12.3" and "12.34", and refuses "12.345" or a bare "12.".
  EXPECT_TRUE(std::regex_match(m[1].str(), std::regex(R"(\d+(\.\d{1,2})?)"))) << m[1];
  EXPECT_GT(std::stod(m[1]), 0.0);
  EXPECT_NE(text.find("mem:0MB)worker"), std::string::npos) << text;
  EXPECT_EQ(LogManager::GetHeapUseMemory() > 0, true);
}

// The separator ", " follows each element, the last one too, so {1, "a"} becomes "1, a, " and then
// the line end.
TEST_F(LogManagerTest, LogsJoinsEveryElementWithATrailingSeparator) {
  StdoutCapture out;
  LogManager::Logs({1, "a"});
  EXPECT_NE(out.Text().find("MB)1, a, \n"), std::string::npos);
}

// An error is written twice: first the message with the caller's file and line, then an ordinary
// Error entry. Listeners get the bare message, without position or time.
TEST_F(LogManagerTest, ErrorsCarryTheirPositionAndReachTheListeners) {
  std::vector<std::string> heard;
  const int id = LogManager::AddLogErrorListener([&](std::string_view e) { heard.emplace_back(e); });
  StdoutCapture out;
  LogManager::Error("value {0}", {5});
  // Has to stay directly below the Error call, since it works out that call's line by subtracting
  // 1.
  const int line = __LINE__ - 1;
  LogManager::LogError("{x} without arguments");
  const std::string text = out.Text();
  LogManager::RemoveLogErrorListener(id);
  LogManager::Error("not heard");

  const std::string position = "value 5\n\n" + std::string(__FILE__) + ":" + std::to_string(line) + "\t";
  // With start position 0, rfind can match only at the beginning, so this asks whether the output
  // starts with the position block. Error must therefore be the first thing logged after the
  // capture begins.
  EXPECT_EQ(text.rfind(position, 0), 0u) << text;
  EXPECT_NE(text.find("[Error] "), std::string::npos);
  EXPECT_NE(text.find(")value 5\n\n"), std::string::npos) << "then an Error entry of the same text";
  EXPECT_NE(text.find("{x} without arguments\n\n"), std::string::npos);
  EXPECT_EQ(heard, (std::vector<std::string>{"value 5", "{x} without arguments"}));
}

// throw_with_nested keeps "inner" attached to the "outer" error, and LogException unwraps it into
// one message. The trailing " , " after the inner text is part of the expected format.
TEST_F(LogManagerTest, ExceptionsNameTheirInnerError) {
  std::vector<std::string> heard;
  const int id = LogManager::AddLogErrorListener([&](std::string_view e) { heard.emplace_back(e); });
  StdoutCapture out;
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (const std::exception& e) {
    LogManager::LogException(e);
  }
  out.Text();
  LogManager::RemoveLogErrorListener(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"Exception: outer InnerException: inner , "}));
}

// A record is the time, the message, the stack and three line ends. For the warning, the stack's
// own line end makes that four after "at frame()". Errors drop the stack, so their three line ends
// follow the message at once.
TEST_F(LogManagerTest, CaptureLinesOfEngineMessages) {
  LogManager::IsLogFile(true);
  EXPECT_TRUE(LogManager::IsLogFile());
  engine::Console::SetEcho(false);
  engine::Console::Write(engine::LogType::Warning, "careful", "at frame()\n");
  engine::Console::Write(engine::LogType::Error, "broken", "at broken()\n");
  engine::Console::Exception("thrown", "at thrower()\n");
  engine::Console::SetEcho(true);
  LogManager::IsLogFile(false);
  // Written after capture is off; the check further down that it is absent shows that switching
  // off takes effect immediately.
  engine::Console::Warning("not captured");
  const std::string path = LogManager::LogFilePath();
  // Month, day and time parts have one or two digits, since the file name does not pad them with
  // zeros.
  EXPECT_TRUE(std::regex_match(path, std::regex(engine::AppPaths::temporaryCachePath() +
                                                R"(/logs/game_\d{4}_\d{1,2}_\d{1,2}_\d{1,2}_\d{1,2}_\d{1,2}\.log)")))
      << path;
  const std::string text = ReadAll(path);
  const std::regex shape(R"(\[FILE\] \d\d:\d\d:\d\d\.\d{4}careful)");
  EXPECT_TRUE(std::regex_search(text, shape)) << text;
  EXPECT_NE(text.find("carefulat frame()\n\n\n\n"), std::string::npos) << "warnings carry the stack";
  EXPECT_NE(text.find("broken\n\n\n"), std::string::npos);
  EXPECT_EQ(text.find("at broken()"), std::string::npos) << "engine errors leave the stack out";
  EXPECT_NE(text.find("thrownat thrower()\n\n\n"), std::string::npos) << "exceptions arrive as Info";
  EXPECT_EQ(text.find("not captured"), std::string::npos);
  EXPECT_TRUE(LogManager::HasLogFile());
}

// Each switch-on adds a capture of its own, so one message gives two records. After a single
// switch-off one capture is still active and the next message is recorded once; TearDown removes
// the one left over.
TEST_F(LogManagerTest, CaptureSwitchedOnTwiceWritesTwice) {
  LogManager::IsLogFile(true);
  LogManager::IsLogFile(true);
  engine::Console::SetEcho(false);
  engine::Console::Log("twice-captured");
  LogManager::IsLogFile(false);
  engine::Console::Log("once-captured");
  engine::Console::SetEcho(true);
  const std::string text = ReadAll(LogManager::LogFilePath());
  // Restarts the search one character past each hit and stops when find answers npos.
  auto count = [&](const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("twice-captured"), 2);
  EXPECT_EQ(count("once-captured"), 1);
}

// GetLogPath builds a new name from the current time at each call, whereas LogFilePath keeps its
// first answer. Names go down to the second, so a wait of 1100 ms is sure to cross into another
// one.
TEST_F(LogManagerTest, CapturePathIsFixedForTheRun) {
  LogManager::LogToFile("first {0}", {1});
  const std::string fixed = LogManager::LogFilePath();
  EXPECT_TRUE(LogManager::HasLogFile());
  const std::string now = LogManager::GetLogPath();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_NE(LogManager::GetLogPath(), now) << "a second later names another file";
  EXPECT_EQ(LogManager::LogFilePath(), fixed);
  EXPECT_TRUE(LogManager::HasLogFile());
  EXPECT_NE(ReadAll(fixed).find("first 1\n"), std::string::npos);
}

// Engine messages from eight threads and direct LogToFile lines from the main thread meet in one
// file. The test wants no record split by another and none lost.
TEST_F(LogManagerTest, CaptureLinesFromManyThreadsStayWhole) {
  LogManager::IsLogFile(true);
  engine::Console::SetEcho(false);
  // The patterns below read the thread number as a single digit, so kThreads may not go above 10
  // without changing them.
  constexpr int kThreads = 8, kMessages = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i) engine::Console::Log(engine::Format("t{0}-{1}", t, i));
    });
  for (int i = 0; i < kMessages; ++i) LogManager::LogToFile("main-{0}", {i});
  for (auto& th : threads) th.join();
  engine::Console::SetEcho(true);
  LogManager::IsLogFile(false);

  // Each record is "[FILE] time", the message, the empty stack, "\n\n" and the line end.
  const std::string text = ReadAll(LogManager::LogFilePath());
  // The message group also takes in the "\n\n" that engine messages carry. Lines from LogToFile
  // have only the final line end, which is why the two forms are alternatives.
  const std::regex record(R"(\[FILE\] \d\d:\d\d:\d\d\.\d{4}(t\d-\d+\n\n|main-\d+)\n)");
  std::set<std::string> seen;
  // Cuts the file from one "[FILE] " mark to the next, the last piece running to the end. A piece
  // that starts like one of this test's records but does not match as a whole has been torn.
  for (size_t at = text.find("[FILE] "); at != std::string::npos;) {
    const size_t next = text.find("[FILE] ", at + 1);
    const std::string piece = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    std::smatch m;
    // Earlier tests of the same run may have captured into the same file.
    const bool ours = std::regex_search(piece, std::regex(R"(^\[FILE\] \d\d:\d\d:\d\d\.\d{4}(t\d-|main-))"));
    if (std::regex_match(piece, m, record)) seen.insert(m[1].str());
    else if (ours) ADD_FAILURE() << "torn line: " << piece;
    at = next;
  }
  // 8 * 300 engine messages and 300 direct ones make 2700 different texts. A record damaged so
  // badly that its start is unrecognizable is not reported above, but it leaves the set one short.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kMessages + kMessages)) << "no line lost";
}

// Check reports through the error log and returns false, so the caller goes on; Assert throws. The
// casts to const void* and int64_t pick the argument type, so null pointers and zeros of both
// integer widths are covered.
TEST_F(LogManagerTest, ChecksLogAndAssertsThrow) {
  std::vector<std::string> heard;
  const int id = LogManager::AddLogErrorListener([&](std::string_view e) { heard.emplace_back(e); });
  StdoutCapture out;
  EXPECT_FALSE(Debugger::Check(static_cast<const void*>(nullptr)));
  EXPECT_FALSE(Debugger::Check(false, "bad {0}", {7}));
  EXPECT_FALSE(Debugger::Check(false));
  int value = 1;
  EXPECT_TRUE(Debugger::Check(&value, "never"));
  EXPECT_TRUE(Debugger::Check(true, "never"));
  out.Text();
  LogManager::RemoveLogErrorListener(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"[!!!][Check Null] Failed!", "[!!!]bad 7", "[!!!]Check Failed!"}));

  // Written as try and catch because the text of the exception is examined too. ADD_FAILURE covers
  // the case in which nothing is thrown.
  try {
    Debugger::Assert(false, "n={0}", {3});
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::regex_match(e.what(), std::regex(R"(\[Error\]\d\d:\d\d:\d\d\.\d{3} Assert Failed! n=3)")))
        << e.what();
  }
  EXPECT_THROW(Debugger::Assert(0), std::runtime_error);
  EXPECT_THROW(Debugger::Assert(int64_t{0}), std::runtime_error);
  EXPECT_THROW(Debugger::Assert(static_cast<const void*>(nullptr)), std::runtime_error);
  EXPECT_THROW(LogManager::Assets(false), std::runtime_error);
  EXPECT_NO_THROW(Debugger::Assert(5));
  EXPECT_NO_THROW(Debugger::Assert(true));
  EXPECT_NO_THROW(LogManager::Assets(true));
}

// The whole output is compared, so these lines carry no level, time or frame. With arguments
// "{{ok}}" is an escape and prints "{ok}"; without arguments braces are left alone. The join fixes
// the order of the two lines.
TEST_F(LogManagerTest, ConsoleLineFromAnyThread) {
  StdoutCapture out;
  std::thread([] { LogManager::LogConsole_MultiThread("raw {0} {{ok}}", {"line"}); }).join();
  LogManager::LogConsole_MultiThread("{as it stands}");
  EXPECT_EQ(out.Text(), "raw line {ok}\n{as it stands}\n");
}

// Each call must give one entry of the matching type, in call order. In the last one "{1}" has no
// argument, since the only one is at index 0, and the expected entry is the unfilled pattern.
TEST(LogHelperTest, ForwardsToTheEngineConsole) {
  ConsoleCapture console;
  LogHelper::Log("plain");
  LogHelper::LogEditor("plain editor");
  LogHelper::LogFormat("n={0}", {1});
  LogHelper::LogWarning("warned");
  LogHelper::LogWarningFormatEditor(nullptr, "w={0}", {2});
  LogHelper::LogError("failed");
  LogHelper::LogErrorFormat("{0} of {1}", {"3", 4});
  LogHelper::LogErrorFormatEditor("bad {1}", {"one"});
  const auto entries = console.Entries();
  std::vector<std::pair<engine::LogType, std::string>> got;
  for (const auto& e : entries) got.emplace_back(e.type, e.message);
  using engine::LogType;
  EXPECT_EQ(got, (std::vector<std::pair<LogType, std::string>>{
                     {LogType::Log, "plain"}, {LogType::Log, "plain editor"}, {LogType::Log, "n=1"},
                     {LogType::Warning, "warned"}, {LogType::Warning, "w=2"}, {LogType::Error, "failed"},
                     {LogType::Error, "3 of 4"}, {LogType::Error, "bad {1}"}}));
}

// The engine sink is accepted and stays in the list, yet three Error calls add no entry to the
// console. The single entry comes from refusing the null sink.
TEST(DefultLogTest, KeepsSinksAndWritesNowhere) {
  ConsoleCapture console;
  DefultLog log;
  EXPECT_EQ(log.Level(), LogMessageType::MSG_DEBUG);
  EXPECT_TRUE(log.AddAppender(std::make_shared<EngineLogAppender>()));
  EXPECT_FALSE(log.AddAppender(nullptr));
  EXPECT_EQ(console.Count(engine::LogType::Error, "'appender'"), 1);
  log.Error("nothing");
  log.Error("nothing {0}", LogArgs{1});
  log.Error("nothing", std::runtime_error("x"));
  EXPECT_EQ(log.appender_count(), 1u);
  EXPECT_EQ(console.Entries().size(), 1u);
}

}  // namespace
