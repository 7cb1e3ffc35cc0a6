// The demo's scroll list, end to end: the game script builds a recycling
// scroll view of 1,000 items in the packed app, scrolls it with an eased
// scroll, checks every layout on the way and reports which items it shows,
// and where, once it settles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/demo_client.h"

namespace {

TEST(DemoScrollList, AThousandItemsScrollWithTheEaseThroughFiveReusedCells) {
  e2e::DemoPackage package;
  const e2e::ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"logEvery":1000,)"
                         R"("scrollList":{"count":1000,"to":500,"duration":0.2,"ease":14}}})")},
      800);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  ASSERT_NE(run.Find("game: scroll list: 1000 items, scroll view found true"), e2e::ClientRun::npos) << run.Text();
  ASSERT_NE(run.Find("game: scroll list: scrolling to 500 in 0.20 s with ease 14"), e2e::ClientRun::npos);
  const std::size_t settled = run.Find("game: scroll list: settled on 500 (selected 500)");
  ASSERT_NE(settled, e2e::ClientRun::npos) << run.Text();
  int frames = 0;
  std::sscanf(run.lines[settled].c_str(), "game: scroll list: settled on 500 (selected 500) after %d", &frames);
  EXPECT_GE(frames, 3) << "the scroll took several frames";
  EXPECT_NE(run.lines[settled].find(", 5 cell objects, shown 498@0.1 499@0.3 500@0.5 501@0.7 502@0.9"),
            std::string::npos)
      << run.lines[settled];
  EXPECT_NE(run.Find("game: scroll list: every layout matched", settled), e2e::ClientRun::npos);
}

TEST(DemoUiChecks, AGridATweenAndABlackListWorkInThePackedApp) {
  e2e::DemoPackage package;
  const e2e::ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"logEvery":1000,"uiChecks":true}})")}, 400);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  for (const char* line : {"game: ui checks: grid of 5 fills 5 cells, cell 4 at (0, -240)",
                           "game: ui checks: the end of a grid of 20 fills cells 15 16 17 18 19 20",
                           "game: ui checks: a listed skeleton is off until the list is cleared",
                           "game: ui checks: a tween of no target is nil",
                           "game: ui checks: the eased move ended at 10 after overshooting"})
    EXPECT_NE(run.Find(line), e2e::ClientRun::npos) << line << "\n" << run.Text();
}

}  // namespace
