/*
 * Drives the signal registry directly, then through timeline clips, with callbacks that record
 * what reaches them. A registration is stored under a key made from a director and a message name
 * and gets a numeric id; Notify finds the callback by director and name, while Remove takes the
 * id. The registry is static, so the fixture empties it around each test and the expected ids
 * count from 0. The clip tests play a timeline on the first director, and its clips send signals
 * as time enters or leaves them. The last two register Lua callbacks, which depend on their
 * environment staying open.
 */
#include <gtest/gtest.h>

#include "platform/lua/lua_env.h"
#include "platform/timeline/director.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "timeline_clips.h"
#include "ui/timeline/custom_signal_behaviour.h"
#include "ui/timeline/signal_manager.h"
#include "ui/timeline/timeline_bindings.h"

namespace {

using timeline_testing::AddClip;
using SignalClip = CustomSignalBehaviour;
using testing_support::ConsoleCapture;
using engine::LogType;

class SignalTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Ids restart at 0 only after RemoveAll, and several tests compare against literal ids.
    SignalManager::RemoveAll();
    engine::Director::RegisterType();
    first = Make("first")->AddComponent<engine::Director>();
    second = Make("second")->AddComponent<engine::Director>();
  }
  void TearDown() override {
    SignalManager::RemoveAll();
    EngineTest::TearDown();
  }
  // The callback keeps a bare pointer to the log, so the log must outlive any Notify that can
  // reach it. Entries read "who:text", for example "a:p", and an empty text leaves "a:".
  SignalManager::Callback Recorder(std::vector<std::string>* log, std::string who) {
    return [log, who](PlayableBehaviourBase*, const std::string& text) { log->push_back(who + ":" + text); };
  }
  engine::Director* first = nullptr;
  engine::Director* second = nullptr;
  // A sender for direct Notify calls, which refuse a null one. It belongs to no timeline.
  SignalClip behaviour;
};

TEST_F(SignalTest, KeyIsDirectorHashCodeAndMessageName) {
  // A director with instance id 12 would give the key "12-hit".
  EXPECT_EQ(SignalManager::KeyOf(first, "hit"), std::to_string(first->GetInstanceID()) + "-hit");
}

TEST_F(SignalTest, RegisterRejectsMissingInputWithMinusOne) {
  std::vector<std::string> log;
  EXPECT_EQ(SignalManager::Register(first, "", Recorder(&log, "a")), -1);
  EXPECT_EQ(SignalManager::Register(nullptr, "hit", Recorder(&log, "a")), -1);
  EXPECT_EQ(SignalManager::Register(first, "hit", nullptr), -1);
  // A refused call stores nothing and uses up no id: the first valid registration below still gets
  // 0.
  EXPECT_TRUE(SignalManager::KVWithIDs.empty());
  EXPECT_EQ(SignalManager::Register(first, "hit", Recorder(&log, "a")), 0);
}

TEST_F(SignalTest, SameKeyOverridesAndKeepsItsId) {
  std::vector<std::string> log;
  ConsoleCapture console;
  const int64_t id = SignalManager::Register(first, "hit", Recorder(&log, "old"));
  // The key is the same, so the callback is swapped under the old id, and a caller who saved that
  // id can still remove the new callback.
  EXPECT_EQ(SignalManager::Register(first, "hit", Recorder(&log, "new")), id);
  EXPECT_EQ(console.Count(LogType::Warning, "already exists, the value will be override by the new value"), 1);
  SignalManager::Notify(first, "hit", &behaviour, "p");
  EXPECT_EQ(log, std::vector<std::string>{"new:p"});
}

TEST_F(SignalTest, OneMessageOnTwoDirectorsReachesOnlyItsOwnCallback) {
  std::vector<std::string> log;
  const int64_t a = SignalManager::Register(first, "hit", Recorder(&log, "first"));
  const int64_t b = SignalManager::Register(second, "hit", Recorder(&log, "second"));
  // The keys differ in their director part, so the same name can be registered once per director
  // without an override.
  EXPECT_NE(a, b);
  SignalManager::Notify(first, "hit", &behaviour, "x");
  EXPECT_EQ(log, std::vector<std::string>{"first:x"});
}

TEST_F(SignalTest, RemoveAndRemoveAll) {
  std::vector<std::string> log;
  ConsoleCapture console;
  const int64_t a = SignalManager::Register(first, "a", Recorder(&log, "a"));
  SignalManager::Register(first, "b", Recorder(&log, "b"));
  SignalManager::Remove(a);
  // No registration has id 99; removing it must leave "b" in place.
  SignalManager::Remove(99);
  // "a" is gone, so this call only logs the warning counted below, while "b" still gets its empty
  // text.
  SignalManager::Notify(first, "a", &behaviour, "");
  SignalManager::Notify(first, "b", &behaviour, "");
  EXPECT_EQ(log, std::vector<std::string>{"b:"});
  EXPECT_EQ(console.Count(LogType::Warning, "signal name:a not exists"), 1);
  // Ids are never reused until everything is dropped.
  EXPECT_EQ(SignalManager::Register(first, "c", Recorder(&log, "c")), 2);
  SignalManager::RemoveAll();
  EXPECT_EQ(SignalManager::Register(first, "c", Recorder(&log, "c")), 0);
}

