// Loop clips: passes counted by LoopTimes, Break, and what follows the last
// pass (a jump, a pause, or playing on), stepped at fixed frame times.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/timeline/director.h"
#include "support/engine_fixture.h"
#include "timeline_clips.h"
#include "ui/timeline/loop_control_behaviour.h"

namespace {

using timeline_testing::AddClip;
using timeline_testing::RecordingClip;

class TimelineLoopTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Director::RegisterType();
    director = Make("cut")->AddComponent<engine::Director>();
    director->playableAsset = &asset;
    // The loop clip spans [1, 2); a marker clip at its start counts the passes.
    loop = AddClip<LoopControlBehaviour>(asset.AddTrack("loop"), "loop", 1.0, 1.0);
    marker = AddClip<RecordingClip>(asset.AddTrack("marker"), "pass", 1.0, 0.25);
    asset.AddTrack("tail")->AddClip("tail", 11.0, 1.0);
  }
  void TearDown() override {
    director->Stop();
    EngineTest::TearDown();
  }
  int Passes() const { return static_cast<int>(std::count(marker->calls.begin(), marker->calls.end(), "Play")); }
  // Advances in steps of 0.25 s; `onStep` runs before each.
  template <class F>
  void Step(int steps, F onStep) {
    for (int i = 0; i < steps && director->isPlaying(); ++i) {
      onStep();
      director->Advance(0.25);
    }
  }
  void Step(int steps) { Step(steps, [] {}); }

  engine::TimelineAsset asset;
  engine::Director* director = nullptr;
  LoopControlBehaviour* loop = nullptr;
  RecordingClip* marker = nullptr;
};

TEST_F(TimelineLoopTest, ThreePassesThenAJumpTo10AndAReplayCountsAgain) {
  loop->LoopTimes = 3;
  loop->EnableJump = true;
  loop->JumpTo = 10.0;
  director->Play();
  Step(8);  // 2 s: the end of the first pass
  EXPECT_EQ(Passes(), 2);
  EXPECT_DOUBLE_EQ(director->time(), 1.0);
  Step(8);  // the ends of the second and third passes
  EXPECT_EQ(Passes(), 3);
  EXPECT_DOUBLE_EQ(director->time(), 10.0);
  director->Stop();
  director->Play();
  Step(16);
  EXPECT_EQ(Passes(), 6);
  EXPECT_DOUBLE_EQ(director->time(), 10.0);
}

TEST_F(TimelineLoopTest, CountsBreakAndWhatFollowsTheLastPass) {
  struct Case {
    const char* name;
    int loopTimes;
    bool breakInFirstPass;
    bool enablePause;
    int passes;        // after 8 s of frames
    double time;       // then
    bool playing;
  };
  const Case cases[] = {
      {"three passes, then plays on", 3, false, false, 3, 6.0, true},
      {"break in the first pass plays on at once", 3, true, false, 1, 8.0, true},
      {"without end, break does nothing", -1, true, false, 8, 1.0, true},
      {"one pass and a pause at its end", 1, false, true, 1, 2.0, false},
      {"zero counts as one pass", 0, false, false, 1, 8.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director->Stop();
    marker->calls.clear();
    loop->LoopTimes = c.loopTimes;
    loop->EnablePause = c.enablePause;
    loop->m_Inited = false;
    director->Play();
    Step(32, [&] {
      if (c.breakInFirstPass && director->time() >= 1.5 && Passes() == 1) loop->Break = true;
    });
    EXPECT_EQ(Passes(), c.passes);
    EXPECT_DOUBLE_EQ(director->time(), c.time);
    EXPECT_EQ(director->isPlaying(), c.playing);
  }
}

TEST_F(TimelineLoopTest, ResetDataRefillsThePassesToGo) {
  loop->LoopTimes = 2;
  director->Play();
  Step(8);  // the end of the first pass: one to go
  EXPECT_EQ(loop->m_LoopTimesCache, 1);
  loop->ResetData();
  EXPECT_EQ(loop->m_LoopTimesCache, 2);
  Step(4);  // the end of the second pass repeats once more
  EXPECT_EQ(Passes(), 3);
  EXPECT_DOUBLE_EQ(director->time(), 1.0);
}

}  // namespace
