// The main road of the packed demo, end to end: the start-up chain in its
// order, the game's per-frame hook, a restart and a switch of game asked for
// by the game script, and a clean quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/demo_client.h"

namespace {

using e2e::ClientRun;
using e2e::DemoPackage;

// The lines of one start of the Lua side, in the order they must come.
std::vector<std::string> LuaStart(const std::string& game) {
  return {"launch: start-up script running", "launch: game " + game, "updater: game " + game + " starts on its local copy",
          "game: main of game " + game, "game: OnLuaUpdate frame 1 "};
}

// Where each needle is found, each after the one before; npos from the first missing one.
std::vector<std::size_t> InOrder(const ClientRun& run, const std::vector<std::string>& needles,
                                 std::size_t from = 0) {
  std::vector<std::size_t> at;
  for (const auto& needle : needles) {
    from = at.empty() || at.back() != ClientRun::npos ? run.Find(needle, from) : ClientRun::npos;
    at.push_back(from);
    if (from != ClientRun::npos) ++from;
  }
  return at;
}

void ExpectInOrder(const ClientRun& run, const std::vector<std::string>& needles, std::size_t from = 0) {
  const auto at = InOrder(run, needles, from);
  for (std::size_t i = 0; i < needles.size(); ++i)
    ASSERT_NE(at[i], ClientRun::npos) << "missing, or out of order: " << needles[i] << "\n" << run.Text();
}

struct Frame {
  int frame;
  long engineFrame;
  double dt;
};

// The per-frame lines of the game, in order.
std::vector<Frame> Frames(const ClientRun& run, std::size_t from, std::size_t to) {
  std::vector<Frame> frames;
  for (std::size_t i = from; i < to && i < run.lines.size(); ++i) {
    Frame f{};
    if (std::sscanf(run.lines[i].c_str(), "game: OnLuaUpdate frame %d engine frame %ld dt %lf", &f.frame,
                    &f.engineFrame, &f.dt) == 3)
      frames.push_back(f);
  }
  return frames;
}

// `count` calls numbered from 1, one per engine frame, each with a positive delta.
void ExpectEveryFrame(const std::vector<Frame>& frames, std::size_t count, const ClientRun& run) {
  ASSERT_EQ(frames.size(), count) << run.Text();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].frame, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_EQ(frames[i].engineFrame, frames[i - 1].engineFrame + 1) << "frame " << frames[i].frame;
    }
    EXPECT_GT(frames[i].dt, 0.0) << "frame " << frames[i].frame;
  }
}

TEST(DemoRoad, StartsInOrderCallsTheGameEveryFrameAndQuitsCleanly) {
  DemoPackage package;
  const ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"logEvery":1,"quitAfterFrames":120}})")},
      100000);

  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  std::vector<std::string> order{"GameStart.Start", "HotUpdateLauncher.Start", "Launcher.Main"};
  for (const auto& line : LuaStart("46 (fishing)")) order.push_back(line);
  ExpectInOrder(run, order);
  ExpectInOrder(run, {"game: 3 fish in the sea", "game: treasure of fishing: pearl worth 25",
                      "game: treasure released", "game: OnLuaUpdate frame 1 ", "game: timer fired at frame"});

  ExpectEveryFrame(Frames(run, 0, run.lines.size()), 120, run);

  // The quit ends the run well before the frame limit. Shutdown: the
  // behaviours hear the app quit and end, the hub runs the game's destroy
  // hook, and only then do the launcher's teardown close the environments:
  // nothing is left to call into a closed one.
  const std::size_t quit = run.Find("game: quit after 120 frames");
  ExpectInOrder(run, {"game: OnLuaUpdate frame 120 ", "game: quit after 120 frames", "game: fish 1 hears the app quit",
                      "game: fish 1 leaves after 120 updates", "game: destroy hook after 120 frames"});
  EXPECT_EQ(run.Find("game: OnLuaUpdate frame 121 "), ClientRun::npos);
  EXPECT_EQ(run.lines.back(), "game: destroy hook after 120 frames") << run.Text();
  EXPECT_EQ(run.Find("[Warning]", quit), ClientRun::npos) << run.Text();
}

TEST(DemoRoad, RestartAndSwitchOfGameAskedByTheGameScript) {
  DemoPackage package;
  const ClientRun run = package.Run(
      {e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"logEvery":1,"restartAfterFrames":5,)"
                         R"("switchAfterFrames":5,"switchTo":{"GameID":7,"GameName":"reef"},"quitAfterFrames":5}})")},
      100000);

  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // A restart inside the launcher scene starts the Lua side again, not the app.
  EXPECT_EQ(run.Count("GameStart.Start"), 1u);
  EXPECT_EQ(run.Count("Launcher.Main"), 1u);
  EXPECT_EQ(run.Count("launch: start-up script running"), 3u);

  std::vector<std::string> order = LuaStart("46 (fishing)");
  order.push_back("game: restart after 5 frames");
  for (const auto& line : LuaStart("46 (fishing)")) order.push_back(line);
  order.push_back("game: switch to game 7 (reef) after 5 frames");
  for (const auto& line : LuaStart("7 (reef)")) order.push_back(line);
  order.push_back("game: quit after 5 frames");
  ExpectInOrder(run, order);

  // Each game reads its own catalogue: the same asset path, another bundle.
  ExpectInOrder(run, {"game: treasure of fishing: pearl", "game: treasure of fishing: pearl",
                      "game: treasure of reef: coral"});
  // The fish of a run leave before the next run starts, while they can still be heard.
  EXPECT_EQ(run.Count("game: fish 1 leaves after"), 3u) << run.Text();

  // Every run gets its frames from 1, one per engine frame, with positive deltas.
  const std::size_t second = run.Find("game: restart after");
  const std::size_t third = run.Find("game: switch to game");
  for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, second}, {second, third},
                                 {third, run.lines.size()}})
    ExpectEveryFrame(Frames(run, from, to), 5, run);
}

TEST(DemoRoad, RunsToTheFrameLimitWithoutALaunchText) {
  DemoPackage package;
  const ClientRun run = package.Run({}, 30);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  ExpectInOrder(run, LuaStart("46 (fishing)"));
  ExpectInOrder(run, {"game: fish 1 hears the app quit", "game: fish 1 leaves after", "game: destroy hook after"});
}

}  // namespace
