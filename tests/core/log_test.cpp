/*
 * Checks the static Log front end and the sinks it hands records to: console, file, debugger and
 * engine console. A record takes its time when it is made, and each registered sink then decides
 * by its own level whether to write it. The sink list is shared by the whole process and holds at
 * most one sink per class, so the fixture empties it before and after each test. Some tests go
 * through Log, while others write records straight into a sink to look at its output alone. File
 * results are read back from a temporary folder, and console results through a replaced output
 * function.
 */
#include "core/log/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core/log/console_appender.h"
#include "core/log/debug_appender.h"
#include "core/log/engine_log_appender.h"
#include "core/log/file_appender.h"
#include "platform/app/app_platform.h"
#include "platform/text/format.h"
#include "support/app_folders.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

using testing_support::AppFolders;
using testing_support::ConsoleCapture;
using testing_support::TempDir;
using T = LogMessageType;

namespace {

// Opened as binary so that a "\r" stays visible at the end of a line. A missing file gives an
// empty list, not an error.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Captures the console sink's output while it lives.
class ConsoleOutput {
 public:
  // The sink has a single output function for the process, and this one holds a pointer to the
  // object. A second ConsoleOutput made while the first lives takes over, and from then on the
  // first receives nothing.
  ConsoleOutput() {
    ConsoleAppender::SetOutput([this](std::string_view text) {
      std::lock_guard guard(lock_);
      text_ += text;
    });
  }
  // Detaches the function before lock_ and text_ are destroyed; a later line would otherwise be
  // written into a dead object.
  ~ConsoleOutput() { ConsoleAppender::SetOutput(nullptr); }
  std::string Text() {
    // Flushing first brings in lines that are still waiting. It must happen before the lock is
    // taken, because the output function takes the same lock.
    ConsoleAppender::Flush();
    std::lock_guard guard(lock_);
    return text_;
  }

 private:
  std::mutex lock_;
  std::string text_;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearAppenders(); }
  void TearDown() override { Log::ClearAppenders(); }
  // A file sink of its own for each test (sinks live for the process).
  std::shared_ptr<FileAppender> FileSink(const std::string& name) {
    // Sinks are looked up by path and shared. The test's own temporary folder makes the path new,
    // so a level set by an earlier test cannot show up here.
    auto sink = FileAppender::GetAppender((dir / name).string());
    EXPECT_TRUE(sink);
    return sink;
  }
  TempDir dir;
};

// The sink would accept these records but is not registered, so nothing reaches it. The missing
// file also shows that asking for a sink does not create its file; the first written line does.
TEST_F(LogTest, WithoutSinksNothingIsWritten) {
  auto sink = FileSink("unregistered.log");
  sink->Level(T::MSG_STATUS);
  Log::Error("x");
  Log::Info("{0}", {1});
  EXPECT_TRUE(Log::Appenders()->empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "unregistered.log"));
}

// Two sinks of the same class cannot be registered together: the later one is refused and the
// first keeps its place and level. The second is set to MSG_NONE, at which a console sink writes
// everything, so the Debug line would appear if that sink or its level had been taken over.
TEST_F(LogTest, OneSinkPerClassAndNullRefused) {
  ConsoleOutput out;
  auto first = std::make_shared<ConsoleAppender>();
  auto second = std::make_shared<ConsoleAppender>();
  second->Level(T::MSG_NONE);
  EXPECT_TRUE(Log::AddAppender(first));
  EXPECT_FALSE(Log::AddAppender(second));
  EXPECT_EQ(Log::Appenders()->size(), 1u);
  EXPECT_EQ(first->Level(), T::MSG_INFO) << "the refused sink's level is copied nowhere";
  Log::Debug("below info");
  EXPECT_EQ(out.Text(), "") << "only the first sink writes, at its own level";

  ConsoleCapture console;
  EXPECT_FALSE(Log::AddAppender(nullptr));
  EXPECT_FALSE(Log::RemoveAppender(nullptr));
  EXPECT_EQ(console.Count(engine::LogType::Error, "'appender'"), 2);
  EXPECT_TRUE(Log::RemoveAppender(second)) << "removing an absent sink changes nothing";
  EXPECT_EQ(Log::Appenders()->size(), 1u);
  EXPECT_TRUE(Log::RemoveAppender(first));
  EXPECT_TRUE(Log::Appenders()->empty());
}