TEST_F(SignalTest, NotifyWarnsOnBadInputAndMissingEvents) {
  ConsoleCapture console;
  SignalManager::Notify(first, "", &behaviour, "");
  SignalManager::Notify(nullptr, "hit", &behaviour, "");
  SignalManager::Notify(first, "hit", nullptr, "");
  // Each call lacks one of the three required arguments, and each logs the same combined warning.
  EXPECT_EQ(console.Count(LogType::Warning, "Notify::::::string.IsNullOrEmpty(msgName) || pd == null || pb == null"), 3);
  // A key whose id lost its callback names the message, not the key.
  SignalManager::KVWithIDs.emplace(SignalManager::KeyOf(first, "orphan"), std::make_pair(first, int64_t{7}));
  // Id 7 stands in the key table but has no callback, so the lookup by key succeeds and the one by
  // id fails.
  SignalManager::Notify(first, "orphan", &behaviour, "");
  EXPECT_EQ(console.Count(LogType::Warning, "event signal name:orphan not exists"), 1);
}

// a, b and c get ids 0, 1 and 2. Erasing only b's callback leaves its key behind, and a Seq above
// NeedResetCnt makes the next Register renumber first: b's key is dropped, a and c move to 0 and
// 1, and d gets 2. An id saved before a renumbering may therefore name another registration
// afterwards.
TEST_F(SignalTest, RenumberingKeepsLiveRegistrationsFromZero) {
  std::vector<std::string> log;
  SignalManager::Register(first, "a", Recorder(&log, "a"));
  const int64_t b = SignalManager::Register(first, "b", Recorder(&log, "b"));
  SignalManager::Register(first, "c", Recorder(&log, "c"));
  SignalManager::Event.erase(b);
  SignalManager::Seq = SignalManager::NeedResetCnt + 1;
  EXPECT_EQ(SignalManager::Register(first, "d", Recorder(&log, "d")), 2);
  EXPECT_EQ(SignalManager::KVWithIDs.size(), 3u);
  // c is still found by director and name although its id has changed.
  SignalManager::Notify(first, "c", &behaviour, "");
  EXPECT_EQ(log, std::vector<std::string>{"c:"});
}

TEST_F(SignalTest, CallbackMayRemoveItselfDuringNotify) {
  int calls = 0;
  int64_t id = -1;
  // The lambda captures id by reference because the value is known only once Register has
  // returned; by the time Notify runs it, id is set. The callback removes its own entry while it
  // is still executing, so Notify must not depend on that entry afterwards.
  id = SignalManager::Register(first, "once", [&](PlayableBehaviourBase*, const std::string&) {
    ++calls;
    SignalManager::Remove(id);
  });
  SignalManager::Notify(first, "once", &behaviour, "");
  SignalManager::Notify(first, "once", &behaviour, "");
  EXPECT_EQ(calls, 1);
}

// Adds a timeline with one empty track to the first director; each test places its own clips.
class SignalClipTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    first->playableAsset = &asset;
    track = asset.AddTrack("signals");
  }
  void TearDown() override {
    // Stopping comes first, so clips end while their registrations are still there.
    first->Stop();
    SignalTest::TearDown();
  }
  engine::TimelineAsset asset;
  engine::TrackAsset* track = nullptr;
};

// The clip spans 1 to 2 and is also the end of the timeline. Pausing at 1.5 interrupts the clip
// without finishing it, so nothing may be sent; the next step would reach 2.5, passes the end at
// 2, sends the signal once and ends playback.
TEST_F(SignalClipTest, ClipAtTheEndFiresWhenTimeReachesItsEndNotWhenPausedInside) {
  SignalClip* clip = AddClip<SignalClip>(track, "s", 1.0, 1.0);
  clip->MsgName = "done";
  clip->Params = "p";
  clip->ExecAtBeginFrame = false;
  std::vector<std::string> log;
  SignalManager::Register(first, "done", Recorder(&log, "cb"));
  first->Play();
  first->Advance(1.5);
  first->Pause();
  EXPECT_TRUE(log.empty());
  first->Play();
  first->Advance(1.0);  // the timeline's end
  EXPECT_EQ(log, std::vector<std::string>{"cb:p"});
  EXPECT_FALSE(first->isPlaying());
}

// The step to 0.6 enters the clip at 0.5. The callback already sees a paused director, so with
// PauseAfterExec the pause comes before the notification.
TEST_F(SignalClipTest, ClipAtItsStartMayPauseTheDirectorFirst) {
  SignalClip* clip = AddClip<SignalClip>(track, "s", 0.5, 1.0);
  clip->MsgName = "stop";
  clip->PauseAfterExec = true;
  // Starts as true so that the test also fails if the callback never runs.
  bool playingAtCall = true;
  SignalManager::Register(first, "stop", [&](PlayableBehaviourBase* b, const std::string&) {
    EXPECT_EQ(b, clip);
    playingAtCall = first->isPlaying();
  });
  first->Play();
  first->Advance(0.6);
  EXPECT_FALSE(playingAtCall);
}

