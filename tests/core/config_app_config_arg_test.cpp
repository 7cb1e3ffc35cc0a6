/*
 * Checks how the launcher finds its configuration among the command-line arguments and decodes it
 * from base64. The outcome depends on the platform: Android answers bad input with an empty text
 * and a logged exception, the Windows player with no value and an error text, and the other two
 * platforms tried here ignore the argument. ConsoleCapture is created before each call so that the
 * log can be counted afterwards.
 */
#include <gtest/gtest.h>

#include "core/launch/app_config_arg.h"
#include "support/console_capture.h"

using engine::LogType;
using testing_support::ConsoleCapture;

namespace {

// One Android run: the arguments, the decoded text expected and the number of exceptions logged.
// The name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string expected;
  int exceptions;
};

class ReadAppConfigTest : public ::testing::TestWithParam<Case> {};

// The search ends at the first argument with the prefix, even if its payload is empty or broken.
// The cases with a good second argument prove this by still expecting an empty text.
TEST_P(ReadAppConfigTest, DecodesTheFirstConfigurationArgumentOnly) {
  const Case& c = GetParam();
  ConsoleCapture capture;
  std::string error;
  EXPECT_EQ(launch::ReadAppConfig(engine::RuntimePlatform::AndroidPlayer, c.args, error), c.expected);
  EXPECT_EQ(capture.Count(LogType::Exception), c.exceptions);
  EXPECT_EQ(capture.Count(LogType::Error), 0);
}

// "eyJ" fails because base64 comes in groups of four characters. "//4=" is valid base64 for the
// bytes FF FE, which are not UTF-8, so each becomes the three-byte replacement character. Text
// after a second colon is cut off before decoding.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadAppConfigTest,
    ::testing::Values(
        Case{"good", {"--x", "AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9"}, R"({"GameID":7,"GameName":"x"})", 0},
        Case{"non_ascii_name", {"AppConfig:eyJHYW1lTmFtZSI6Iua4lCJ9"}, "{\"GameName\":\"\xe6\xb8\x94\"}", 0},
        Case{"missing", {"--frames", "60"}, "", 0},
        Case{"empty_payload", {"AppConfig:", "AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9"}, "", 0},
        Case{"not_base64", {"AppConfig:%%%", "AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9"}, "", 1},
        Case{"bad_length", {"AppConfig:eyJ"}, "", 1},
        Case{"padding_inside", {"AppConfig:ey==eyJH"}, "", 1},
        Case{"broken_utf8_is_replaced", {"AppConfig://4="}, "\xef\xbf\xbd\xef\xbf\xbd", 0},
        Case{"second_piece_only", {"AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9:trailing"},
             R"({"GameID":7,"GameName":"x"})", 0},
        Case{"prefix_is_case_sensitive", {"appconfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9"}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument that ends the search is itself logged, while "after" behind it is not.
TEST(ReadAppConfig, LogsEveryArgumentUpToTheConfiguration) {
  ConsoleCapture capture;
  std::string error;
  launch::ReadAppConfig(engine::RuntimePlatform::AndroidPlayer, {"first", "AppConfig:", "after"}, error);
  EXPECT_EQ(capture.Count(LogType::Warning, "HotUpdateLauncher GetCommandLineArgs11: first"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "HotUpdateLauncher GetCommandLineArgs11: AppConfig:"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "after"), 0);
  EXPECT_EQ(capture.Count(LogType::Warning, "HotUpdateLauncher Cmd："), 1);
}

// The last payload character is removed before decoding, here the closing quote. With an empty
// payload there is nothing to remove, which is an error instead of an empty configuration.
TEST(ReadAppConfig, DesktopFormDropsTheClosingCharacterAndFailsOutright) {
  ConsoleCapture capture;
  std::string error;
  const auto platform = engine::RuntimePlatform::WindowsPlayer;
  EXPECT_EQ(launch::ReadAppConfig(platform, {"AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9\""}, error),
            R"({"GameID":7,"GameName":"x"})");
  EXPECT_EQ(launch::ReadAppConfig(platform, {"AppConfig:"}, error), std::nullopt);
  EXPECT_NE(error.find("closing character"), std::string::npos);
  EXPECT_EQ(launch::ReadAppConfig(platform, {"AppConfig:%%%%\""}, error), std::nullopt);
  EXPECT_EQ(capture.Count(LogType::Exception), 0);
}

TEST(ReadAppConfig, OtherPlatformsHaveNoConfiguration) {
  ConsoleCapture capture;
  std::string error;
  // An empty text, not a missing value, so a caller does not take this for a failure.
  for (auto platform : {engine::RuntimePlatform::WindowsEditor, engine::RuntimePlatform::IosPlayer}) {
    EXPECT_EQ(launch::ReadAppConfig(platform, {"AppConfig:eyJHYW1lSUQiOjcsIkdhbWVOYW1lIjoieCJ9"}, error), "");
  }
  EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
