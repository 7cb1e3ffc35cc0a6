// Timeline assets read from files: tracks and clips, signal clips with their
// fields, a director's asset set by a template, play stepped by the frame
// loop, and files the loader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_env.h"
#include "platform/timeline/director.h"
#include "support/app_package.h"
#include "support/console_capture.h"
#include "ui/timeline/custom_signal_behaviour.h"
#include "ui/timeline/signal_manager.h"
#include "ui/timeline/timeline_bindings.h"
#include "ui/timeline/timeline_test.h"

namespace {

using engine::Director;
using engine::TimelineAsset;
using testing_support::ConsoleCapture;

// The times tell the tracks apart: "start" runs from 0.25 to 0.5, "end" from 1 to 1.5 and "plain"
// from 0.5 to 1.5, while the muted clip alone lasts to 2. The muted clip sends the same message as
// the others, so it would be heard if muting failed.
constexpr const char* kIntro = R"({"type": "TimelineAsset", "tracks": [
  {"name": "Signals", "clips": [
    {"type": "CustomSignalClip", "displayName": "start", "start": 0.25, "duration": 0.25,
     "fields": {"MsgName": "go", "Params": "first"}},
    {"type": "CustomSignalClip", "displayName": "end", "start": 1, "duration": 0.5,
     "fields": {"MsgName": "go", "Params": "last", "ExecAtBeginFrame": false}}]},
  {"name": "Quiet", "muted": true, "clips": [
    {"type": "CustomSignalClip", "start": 0, "duration": 2, "fields": {"MsgName": "go", "Params": "muted"}}]},
  {"name": "Marks", "clips": [{"displayName": "plain", "start": 0.5, "duration": 1}]}
]})";

// Writes the intro timeline and a template whose director points at it, and collects what the
// signal listeners hear. Registrations are held by SignalManager, outside the fixture, so they are
// cleared before and after a test; one left over could call into a fixture that is gone.
class TimelineAssetTest : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    SignalManager::RemoveAll();
    Write("cuts/intro.timeline", kIntro);
    Write("Cutscene.prefab", R"({"type": "Template", "root": {"name": "Cutscene", "components": [
      {"type": "Timeline.Director", "fields": {"playableAsset": {"asset": "cuts/intro.timeline"}}}]}})");
  }
  void TearDown() override {
    SignalManager::RemoveAll();
    AppPackageTest::TearDown();
  }
  std::vector<std::string> heard;
  // Entries read displayName:text, such as "start:first". The callback keeps the fixture's pointer
  // and reads b->Clip, so both must be alive when a signal fires.
  SignalManager::Callback Listener() {
    return [this](PlayableBehaviourBase* b, const std::string& text) {
      heard.push_back(b->Clip->displayName + ":" + text);
    };
  }
};

TEST_F(TimelineAssetTest, AFileGivesTracksClipsAndSignalBehavioursWithTheirFields) {
  // The resource name leaves out the extension of the file written in SetUp.
  auto asset = engine::Resources::Load<TimelineAsset>("cuts/intro");
  ASSERT_TRUE(asset);
  ASSERT_EQ(asset->tracks().size(), 3u);
  EXPECT_EQ(asset->tracks()[0]->name(), "Signals");
  EXPECT_TRUE(asset->tracks()[1]->muted);
  // The muted track counts towards the duration: the clips on the other tracks end by 1.5, its own
  // at 2.
  EXPECT_DOUBLE_EQ(asset->duration(), 2.0);
  const auto& clips = asset->tracks()[0]->clips();
  ASSERT_EQ(clips.size(), 2u);
  auto* end = dynamic_cast<CustomSignalBehaviour*>(clips[1]->behaviour.get());
  ASSERT_TRUE(end);
  // The behaviour points back at the clip that owns it, which Listener relies on.
  EXPECT_EQ(end->Clip, clips[1].get());
  EXPECT_EQ(end->MsgName, "go");
  EXPECT_EQ(end->Params, "last");
  EXPECT_FALSE(end->ExecAtBeginFrame);
  // The file leaves out PauseAfterExec here and ExecAtBeginFrame on the start clip, so this check
  // and the next show the defaults, false and true.
  EXPECT_FALSE(end->PauseAfterExec);
  EXPECT_TRUE(dynamic_cast<CustomSignalBehaviour*>(clips[0]->behaviour.get())->ExecAtBeginFrame);
  const auto& plain = asset->tracks()[2]->clips();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0]->displayName, "plain");
  // A clip without a type is kept but has no behaviour, so code that walks the clips must test the
  // pointer.
  EXPECT_FALSE(plain[0]->behaviour);
}

