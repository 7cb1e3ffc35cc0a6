#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/java/java_messages.h"
#include "support/console_capture.h"

namespace {

using engine::java::JavaMessages;

class JavaMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { JavaMessages::Reset(); }
  void TearDown() override { JavaMessages::Reset(); }
};

TEST_F(JavaMessagesTest, QueuedUntilTheFrameDeliversThemInOrder) {
  std::vector<std::string> seen;
  JavaMessages::SetReceiver([&](std::string_view object, std::string_view method, std::string_view text) {
    seen.push_back(std::string(object) + "." + std::string(method) + "(" + std::string(text) + ")");
    return true;
  });
  JavaMessages::Send("Application", "JavaCallNative", "a");
  JavaMessages::Send("Application", "ReceiveKeyBack", "");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(JavaMessages::Deliver(), 2u);
  EXPECT_EQ(seen, (std::vector<std::string>{"Application.JavaCallNative(a)", "Application.ReceiveKeyBack()"}));
  EXPECT_EQ(JavaMessages::Deliver(), 0u);
}

TEST_F(JavaMessagesTest, MessagesToMissingTargetsAreLoggedAndDropped) {
  testing_support::ConsoleCapture capture;
  JavaMessages::Send("Nobody", "Listen", "x");
  EXPECT_EQ(JavaMessages::Deliver(), 0u);  // no receiver at all
  JavaMessages::SetReceiver([](std::string_view object, std::string_view, std::string_view) {
    return object == "Application";
  });
  JavaMessages::Send("Nobody", "Listen", "x");
  JavaMessages::Send("Application", "Listen", "y");
  EXPECT_EQ(JavaMessages::Deliver(), 1u);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "Nobody.Listen"), 2);
}

TEST_F(JavaMessagesTest, SendingFromJavaThreadsLosesNothingAndDeliversOnTheCaller) {
  const auto main_id = std::this_thread::get_id();
  int count = 0;
  bool all_on_main = true;
  JavaMessages::SetReceiver([&](std::string_view, std::string_view, std::string_view) {
    ++count;
    all_on_main = all_on_main && std::this_thread::get_id() == main_id;
    return true;
  });
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([] {
      for (int i = 0; i < 250; ++i) JavaMessages::Send("Application", "JavaCallNative", std::to_string(i));
    });
  std::size_t delivered = 0;
  for (int spins = 0; spins < 100; ++spins) delivered += JavaMessages::Deliver();
  for (auto& t : senders) t.join();
  delivered += JavaMessages::Deliver();
  EXPECT_EQ(delivered, 1000u);
  EXPECT_EQ(count, 1000);
  EXPECT_TRUE(all_on_main);
}

}  // namespace