// Text is formatted only when there are arguments: "{x}" comes through unchanged both without a
// list and with an empty one. The stamp has two fraction digits, and the pattern's group holds
// what follows it.
TEST_F(LogTest, FileLinesCarryTheCreationStampAndTheMessage) {
  auto sink = FileSink("lines.log");
  sink->Level(T::MSG_INFO);
  Log::AddAppender(sink);
  Log::Info("{0} fish", {3});
  Log::Info("{x}");
  Log::Info("{x}", {});
  Log::Error("a {0} b {1}", "p1", "p2");
  Log::Error("n={0}", 42);
  const auto lines = Lines(dir / "lines.log");
  ASSERT_EQ(lines.size(), 5u);
  const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{2}\] (.*)$)");
  const std::vector<std::string> messages = {"3 fish", "{x}", "{x}", "a p1 b p2", "n=42"};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, stamp)) << lines[i];
    EXPECT_EQ(m[1], messages[i]);
  }
}

// The stamp counts hundredths of a second, so a wait of 30 ms moves the clock on by about three
// units. A sink that took the time when writing would give another line than the one expected.
TEST_F(LogTest, StampIsTheMomentTheRecordWasMade) {
  auto sink = FileSink("stamp.log");
  sink->Level(T::MSG_INFO);
  LogInfo info(T::MSG_INFO, "later");
  const std::string expected = engine::Format("[{0:yyyy-MM-dd HH:mm:ss.ff}] later", info.Time());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  sink->Write(info);
  EXPECT_EQ(Lines(dir / "stamp.log"), std::vector<std::string>{expected});
}

