/*
 * Tests how AnimationEventListener ties callbacks to events on animation clips. Adding a callback
 * places an event on the clip, unless one with that key is there, and files the callback in the
 * listener's own map under the same key, such as "attack_0.5". RaiseEvents plays a time range of a
 * clip on one animator, and the listener looks up the event's string parameter to call what is
 * filed there. Clips are shared between actors while maps are not, and many cases below rest on
 * that difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/lua/lua_env.h"
#include "scripting/relays/animation_event_listener.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;

class AnimationEvents : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    controller = std::make_shared<engine::RuntimeAnimatorController>();
    // The length matters: AddEvent without a time uses the end of the clip, so "attack" gets its
    // end event at 1.5.
    attack = std::make_shared<AnimationClip>("attack", 1.5f);
    idle = std::make_shared<AnimationClip>("idle", 2.0f);
    controller->animationClips = {idle, attack};
    actor = AddActor("actor");
  }

  struct Actor {
    engine::SceneObject* object;
    engine::Animator* animator;
    AnimationEventListener* listener;
  };
  Actor AddActor(std::string name) {
    engine::SceneObject* o = Make(std::move(name));
    auto* anim = o->AddComponent<engine::Animator>();
    // All actors get the same controller and so the same clip objects; an event added through one
    // is visible to the others.
    anim->runtimeAnimatorController = controller;
    return {o, anim, o->AddComponent<AnimationEventListener>()};
  }

  // A native callback that notes its tag and the key it received.
  AnimationEventListener::AnimEventDelegate Note(std::string tag) {
    // Every call builds a new delegate, even for an equal tag. A test that wants to remove a
    // callback must keep the returned value and pass that one again.
    return std::function<void(AnimationEvent*)>(
        [this, tag](AnimationEvent* e) { calls.push_back(tag + "@" + (e ? e->stringParameter : "null")); });
  }

  std::shared_ptr<engine::RuntimeAnimatorController> controller;
  std::shared_ptr<AnimationClip> attack, idle;
  Actor actor{};
  std::vector<std::string> calls;
};

TEST_F(AnimationEvents, EventKeysWriteTheTimeInTheGeneralNumberFormat) {
  // Whole numbers lose their fraction, so 2.0 becomes "2", and one third is cut to seven
  // significant digits. Adding and removing both depend on the same time giving the same key.
  const std::pair<float, const char*> cases[] = {
      {0.5f, "attack_0.5"}, {2.0f, "attack_2"}, {0.0f, "attack_0"}, {1.0f / 3.0f, "attack_0.3333333"}, {-1.25f, "attack_-1.25"}};
  for (const auto& [time, key] : cases) EXPECT_EQ(AnimationEventListener::EventKey("attack", time), key) << time;
}

TEST_F(AnimationEvents, TwoEndEventsShareOneClipEventAndFireInOrder) {
  EXPECT_TRUE(actor.listener->AddEvent("attack", Note("cb1")));
  EXPECT_TRUE(actor.listener->AddEvent("attack", Note("cb2")));
  ASSERT_EQ(attack->events().size(), 1u);
  const AnimationEvent& e = *attack->events()[0];
  EXPECT_FLOAT_EQ(e.time, 1.5f);
  EXPECT_EQ(e.functionName, "OnAnimEvent");
  EXPECT_EQ(e.stringParameter, "attack_1.5");

  // The return value counts clip events, not callbacks: one event, two calls. The event at 1.5 is
  // raised by a range that ends exactly there.
  EXPECT_EQ(actor.animator->RaiseEvents(*attack, 1.0f, 1.5f), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"cb1@attack_1.5", "cb2@attack_1.5"}));
}

TEST_F(AnimationEvents, ClipLookupsFailWithoutTheClip) {
  EXPECT_EQ(actor.listener->getAnimationClip("attack"), attack.get());
  // Clip names are case-sensitive.
  EXPECT_EQ(actor.listener->getAnimationClip("Attack"), nullptr);
  EXPECT_FALSE(actor.listener->AddEvent("run", Note("x")));
  EXPECT_FALSE(actor.listener->AddEvent("run", 0.5f, Note("x")));
  EXPECT_FALSE(actor.listener->AddEvent(static_cast<AnimationClip*>(nullptr), 0.5f, Note("x")));
  EXPECT_FALSE(actor.listener->AddListener("run", "hit", Note("x")));
  EXPECT_FALSE(actor.listener->RemoveEvent("run", 0.5f, Note("x")));
  // Failed calls must not leave an empty entry behind.
  EXPECT_TRUE(actor.listener->animEventMap().empty());
}

TEST_F(AnimationEvents, RemoveEventTakesOneOccurrenceOfItsOwnTimeOnly) {
  const auto cb = Note("cb");
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, cb));
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, cb));
  // The time is part of the key: "attack_0.25" was never filed, so the call fails and both
  // callbacks at 0.5 stay.
  EXPECT_FALSE(actor.listener->RemoveEvent("attack", 0.25f, cb));
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls.size(), 2u) << "the same callback twice is called twice";

  calls.clear();
  EXPECT_TRUE(actor.listener->RemoveEvent("attack", 0.5f, cb));
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls.size(), 1u);

  calls.clear();
  EXPECT_TRUE(actor.listener->RemoveEvent("attack", 0.5f, cb));
  // The result tells whether the key exists, not whether a callback was taken out. The first
  // removal above left one callback, the second left none, and this third one still succeeds.
  EXPECT_TRUE(actor.listener->RemoveEvent("attack", 0.5f, cb)) << "the entry stays with no listener";
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(attack->events().size(), 1u);
}

TEST_F(AnimationEvents, RemovingACallbackThatIsNotThereLeavesTheOthers) {
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("a")));
  // True again because the key "attack_0.5" exists, although the newly made delegate matches
  // nothing and "a" stays.
  EXPECT_TRUE(actor.listener->RemoveEvent("attack", 0.5f, Note("a")))
      << "a separately made native callback is another delegate";
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a@attack_0.5"}));
}

TEST_F(AnimationEvents, AddListenerBindsOnlyToEventsTheClipCarries) {
  // Put on the clip directly, as an authored event would be, with a free-form key instead of a
  // name and time.
  attack->AddEvent(AnimationEvent(0.75f, "OnAnimEvent", "hit"));
  EXPECT_FALSE(actor.listener->AddListener("attack", "swing", Note("x")));
  EXPECT_EQ(actor.listener->animEventMap().count("swing"), 0u);
  EXPECT_TRUE(actor.listener->AddListener("attack", "hit", Note("h")));
  actor.animator->RaiseEvents(*attack, 0.5f, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"h@hit"}));
  // AddListener files a callback under an existing event and adds none to the clip.
  EXPECT_EQ(attack->events().size(), 1u);
}

TEST_F(AnimationEvents, AfterRemoveAllListenersTheEventFiresToNobodyAndIsNotAddedTwice) {
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("a")));
  EXPECT_TRUE(actor.listener->RemoveAllListeners());
  // Still 1, since clearing the listener's map leaves the event on the clip.
  EXPECT_EQ(actor.animator->RaiseEvents(*attack, 0.0f, 1.0f), 1);
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("b")));
  // The new callback reuses the event already there; a second one with the same key would call "b"
  // twice.
  EXPECT_EQ(attack->events().size(), 1u);
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b@attack_0.5"}));
}

TEST_F(AnimationEvents, ASharedClipRaisesOnEveryObjectThatPlaysIt) {
  Actor other = AddActor("other");
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("first")));
  ASSERT_TRUE(other.listener->AddEvent("attack", 0.5f, Note("second")));
  EXPECT_EQ(attack->events().size(), 1u) << "the second listener finds the event on the clip";
  // The event is raised on the animator that plays, so "first", filed with the other actor's
  // listener, stays silent.
  other.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"second@attack_0.5"}));
}

TEST_F(AnimationEvents, DispatchIgnoresNullRecordsAndUnknownKeys) {
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("a")));
  actor.listener->OnAnimEvent(nullptr);
  // Its key was never filed with this listener, so the dispatch finds nothing to call.
  AnimationEvent stray(0.1f, "OnAnimEvent", "idle_0.1");
  actor.listener->OnAnimEvent(&stray);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationEvents, AListenerMayClearTheMapWhileItsEventRuns) {
  ASSERT_TRUE(actor.listener->AddEvent(
      "attack", 0.5f, std::function<void(AnimationEvent*)>([this](AnimationEvent*) {
        calls.push_back("clearing");
        // Empties the map in the middle of the dispatch. "after" must still run, so the dispatch
        // may not depend on the entry remaining in the map.
        actor.listener->RemoveAllListeners();
      })));
  ASSERT_TRUE(actor.listener->AddEvent("attack", 0.5f, Note("after")));
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"clearing", "after@attack_0.5"}));
}

TEST_F(AnimationEvents, TheAnimatorIsCachedWhileItLives) {
  EXPECT_EQ(actor.listener->animator(), actor.animator);
  engine::Object::DestroyImmediate(actor.animator);
  // The cached animator is gone and the object has no other, so the lookup gives null until a
  // replacement is added.
  EXPECT_EQ(actor.listener->animator(), nullptr);
  auto* replacement = actor.object->AddComponent<engine::Animator>();
  EXPECT_EQ(actor.listener->animator(), replacement);
}

TEST_F(AnimationEvents, ScriptsAddAndRemoveTheirFunctions) {
  engine::lua::LuaEnv env;
  env.SetGlobal("listener", actor.listener);
  // Covers the three ways to add from Lua: name with time, name alone for the clip's end, and a
  // clip object with time.
  ASSERT_TRUE(env.DoString(R"(
    seen = {}
    function onHit(e) seen[#seen + 1] = e.stringParameter .. "/" .. e.functionName .. "/" .. e.time end
    assert(listener:AddEvent("attack", 0.5, onHit))
    assert(listener:AddEvent("attack", onHit))
    assert(listener:AddEvent(listener:getAnimationClip("idle"), 1, onHit))
    assert(not listener:AddEvent("run", onHit))
    assert(listener.animator.speed == 1)
  )"));
  actor.animator->RaiseEvents(*attack, 0.0f, 2.0f);
  actor.animator->RaiseEvents(*idle, 0.0f, 2.0f);
  auto seen = env.DoString("return table.concat(seen, ',')");
  ASSERT_TRUE(seen);
  // The key writes the time 1 without a fraction, while Lua prints the number field e.time as 1.0.
  EXPECT_EQ(seen->at(0).AsString(), "attack_0.5/OnAnimEvent/0.5,attack_1.5/OnAnimEvent/1.5,idle_1/OnAnimEvent/1.0");

  // Passing the same Lua function again does match the filed one, unlike two separate Note
  // delegates.
  ASSERT_TRUE(env.DoString(R"(
    seen = {}
    assert(listener:RemoveEvent("attack", 0.5, onHit))
    assert(not listener:RemoveEvent("attack", 0.25, onHit))
  )"));
  // The range stops at 1.0 because onHit is still filed for the end event at 1.5.
  actor.animator->RaiseEvents(*attack, 0.0f, 1.0f);
  auto after = env.DoString("return #seen");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->at(0).AsNumber(), 0);
}

}  // namespace
