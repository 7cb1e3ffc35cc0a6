// The script surface checked from inside the packed demo (its "checks"
// module), the headless screen given on nox-client's command line, the
// performance overlay on the engine's frames, and a restart that ends the
// timers of the closed environment.
#include <gtest/gtest.h>

#include <string>

#include "e2e/demo_client.h"

namespace {

using e2e::ClientRun;
using e2e::DemoPackage;

const char* const kChecks[] = {"fishing names", "async loads", "timer without function", "repeating timer",
                               "number text",   "traditional", "safe area"};

TEST(DemoChecks, TheScriptSurfaceHoldsInsideThePackedApp) {
  DemoPackage package;
  const ClientRun run = package.Run(
      {"--screen", "2340x1080", "--orientation", "landscape-left", "--safe-area", "90,0,2210,1080",
       e2e::AppConfigArg(
           R"({"GameID":46,"GameName":"fishing","Demo":{"checks":true,"overlay":true,"quitAfterFrames":150}})")},
      100000);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  for (const char* check : kChecks) EXPECT_NE(run.Find(std::string("game: check ") + check + " ok"), ClientRun::npos) << check;
  EXPECT_EQ(run.Find("FAILED"), ClientRun::npos) << run.Text();
  // The cutout the platform reports is what the safe area leaves out: 90 px on the left, 40 on the right.
  EXPECT_NE(run.Find("game: safe area 90 40 2340 1080"), ClientRun::npos) << run.Text();
  // The overlay runs on real frame timings.
  EXPECT_EQ(run.Find("Skipping frame"), ClientRun::npos) << run.Text();
}

TEST(DemoChecks, WithoutScreenFlagsTheDeviceHasNoCutout) {
  DemoPackage package;
  const ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"checks":true,"quitAfterFrames":5}})")}, 100);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  EXPECT_NE(run.Find("game: safe area 0 0 0 0"), ClientRun::npos) << run.Text();
}

TEST(DemoChecks, MalformedScreenFlagsEndTheClientWithAMessage) {
  DemoPackage package;
  for (const auto& [flag, value] : {std::pair<const char*, const char*>{"--screen", "wide"},
                                    {"--orientation", "sideways"},
                                    {"--safe-area", "1,2,3"}}) {
    const ClientRun run = package.Run({flag, value}, 5);
    EXPECT_EQ(run.status, 1) << flag << "\n" << run.Text();
    EXPECT_NE(run.Find(value), ClientRun::npos) << run.Text();
  }
  const ClientRun off = package.Run({"--screen", "800x600", "--safe-area", "0,0,900,600"}, 5);
  EXPECT_EQ(off.status, 1) << off.Text();
  EXPECT_NE(off.Find("does not lie within"), ClientRun::npos) << off.Text();
}

// A restart closes the game's environment: its repeating timer ends with it
// instead of firing into the closed environment every few frames.
TEST(DemoChecks, ARestartEndsTheTimersOfTheClosedEnvironment) {
  DemoPackage package;
  const ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"checks":true,"restartAfterFrames":10,)"
                         R"("quitAfterFrames":60}})")},
      100000);
  EXPECT_EQ(run.status, 0) << run.Text();
  ASSERT_NE(run.Find("game: restart after 10 frames"), ClientRun::npos) << run.Text();
  EXPECT_EQ(run.Count("game: check repeating timer ok"), 2u) << run.Text();
  EXPECT_EQ(run.Count("environment was closed"), 0u) << run.Text();
}

}  // namespace