// A trailing exception is never a format argument; it goes after the message as
// "\r\n[Exception]:", its type and its text. With only the exception given, "save {failed}" counts
// as having no arguments and keeps its braces. The file is read whole because such a record spans
// two lines.
TEST_F(LogTest, ErrorsWithExceptionsAreAppendedAfterCrLf) {
  auto sink = FileSink("errors.log");
  Log::AddAppender(sink);
  const std::runtime_error ex("disk {full}");
  Log::Error("save {failed}", ex);
  Log::Error("save of {0}", "a.txt", ex);
  Log::Error("{0} to {1}", "a", "b", ex);
  Log::Error("{0}{1}{2}", "a", "b", "c", ex);
  std::ifstream in(dir / "errors.log", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const std::string expected :
       {"] save {failed}\r\n[Exception]:std::runtime_error: disk {full}\n",
        "] save of a.txt\r\n[Exception]:std::runtime_error: disk {full}\n",
        "] a to b\r\n[Exception]:std::runtime_error: disk {full}\n",
        "] abc\r\n[Exception]:std::runtime_error: disk {full}\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
}

// The file sink has an upper bound as well as a lower one: of the levels 0 to 12 it keeps 5 to 8.
// Cutting each line after "] " removes the stamp and leaves the number that was logged.
TEST_F(LogTest, FileSinkWritesNoticeToFatalErrorOnly) {
  auto sink = FileSink("levels.log");
  EXPECT_EQ(sink->Level(), T::MSG_NOTICE);
  Log::AddAppender(sink);
  for (int level = 0; level <= 12; ++level) Log::WriteLine(static_cast<T>(level), std::to_string(level));
  std::vector<std::string> written;
  for (const auto& line : Lines(dir / "levels.log")) written.push_back(line.substr(line.find("] ") + 2));
  EXPECT_EQ(written, (std::vector<std::string>{"5", "6", "7", "8"}));
  // Setting MSG_NONE is stored as MSG_DOS_PROMPT, so the getter does not give back the value that
  // was set.
  sink->Level(T::MSG_NONE);
  EXPECT_EQ(sink->Level(), T::MSG_DOS_PROMPT) << "MSG_NONE switches a file sink off";
}

// The same setting works in opposite ways. At MSG_NONE the console sink writes even status lines,
// while the file sink turns it into a level at which not even an error is written, so its file
// never comes into being.
TEST_F(LogTest, SetLogLevelNoneOpensTheConsoleAndClosesTheFile) {
  ConsoleOutput out;
  auto file = FileSink("none.log");
  Log::AddConsoleAppender();
  Log::AddAppender(file);
  Log::SetLogLevel("none");
  EXPECT_EQ(Log::GetMessageType<ConsoleAppender>(), T::MSG_NONE);
  EXPECT_EQ(file->Level(), T::MSG_DOS_PROMPT);
  Log::WriteLine(T::MSG_STATUS, "status line");
  Log::Error("error line");
  EXPECT_NE(out.Text().find("status line"), std::string::npos);
  EXPECT_NE(out.Text().find("error line"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.log"));
}

// Names are matched without regard to case, with or without "msg_" in front, and some short forms
// such as "warn" and "fatal" are known. Empty and unknown names do not fail but give MSG_NONE, the
// same answer as "none".
TEST_F(LogTest, LevelsByName) {
  struct Case {
    std::string text;
    T level;
  };
  const std::vector<Case> cases = {
      {"error", T::MSG_ERROR},  {"ERROR", T::MSG_ERROR},       {"fatal", T::MSG_FATALERROR},
      {"warn", T::MSG_WARNING}, {"prompt", T::MSG_DOS_PROMPT}, {"", T::MSG_NONE},
      {"msg", T::MSG_NONE},     {"none", T::MSG_NONE},         {"xyz", T::MSG_NONE},
      {"Info", T::MSG_INFO},    {"sql", T::MSG_SQL},           {"msg_load", T::MSG_LOAD},
  };
  for (const auto& c : cases) EXPECT_EQ(Log::ParseLogMessageType(c.text), c.level) << c.text;
}

// The answer is true for a record built without arguments or with an empty list, and false once it
// has one. Code calling this must read true as "nothing to fill in".
TEST_F(LogTest, RecordsKnowWhetherTheyHaveParameters) {
  EXPECT_TRUE(LogInfo(T::MSG_INFO, "x", {}).IsHaveParam());
  EXPECT_TRUE(LogInfo(T::MSG_INFO, "x").IsHaveParam());
  EXPECT_FALSE(LogInfo(T::MSG_INFO, "{0}", {1}).IsHaveParam());
}

// The level is asked for by sink class, not by object. MSG_NONE comes back when no sink of that
// class is registered, but it can also be a sink's real level, so the answer alone does not prove
// a sink is absent.
TEST_F(LogTest, MessageTypeOfTheRegisteredSinkClass) {
  EXPECT_EQ(Log::GetMessageType<DebugAppender>(), T::MSG_NONE);
  Log::AddAppender(std::make_shared<DebugAppender>());
  EXPECT_EQ(Log::GetMessageType<DebugAppender>(), T::MSG_INFO);
  Log::SetMessageLevel<DebugAppender>(T::MSG_ERROR);
  EXPECT_EQ(Log::GetMessageType<DebugAppender>(), T::MSG_ERROR);
  EXPECT_EQ(Log::GetMessageType<ConsoleAppender>(), T::MSG_NONE);
}

// The console keeps a prompt and the input typed so far at the bottom. A log line returns to the
// line start, writes over them and then draws them again. "abc" is wider than the two-character
// prompt and needs no filling; the blank after it belongs to the line end.
TEST_F(LogTest, ConsoleLineRedrawsPromptAndInput) {
  ConsoleOutput out;
  ConsoleAppender sink;
  sink.Level(T::MSG_NONE);
  sink.Write(LogInfo(T::MSG_DOS_PROMPT, "> "));
  EXPECT_EQ(out.Text(), "\r\x1b[92m> ");
  sink.Write(LogInfo(T::MSG_INFO, "abc"));
  EXPECT_EQ(out.Text(), "\r\x1b[92m> \r\x1b[92m[INFO]: \x1b[37mabc \n\x1b[92m> ");
  EXPECT_EQ(ConsoleAppender::Prompt(), "> ");

  // Takes over the output from the first capture, so its text begins empty. The prompt "> " is
  // remembered by the sink and still counts in the widths below.
  ConsoleOutput next;
  sink.Write(LogInfo(T::MSG_INPUT, "ls"));
  sink.Write(LogInfo(T::MSG_ERROR, "{0}", {"x"}));
  sink.Write(LogInfo(T::MSG_LOAD, "50%"));
  // Input: the prompt, the input in white, blanks over the prompt's width (2 + 2 - 2).
  const std::string input = "\r\x1b[92m> \x1b[97mls  \b\b";
  // Error "x": fill 2 + 2 - 1 = 3, then the line end, the prompt and the input again.
  const std::string error = "\r\x1b[91m[ERROR]: \x1b[37mx   \b\b\b \n\x1b[92m> \x1b[97mls";
  // Load: fill 2 + 2 - 3 = 1, and the line is not ended.
  const std::string load = "\r\x1b[91m[LOAD]: \x1b[37m50% \b";
  EXPECT_EQ(next.Text(), input + error + load);
  // Empties the remembered input and prompt so that they are not redrawn around later console
  // lines. The flush delivers these last writes while the capture is still attached.
  sink.Write(LogInfo(T::MSG_INPUT, ""));
  sink.Write(LogInfo(T::MSG_DOS_PROMPT, ""));
  ConsoleAppender::Flush();
}

// Even at MSG_NONE only levels 5 to 8 reach the engine console, so 13 records give 4 entries.
// Notice and warning become engine warnings, the other two engine errors. The level name precedes
// the stamp in the message.
TEST_F(LogTest, EngineSinkMapsLevelsToEngineEntries) {
  ConsoleCapture console;
  EngineLogAppender sink;
  sink.Level(T::MSG_NONE);
  for (int level = 0; level <= 12; ++level) sink.Write(LogInfo(static_cast<T>(level), "m{0}", {level}));
  const auto entries = console.Entries();
  ASSERT_EQ(entries.size(), 4u);
  const std::regex notice(R"(^\[NOTICE\]: \[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\] m5$)");
  EXPECT_TRUE(std::regex_match(entries[0].message, notice)) << entries[0].message;
  EXPECT_EQ(entries[0].type, engine::LogType::Warning);
  EXPECT_EQ(entries[1].type, engine::LogType::Warning);
  EXPECT_EQ(entries[1].message.substr(0, 12), "[WARNING]: [");
  EXPECT_EQ(entries[2].type, engine::LogType::Error);
  EXPECT_EQ(entries[2].message.substr(0, 10), "[ERROR]: [");
  EXPECT_EQ(entries[3].type, engine::LogType::Error);
  EXPECT_EQ(entries[3].message.substr(0, 16), "[FATAL_ERROR]: [");
}

// Prompt and input records update static values that can be read back from the class. No engine
// entry may appear for any of the three records.
TEST_F(LogTest, DebugSinkNeverFeedsItself) {
  ConsoleCapture console;
  auto sink = std::make_shared<DebugAppender>();
  sink->Level(T::MSG_NONE);
  Log::AddAppender(sink);
  Log::Debug("to the debugger");
  Log::WriteLine(T::MSG_DOS_PROMPT, "$ ");
  Log::WriteLine(T::MSG_INPUT, "help");
  EXPECT_EQ(DebugAppender::Prompt(), "$ ");
  EXPECT_EQ(DebugAppender::Input(), "help");
  EXPECT_TRUE(console.Entries().empty()) << "the debug sink does not go through the engine console";
}

// Pattern "{1}" needs a second argument and only one is given, so formatting fails inside each
// sink. Each failure must be reported, and the next record must still reach both sinks.
TEST_F(LogTest, AFailingRecordIsReportedAndTheSinksGoOn) {
  const auto previous = std::filesystem::current_path();
  // The failure report goes to FatalError.txt in the current folder, so the test moves into its
  // temporary one. It moves back before the assertions, because a failed ASSERT returns early and
  // would leave the process in a folder about to be deleted.
  std::filesystem::current_path(dir.path());
  auto file = FileSink("after-failure.log");
  Log::AddAppender(file);
  Log::AddAppender(std::make_shared<EngineLogAppender>());
  ConsoleCapture console;
  Log::Error("needs {1}", LogArgs{"only one"});
  Log::Error("fine afterwards");
  std::filesystem::current_path(previous);

  const auto lines = Lines(dir / "after-failure.log");
  ASSERT_EQ(lines.size(), 1u) << "the drain flag was cleared after the failure";
  EXPECT_NE(lines[0].find("fine afterwards"), std::string::npos);
  EXPECT_EQ(console.Count(engine::LogType::Error, "fine afterwards"), 1);
  const auto fatal = Lines(dir / "FatalError.txt");
  ASSERT_GE(fatal.size(), 2u) << "both sinks reported the bad record";
  EXPECT_NE(fatal[0].find("needs {1}"), std::string::npos) << fatal[0];
}

// The form with a level first sets up a file sink and registers it. As both sinks are of one class
// only a.log's is registered, although b.log's still gets its level. The form with a message first
// writes straight to its file without registering anything.
TEST_F(LogTest, LogToFileUsesTheLogFolderAndOnlyTheFirstIsRegistered) {
  AppFolders app;
  Log::LogToFile(T::MSG_INFO, "a.log");
  Log::LogToFile(T::MSG_INFO, "sub/b.log");
  Log::Info("to a");
  const std::string root = app.persistent() + "/logs/";
  EXPECT_EQ(Log::LogFolderRootPath(), root);
  EXPECT_EQ(Lines(root + "a.log").size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(root + "sub")) << "b.log's folder is made";
  EXPECT_FALSE(std::filesystem::exists(root + "sub/b.log")) << "b.log's sink is not registered";
  EXPECT_EQ(FileAppender::GetAppender(root + "sub/b.log")->Level(), T::MSG_INFO);

  // This form does no formatting, so "{0}" stays in the line. The second call writes nothing
  // because of MSG_NONE, which leaves direct.log with one line.
  Log::LogToFile("direct {0}", "direct.log", T::MSG_WARNING);
  Log::LogToFile("dropped", "direct.log", T::MSG_NONE);
  const auto direct = Lines(root + "direct.log");
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_NE(direct[0].find("] direct {0}"), std::string::npos);
  EXPECT_EQ(Log::Appenders()->size(), 1u);

  ConsoleCapture console;
  // A relative path that climbs out of the log folder and an absolute path are both refused, each
  // with one error on the engine console.
  Log::LogToFile("escape", "../../outside.log", T::MSG_ERROR);
  Log::LogToFile(T::MSG_ERROR, "/etc/evil.log");
  EXPECT_EQ(console.Count(engine::LogType::Error, "leaves the log folder"), 2);
  EXPECT_FALSE(std::filesystem::exists(app.root() / "data" / "outside.log"));
}

// The platform is a setting of the whole process and is put back in the last line. The check uses
// EXPECT, not ASSERT, so a failure cannot skip that.
TEST_F(LogTest, EditorRunKeepsLogsInTheProjectFolder) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  EXPECT_EQ(Log::LogFolderRootPath(), std::filesystem::current_path().string() + "/logs/");
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
}

// Asking twice for the bare name checks that the second lookup gives null as well. In the second
// half a regular file stands where the folder should be, so the folder cannot be made. That error
// goes through Log, which is why an engine sink has to be registered for the console to see it.
TEST_F(LogTest, FileSinkWithoutAFolderPartIsNull) {
  EXPECT_EQ(FileAppender::GetAppender("bare.log"), nullptr);
  EXPECT_EQ(FileAppender::GetAppender("bare.log"), nullptr);
  ConsoleCapture console;
  auto blocker = dir / "blocker";
  std::ofstream(blocker) << "file";
  Log::AddAppender(std::make_shared<EngineLogAppender>());
  EXPECT_EQ(FileAppender::GetAppender((blocker / "x.log").string()), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "blocker"), 1) << "the failure is written with Log.Error";
}

// 8 threads with 2000 records each must give exactly 16000 whole lines. Threads may interleave
// freely, but the records of one thread have to keep their order.
TEST_F(LogTest, EightThreadsIntoOneFileLoseNoLine) {
  auto sink = FileSink("threads.log");
  sink->Level(T::MSG_INFO);
  Log::AddAppender(sink);
  constexpr int kThreads = 8, kRecords = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kRecords; ++i) Log::Info("thread {0} record {1} {2}", {t, i, std::string(40, 'x')});
    });
  for (auto& th : threads) th.join();
  const auto lines = Lines(dir / "threads.log");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kRecords));
  std::vector<int> next(kThreads, 0);
  const std::regex line(R"(^\[[^\]]+\] thread (\d) record (\d+) x{40}$)");
  for (const auto& l : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, line)) << "torn line: " << l;
    const int t = std::stoi(m[1]);
    // next[t] holds the record number expected next from thread t. A lost, repeated or swapped
    // record breaks the count at the first line concerned.
    EXPECT_EQ(std::stoi(m[2]), next[t]++) << "records of one thread stay in order";
  }
}

// Four threads log without pause while the list gains and loses a sink 500 times. Each sink is
// released by this loop right after its removal, possibly while a record is being handed out. The
// writers refer to stop by reference and so must be joined before it goes out of scope.
TEST_F(LogTest, SinkListCanChangeWhileOthersLog) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&] {
      while (!stop) Log::Debug("busy {0}", {1});
    });
  for (int i = 0; i < 500; ++i) {
    auto sink = std::make_shared<EngineLogAppender>();
    Log::AddAppender(sink);
    Log::RemoveAppender(sink);
  }
  stop = true;
  for (auto& w : writers) w.join();
  EXPECT_TRUE(Log::Appenders()->empty());
}

}  // namespace
