/*
 * Checks that console entries reach a capturing handler whatever other handlers do, both when one
 * of them throws and when handlers come and go during logging from several threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "support/console_capture.h"

namespace {

using engine::Console;
using engine::LogType;

TEST(Console, EveryHandlerSeesEveryEntryAndAFailingOneIsIsolated) {
  testing_support::ConsoleCapture capture;
  // It throws an int, so catching std::exception alone would not contain it.
  const int bad = Console::AddHandler([](const engine::ConsoleEntry&) { throw 1; });
  Console::Log("plain");
  Console::Warning("careful");
  Console::Error("broken");
  Console::Exception("thrown", "at somewhere");
  Console::RemoveHandler(bad);
  EXPECT_EQ(capture.Count(LogType::Log, "plain"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "careful"), 1);
  EXPECT_EQ(capture.Count(LogType::Error, "broken"), 1);
  EXPECT_EQ(capture.Count(LogType::Exception, "thrown"), 1);
}

TEST(Console, HandlersAddedAndRemovedWhileOtherThreadsLog) {
  testing_support::ConsoleCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) Console::Log("tick");
    });
  for (int i = 0; i < 200; ++i) Console::RemoveHandler(Console::AddHandler([](const engine::ConsoleEntry&) {}));
  for (auto& t : threads) t.join();
  // Four threads log 500 entries each, so 2000 shows that none was lost or doubled while the
  // handler list changed.
  EXPECT_EQ(capture.Count(LogType::Log, "tick"), 2000);
}

}  // namespace