TEST_F(TimelineAssetTest, ADirectorFromATemplatePlaysItsAssetByGameTime) {
  auto cutscene = engine::Resources::Load<engine::Template>("Cutscene");
  ASSERT_TRUE(cutscene);
  engine::SceneObject* root = cutscene->Instantiate();
  ASSERT_TRUE(root);
  auto* director = root->GetComponent<Director>();
  ASSERT_TRUE(director && director->playableAsset);
  EXPECT_EQ(director->playableAsset->tracks().size(), 3u);
  // Registered before Play, so that the signal at 0.25 s finds a listener. A result of 0 or more
  // is an id.
  ASSERT_GE(SignalManager::Register(director, "go", Listener()), 0);

  director->Play();
  for (int i = 0; i < 5; ++i) engine::Engine::Tick(0.1f);  // 0.5 s: through the start clip
  // The muted clip starts at 0 and sends "go" too; a single entry shows that it was skipped.
  EXPECT_EQ(heard, std::vector<std::string>{"start:first"});
  director->Pause();
  for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.1f);  // paused: time stands
  // Steps of 0.1f add up with rounding errors, hence the tolerance.
  EXPECT_NEAR(director->time(), 0.5, 1e-4);
  director->Play();
  for (int i = 0; i < 12; ++i) engine::Engine::Tick(0.1f);  // past the end clip's end at 1.5 s
  // The time is now about 0.5 + 1.2 = 1.7 s, past the end clip but short of the duration of 2, so
  // the stop comes only with the ticks below.
  EXPECT_EQ(heard, (std::vector<std::string>{"start:first", "end:last"}));
  // The timeline ran out (2 s) and stopped: rewound, no graph.
  for (int i = 0; i < 5; ++i) engine::Engine::Tick(0.1f);
  EXPECT_FALSE(director->isPlaying());
  EXPECT_FALSE(director->hasGraph());
  EXPECT_EQ(director->time(), 0.0);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TimelineAssetTest, FilesThatDoNotFitAreRefusedWithAnError) {
  struct Case {
    const char* body;
    const char* why;
  };
  // Each body breaks one rule, and the text beside it is the part of the log message that names
  // it. Values are not converted: "1" is no number for duration, "10" is none for JumpTo, and 1.5
  // is not rounded for LoopTimes.
  const Case cases[] = {
      {R"({"type": "TimelineAsset", "tracks": [{"clips": [{"type": "Nope"}]}]})", "unknown clip type \"Nope\""},
      {R"({"type": "TimelineAsset", "tracks": {}})", "'tracks' is not a list"},
      {R"({"type": "TimelineAsset", "tracks": [{"name": "a", "clips": [{"start": -1}]}]})", "'start' is negative"},
      {R"({"type": "TimelineAsset", "tracks": [{"name": "a", "clips": [{"duration": "1"}]}]})",
       "'duration' is not a number"},
      {R"({"type": "TimelineAsset", "tracks": [{"clips": [{"type": "CustomSignalClip", "fields": {"MsgName": 3}}]}]})",
       "CustomSignalClip: 'MsgName' is not a text"},
      {R"({"type": "TimelineAsset", "tracks": [{"clips": [{"type": "CustomSignalClip",
           "fields": {"PauseAfterExec": "yes"}}]}]})",
       "'PauseAfterExec' is not a bool"},
      {R"({"type": "TimelineAsset", "tracks": [{"clips": [{"type": "LoopControlClip", "fields": {"LoopTimes": 1.5}}]}]})",
       "LoopControlClip: 'LoopTimes' is not a 32-bit whole number"},
      {R"({"type": "TimelineAsset", "tracks": [{"clips": [{"type": "LoopControlClip", "fields": {"JumpTo": "10"}}]}]})",
       "'JumpTo' is not a number"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new path for each case, so that no load can be answered by an earlier case's file.
    const std::string rel = "bad/" + std::to_string(n++) + ".timeline";
    Write(rel, c.body);
    // Made anew in each round, so the count of 1 covers this case alone: a refusal is logged once.
    ConsoleCapture console;
    // The extension ".timeline" has nine characters; cutting them turns "bad/0.timeline" into the
    // name "bad/0".
    EXPECT_FALSE(engine::Resources::Load<TimelineAsset>(rel.substr(0, rel.size() - 9))) << c.body;
    EXPECT_EQ(console.Count(engine::LogType::Error, c.why), 1) << c.body;
  }
}