// Callbacks run in the middle of Advance, and they may tear down the graph or evaluate it again
// from there. The first part stops the director from inside a clip's start; the second jumps from
// "skip" into "late" by a nested Evaluate.
TEST_F(SignalClipTest, ACallbackMayStopOrMoveTheDirectorInsideItsEvaluation) {
  SignalClip* stop = AddClip<SignalClip>(track, "stop", 0.5, 1.0);
  stop->MsgName = "stop";
  SignalClip* skip = AddClip<SignalClip>(asset.AddTrack("more"), "skip", 2.0, 1.0);
  skip->MsgName = "skip";
  SignalClip* late = AddClip<SignalClip>(asset.AddTrack("late"), "late", 4.0, 1.0);
  late->MsgName = "late";
  std::vector<std::string> log;
  SignalManager::Register(first, "stop", [&](PlayableBehaviourBase*, const std::string&) {
    log.push_back("stop");
    first->Stop();
  });
  SignalManager::Register(first, "skip", [&](PlayableBehaviourBase*, const std::string&) {
    log.push_back("skip");
    // The new time must survive the outer Advance, which was on its way to 2.1; the test expects
    // 4.5 at the end.
    first->set_time(4.5);
    first->Evaluate();
  });
  SignalManager::Register(first, "late", Recorder(&log, "late"));
  first->Play();
  first->Advance(0.6);
  EXPECT_EQ(log, std::vector<std::string>{"stop"});
  EXPECT_FALSE(first->hasGraph());
  log.clear();
  // 1.9 lies behind the "stop" clip, which ends at 1.5, so that callback does not fire again, and
  // just before "skip" at 2.
  first->set_time(1.9);
  first->Play();
  first->Advance(0.2);  // into "skip", which moves on into "late"
  EXPECT_EQ(log, (std::vector<std::string>{"skip", "late:"}));
  EXPECT_DOUBLE_EQ(first->time(), 4.5);
  EXPECT_TRUE(skip->isPlaying() == false && late->isPlaying());
}

TEST_F(SignalClipTest, LuaReceivesSignalsByDirectorAndNameUntilRemoved) {
  // The classes are bound before the environment is created, so that its scripts can see them.
  BindTimelineClasses();
  SignalClip* clip = AddClip<SignalClip>(track, "s", 0.0, 1.0);
  clip->MsgName = "hit";
  clip->Params = "boss";
  clip->Tag = "sig";
  engine::lua::LuaEnv env;
  env.SetGlobal("first", first);
  env.SetGlobal("second", second);
  ASSERT_TRUE(env.DoString(R"(
    got = {}
    id = SignalManager.Register(first, "hit", function(b, text) got[#got + 1] = b.Tag .. ":" .. text end)
    other = SignalManager.Register(second, "hit", function() got[#got + 1] = "wrong" end)
    bad = SignalManager.Register(first, "", function() end)
  )"));
  EXPECT_EQ(env.GetGlobal<int64_t>("bad"), -1);
  // The clip starts at 0, so Play alone sends the signal and no Advance is needed.
  first->Play();
  // The text arrives as the second argument and the clip as the first, giving "sig:boss". The key
  // table holds two entries, since the registration with an empty name was refused.
  EXPECT_TRUE(env.DoString(R"(
    assert(#got == 1 and got[1] == "sig:boss", tostring(got[1]))
    assert(#PlayableBehaviourBase.GetAlive(first) == 1)
    assert(PlayableBehaviourBase.GetAlive(first, "sig")[1].Clip.displayName == "s")
    local n = 0
    for k, v in pairs(SignalManager.KVWithIDs) do n = n + 1 end
    assert(n == 2)
    SignalManager.Remove(id)
  )"));
  first->Stop();
  ConsoleCapture console;
  // A fresh run enters the clip again, but its id has been removed, so Lua is not called and a
  // warning is logged.
  first->Play();
  EXPECT_TRUE(env.DoString("assert(#got == 1)"));
  EXPECT_EQ(console.Count(LogType::Warning, "signal name:hit not exists"), 1);
}

// The registration outlives the Lua environment that owns its function. A later signal must end in
// a warning and must not call into the closed state.
TEST_F(SignalClipTest, SignalAfterTheEnvClosedIsALoggedNoOp) {
  BindTimelineClasses();
  SignalClip* clip = AddClip<SignalClip>(track, "s", 0.0, 1.0);
  clip->MsgName = "hit";
  {
    engine::lua::LuaEnv env;
    env.SetGlobal("first", first);
    ASSERT_TRUE(env.DoString(R"(SignalManager.Register(first, "hit", function() error("must not run") end))"));
  }
  // Closing the environment does not unregister: the entry is still there for Play to find.
  ASSERT_EQ(SignalManager::KVWithIDs.size(), 1u);
  ConsoleCapture console;
  first->Play();
  EXPECT_EQ(console.Count(LogType::Error, "must not run"), 0);
  EXPECT_EQ(console.Count(LogType::Warning, "environment was closed"), 1);
}

}  // namespace
