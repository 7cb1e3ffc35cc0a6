// The scripts' index of a director's tracks and clips, driven from Lua.
#include <gtest/gtest.h>

#include <memory>

#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/timeline/director.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "ui/timeline/timeline_bindings.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

// Builds a timeline with the awkward cases for a name index: two tracks called "hits", a clip name
// that repeats within and across them, and a clip with no name. The "fx" track is the plain case.
class TimelineWrapperTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Both sets of bindings must be in place before the environment is made below.
    engine::lua::BindEngineClasses();
    BindTimelineClasses();
    director = Make("cut")->AddComponent<engine::Director>();
    director->playableAsset = &asset;
    engine::TrackAsset* hits = asset.AddTrack("hits");
    hits->AddClip("boom", 0.0, 1.0);
    hits->AddClip("", 1.0, 1.0);
    hits->AddClip("boom", 2.0, 1.0);
    engine::TrackAsset* again = asset.AddTrack("hits");
    again->AddClip("boom", 3.0, 1.0);
    asset.AddTrack("fx")->AddClip("glow", 0.0, 2.0);
    env = std::make_unique<engine::lua::LuaEnv>();
    env->SetGlobal("director", director);
  }
  engine::TimelineAsset asset;
  engine::Director* director = nullptr;
  // Made once the classes are bound.
  std::unique_ptr<engine::lua::LuaEnv> env;
};

TEST_F(TimelineWrapperTest, IndexesTracksByStreamNameAndClipsByDisplayName) {
  ConsoleCapture console;
  // The three "boom" clips start at 0, 2 and 3, the last from the second "hits" track. A name that
  // is missing, empty or on another track gives nil, not an empty table. The rawequal check asks
  // for the same Lua object, so a track can be compared or used as a table key.
  ASSERT_TRUE(env->DoString(R"(
    local w = TimelineWrapper.InitPlayableDirectorInfo(director)
    local hits = w:GetTrackAsset("hits")
    assert(hits.name == "hits" and w:GetTrackAsset("fx").name == "fx")
    assert(w:GetTrackAsset("") == nil and w:GetTrackAsset("none") == nil)
    -- Clips of both "hits" tracks gather under one name, in order; unnamed ones are left out.
    local booms = w:GetClipAsset("hits", "boom")
    assert(#booms == 3 and booms[1].start == 0 and booms[2].start == 2 and booms[3].start == 3)
    assert(w:GetClipAsset("hits", "") == nil and w:GetClipAsset("", "boom") == nil and w:GetClipAsset("fx", "boom") == nil)
    local binding = w:GetPlayableBinding(hits)
    assert(binding.streamName == "hits" and rawequal(binding.sourceObject, hits))
    assert(w:GetPlayableBinding(nil) == nil)
  )"));
  // The second "hits" track causes one warning, yet its clips are still gathered.
  EXPECT_EQ(console.Count(LogType::Warning, "[initPlayableDirectorInfo] trackAssets hits already exists!"), 1);
}

TEST_F(TimelineWrapperTest, NoDirectorGivesNoWrapper) {
  ConsoleCapture console;
  // A nil director is answered with nil and a warning; the script does not fail.
  ASSERT_TRUE(env->DoString("assert(TimelineWrapper.InitPlayableDirectorInfo(nil) == nil)"));
  EXPECT_EQ(console.Count(LogType::Warning, "InitPlayableDirectorInfo pd is null"), 1);
}

}  // namespace