TEST_F(TimelineAssetTest, ScriptsReplaceTheRegistrationKeysAndSignalsFollowThem) {
  BindTimelineClasses();
  auto cutscene = engine::Resources::Load<engine::Template>("Cutscene");
  auto* director = cutscene->Instantiate()->GetComponent<Director>();
  engine::lua::LuaEnv env;
  env.SetGlobal("pd", director);
  // A registration key is the director's instance id, a dash and the message name.
  env.SetGlobal("prefix", std::to_string(director->GetInstanceID()) + "-");
  // Register returns an id, and KVWithIDs maps keys to ids. The script edits the table and assigns
  // it back: "go" then holds the second id and "other" is removed, which leaves one entry and no
  // key for the first function.
  ASSERT_TRUE(env.DoString(R"(
    got = {}
    local a = SignalManager.Register(pd, "go", function(b, text) got[#got + 1] = "a:" .. text end)
    local b = SignalManager.Register(pd, "other", function(b, text) got[#got + 1] = "b:" .. text end)
    -- "go" now reaches the second registration's function; "other" is gone.
    local ids = SignalManager.KVWithIDs
    ids[prefix .. "other"] = nil
    ids[prefix .. "go"] = b
    SignalManager.KVWithIDs = ids
    local n = 0
    for _ in pairs(SignalManager.KVWithIDs) do n = n + 1 end
    assert(n == 1, n)
    assert(pd.playableAsset.duration == 2)
  )"));
  director->Play();
  // Moves the director by 0.3 s without a frame, past the start clip at 0.25 but short of the end
  // clip at 1. The "b:" before the text proves that the second function was called.
  director->Advance(0.3);
  EXPECT_TRUE(env.DoString(R"(assert(#got == 1 and got[1] == "b:first", tostring(got[1])))"));
  // Another asset stops what plays (the graph holds the old asset's clips).
  EXPECT_TRUE(env.DoString(R"(
    local asset = pd.playableAsset
    pd.playableAsset = asset
    assert(pd.isPlaying)
    pd.playableAsset = nil
    assert(not pd.isPlaying and pd.time == 0 and pd.playableAsset == nil)
  )"));
}

// Hit groups with one signal clip each ("h1", "h2", ...), and a track that
// is no hit group.
std::string HitClip(const std::string& name, double start, double duration) {
  // The clip sends "hit" with its own name as the text, so Listener records "h1:h1" for h1.
  // std::to_string writes 0.3 as 0.300000, which JSON accepts. The name is pasted in as it is, so
  // it must hold no quotes or backslashes.
  return R"({"type": "CustomSignalClip", "displayName": ")" + name + R"(", "start": )" + std::to_string(start) +
         R"(, "duration": )" + std::to_string(duration) + R"(, "fields": {"MsgName": "hit", "Params": ")" + name +
         R"("}})";
}
// Takes one or more HitClip results joined by commas, without the brackets. They go on a child
// track, so the group has no clips directly on it.
std::string HitGroup(const std::string& name, const std::string& clips) {
  return R"({"name": ")" + name + R"(", "children": [{"name": "a", "clips": [)" + clips + "]}]}";
}

TEST_F(TimelineAssetTest, TimelineTestPlaysTheFirstTheChosenAndTheLastHitThenJumpsToTheLast) {
  // h1 runs from 0 to 0.3, h2 from 0.1 to 0.5, h2b from 0.6 to 1, h3 from 0.2 to 0.5 and h7 from 3
  // to 3.5. The gap before 3 makes the jump visible: the 1.3 s of frames up to that check could
  // not reach h7 by plain play.
  Write("cuts/hits.timeline", R"({"type": "TimelineAsset", "tracks": [)" +
                                  HitGroup("hit1", HitClip("h1", 0, 0.3)) + "," +
                                  HitGroup("hit2", HitClip("h2", 0.1, 0.4) + "," + HitClip("h2b", 0.6, 0.4)) + "," +
                                  HitGroup("hit3", HitClip("h3", 0.2, 0.3)) + "," +
                                  HitGroup("hit7", HitClip("h7", 3, 0.5)) + "," +
                                  R"({"name": "other", "clips": [)" + HitClip("o", 0, 0.2) + "]}]}");
  for (int second : {2, 3}) {
    SCOPED_TRACE(second);
    // What was heard and registered outlasts the loop body, so the second round has to start by
    // dropping both.
    heard.clear();
    SignalManager::RemoveAll();
    Write("Hits.prefab", R"({"type": "Template", "root": {"name": "Hits", "components": [
      {"type": "Timeline.Director", "fields": {"playableAsset": {"asset": "cuts/hits.timeline"}}},
      {"type": "TimelineTest", "fields": {"secondNum": )" + std::to_string(second) + "}}]}}");
    // The second round writes another secondNum to the same path. Without unloading, the template
    // from the first round could be handed out again.
    engine::Resources::UnloadUnusedAssets();
    auto hits = engine::Resources::Load<engine::Template>("Hits");
    ASSERT_TRUE(hits);
    engine::SceneObject* root = hits->Instantiate();
    auto* test = root->GetComponent<TimelineTest>();
    auto* director = root->GetComponent<Director>();
    ASSERT_TRUE(test && director);
    // The test does not call Play, since TimelineTest starts the director; the listener is
    // therefore registered before the first tick.
    SignalManager::Register(director, "hit", Listener());
    for (int i = 0; i < 3; ++i) engine::Engine::Tick(0.1f);
    EXPECT_EQ(test->director.Get(), director);
    // The four hit groups are collected; "other" is not among them, although it plays.
    ASSERT_EQ(test->hitTrackAssetDic.size(), 4u);
    // An entry holds the start of the group's first clip and the end of its last: h2 starts at 0.1
    // and h2b ends at 0.6 + 0.4 = 1.
    EXPECT_EQ(test->hitTrackAssetTimeDic["hit2"], (std::vector<double>{0.1, 1.0}));
    EXPECT_EQ(test->hitTrackAssetTimeDic["hit7"], (std::vector<double>{3.0, 3.5}));
    EXPECT_TRUE(director->isPlaying());
    EXPECT_LT(director->time(), 0.5);
    // The last clip end of the chosen hit passes (1 s, or 0.5 s for hit3), then the time is at hit7.
    for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.1f);
    EXPECT_GE(director->time(), 3.0);
    // h1 and o are heard in both rounds. Of hit2 and hit3 only the chosen one is heard, although
    // their times overlap.
    const std::vector<std::string> want =
        second == 2 ? std::vector<std::string>{"h1:h1", "o:o", "h2:h2", "h2b:h2b", "h7:h7"}
                    : std::vector<std::string>{"h1:h1", "o:o", "h3:h3", "h7:h7"};
    EXPECT_EQ(heard, want);
    // Held at the end, not stopped.
    for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.1f);
    EXPECT_TRUE(director->isPlaying());
    // 3.5 is where h7 and the whole timeline end; another second of frames leaves the time exactly
    // there.
    EXPECT_DOUBLE_EQ(director->time(), 3.5);
    // Destroyed before the next round, so that this director does not go on playing beside the new
    // one.
    engine::Object::DestroyImmediate(root);
  }
}

}  // namespace
