/*
 * Drives a director over clips that record their hooks, and checks when a behaviour counts as
 * alive, what its pause hook is told and how a failure in that hook is handled. The fixture holds
 * an asset with one track; a test adds clips to it, moves time with Play, Advance and Pause
 * instead of engine frames, and compares the recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/timeline/director.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "timeline_clips.h"
#include "ui/timeline/custom_signal_behaviour.h"

namespace {

using timeline_testing::AddClip;
using timeline_testing::RecordingClip;

class TimelineBehaviourTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Director::RegisterType();
    director = Make("cut")->AddComponent<engine::Director>();
    director->playableAsset = &asset;
    track = asset.AddTrack("main");
  }
  void TearDown() override {
    // Stopping here lets the stop hooks run while the asset and its clips still exist.
    if (director) director->Stop();
    EngineTest::TearDown();
  }
  engine::TimelineAsset asset;
  engine::TrackAsset* track = nullptr;
  engine::Director* director = nullptr;
};

TEST_F(TimelineBehaviourTest, GraphStartRegistersAndGraphStopForgets) {
  RecordingClip* a = AddClip<RecordingClip>(track, "a", 0.0, 1.0);
  RecordingClip* b = AddClip<RecordingClip>(track, "b", 1.0, 1.0);
  // Set before Play, since the behaviour is registered when the graph starts.
  b->Tag = "boss";
  EXPECT_TRUE(PlayableBehaviourBase::GetAlive(director, "").empty());
  director->Play();
  EXPECT_EQ(a->director(), director);

  // An empty tag matches both behaviours. Their order is not relied on, so both lists are sorted
  // by address.
  auto all = PlayableBehaviourBase::GetAlive(director, "");
  std::sort(all.begin(), all.end());
  std::vector<PlayableBehaviourBase*> expected{a, b};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  EXPECT_EQ(PlayableBehaviourBase::GetAlive(director, "boss"), std::vector<PlayableBehaviourBase*>{b});
  // Tags are case-sensitive, and a null director gives an empty list.
  EXPECT_TRUE(PlayableBehaviourBase::GetAlive(director, "Boss").empty());
  EXPECT_TRUE(PlayableBehaviourBase::GetAlive(nullptr, "boss").empty());
  EXPECT_EQ(PlayableBehaviourBase::GetAlive<RecordingClip>(director, "boss"), std::vector<RecordingClip*>{b});
  // The typed form also filters by class, so it finds nothing here although two behaviours are
  // alive.
  EXPECT_TRUE(PlayableBehaviourBase::GetAlive<CustomSignalBehaviour>(director, "").empty());

  director->Stop();
  EXPECT_TRUE(PlayableBehaviourBase::GetAlive(director, "").empty());
  EXPECT_EQ(a->calls.front(), "GraphStart");
  EXPECT_EQ(a->calls.back(), "GraphStop");
}

TEST_F(TimelineBehaviourTest, PauseHookTellsWhetherTheClipRanOutAtItsEnd) {
  RecordingClip* clip = AddClip<RecordingClip>(track, "a", 0.0, 1.0);
  // Keeps the timeline running to 3 s, so that at 0.5 + 1.0 = 1.5 s clip "a" has ended but the
  // director has not.
  AddClip<RecordingClip>(track, "tail", 0.0, 3.0);
  director->Play();
  director->Advance(0.5);
  director->Pause();  // inside the clip
  director->Pause();  // a second pause is ignored
  director->Play();
  director->Advance(1.0);  // leaves the clip at its end
  EXPECT_EQ(clip->calls, (std::vector<std::string>{"GraphStart", "Play", "Pause", "Play", "Pause"}));
  EXPECT_EQ(clip->pauseEnds, (std::vector<bool>{false, true}));
}

TEST_F(TimelineBehaviourTest, ExceptionInThePauseHookIsLoggedAndTheBehaviourStops) {
  RecordingClip* clip = AddClip<RecordingClip>(track, "a", 0.0, 1.0);
  clip->throwOnPause = true;
  testing_support::ConsoleCapture console;
  director->Play();
  director->Pause();
  EXPECT_EQ(console.Count(engine::LogType::Error, "OnBehaviourPause error: hook failed"), 1);
  // The behaviour counts as stopped even though its hook threw.
  EXPECT_FALSE(clip->isPlaying());

  clip->throwOnPause = false;
  clip->Clip = nullptr;  // no clip yet: the end test fails the same way
  director->Play();
  director->Pause();
  // One error from the throwing hook above and one from the missing clip.
  EXPECT_EQ(console.Count(engine::LogType::Error, "OnBehaviourPause error:"), 2);
}

TEST_F(TimelineBehaviourTest, ResetDataCallsTheHook) {
  RecordingClip* clip = AddClip<RecordingClip>(track, "a", 0.0, 1.0);
  // Nothing is played, so the hook's entry is the only one.
  clip->ResetData();
  EXPECT_EQ(clip->calls, std::vector<std::string>{"ResetData"});
}

}  // namespace
