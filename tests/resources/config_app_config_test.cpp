#include "config_fixture.h"
#include "support/console_capture.h"

namespace {

using Config = ResourceLoaderConfig;
using engine::LogType;
using testing_support::ConsoleCapture;

class ConfigAppConfig : public AppFolders {};

TEST_F(ConfigAppConfig, ReadsOneValueAsTextAndLogsIt) {
  WriteFile(Shipped() / "AppConfig.json", R"({"Language": 2, "Name": "abc", "On": true})");
  ConsoleCapture capture;
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "2");
  EXPECT_EQ(capture.Count(LogType::Warning, "AppConfig Property:Language|2"), 1);
  EXPECT_EQ(Config::GetAppConfigProperty("Name"), "abc");
  EXPECT_EQ(Config::GetAppConfigProperty("On"), "True");
}

TEST_F(ConfigAppConfig, MissingKeyOrFileGivesEmptyWithoutALogLine) {
  ConsoleCapture capture;
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "");
  WriteFile(Shipped() / "AppConfig.json", R"({"Other": 1})");
  EXPECT_EQ(Config::GetAppConfigProperty("Language"), "");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ConfigAppConfig, ABodyThatIsNotJsonFailsTheCall) {
  WriteFile(Shipped() / "AppConfig.json", "{not json");
  EXPECT_ANY_THROW(Config::GetAppConfigProperty("Language"));
}

TEST_F(ConfigAppConfig, InnerVersionName) {
  EXPECT_ANY_THROW(Config::GetInnerVersionName());  // no file
  WriteFile(Shipped() / "AppGameConfig.json", R"({"x": 1})");
  EXPECT_ANY_THROW(Config::GetInnerVersionName());
  WriteFile(Shipped() / "AppGameConfig.json", R"({"innerVersionName": "InnerFish.txt"})");
  ConsoleCapture capture;
  EXPECT_EQ(Config::GetInnerVersionName(), "InnerFish.txt");
  EXPECT_EQ(capture.Count(LogType::Warning, "GetInnerVersionName:InnerFish.txt"), 1);
}

}  // namespace
