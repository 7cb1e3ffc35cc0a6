/*
 * Sends engine contact messages to a scene object and checks what its ColliderCollision relay
 * hands to the callbacks set on it, from C++ and from Lua. The fixture puts the relay on one
 * object and keeps a component of a second object as the thing being touched. Tests set callbacks,
 * send messages and compare a log or counter at once, with no frame ticked in between. Collision
 * messages carry a Collision record, trigger messages the other component itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lua/lua_env.h"
#include "platform/object/engine_message.h"
#include "scripting/relays/collider_collision.h"
#include "support/engine_fixture.h"

namespace {

namespace m = engine::messages;

class Contacts : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    self = Make("self");
    relay = self->AddComponent<ColliderCollision>();
    other = Make("other");
    // A plain Behaviour is enough to act as the other collider here, since the messages need just
    // a Component.
    otherCollider = other->AddComponent<engine::Behaviour>();
  }
  engine::SceneObject* self = nullptr;
  ColliderCollision* relay = nullptr;
  engine::SceneObject* other = nullptr;
  engine::Component* otherCollider = nullptr;
};

TEST_F(Contacts, EachContactKindReachesItsOwnCallback) {
  std::vector<std::string> log;
  auto coll = [&log](std::string tag) {
    return std::function<void(engine::Collision*)>([&log, tag](engine::Collision* c) {
      log.push_back(tag + ":" + (c && c->sceneObject() ? c->sceneObject()->name() : "none"));
    });
  };
  auto trig = [&log](std::string tag) {
    return std::function<void(engine::Component*)>(
        [&log, tag](engine::Component* c) { log.push_back(tag + ":" + (c ? c->name() : "none")); });
  };
  relay->OnCollEnter(coll("ce"));
  relay->OnCollStay(coll("cs"));
  relay->OnCollExit(coll("cx"));
  relay->OnTrigEnter(trig("te"));
  relay->OnTrigStay(trig("ts"));
  relay->OnTrigExit(trig("tx"));

  // The record wraps the other component, so its sceneObject() leads to the object named other;
  // the trigger log gets the same name from the component directly.
  engine::Collision hit(otherCollider);
  for (auto name : {m::kOnCollisionEnter, m::kOnCollisionStay, m::kOnCollisionExit}) {
    engine::SendEngineMessage(*self, name, {&hit});
  }
  for (auto name : {m::kOnTriggerEnter, m::kOnTriggerStay, m::kOnTriggerExit}) {
    engine::SendEngineMessage(*self, name, {otherCollider});
  }
  // The 2D variant must not reach the OnCollEnter callback: seven messages are sent, six entries
  // are expected.
  engine::SendEngineMessage(*self, m::kOnCollisionEnter2D, {&hit});
  EXPECT_EQ(log, (std::vector<std::string>{"ce:other", "cs:other", "cx:other", "te:other", "ts:other", "tx:other"}));
}

TEST_F(Contacts, SettingACallbackReplacesItAndNullClearsIt) {
  int first = 0, second = 0;
  relay->OnTrigEnter(std::function<void(engine::Component*)>([&](engine::Component*) { ++first; }));
  relay->OnTrigEnter(std::function<void(engine::Component*)>([&](engine::Component*) { ++second; }));
  engine::SendEngineMessage(*self, m::kOnTriggerEnter, {otherCollider});
  // Clearing leaves the next message without a receiver, so second stays at 1 instead of reaching
  // 2.
  relay->OnTrigEnter({});
  engine::SendEngineMessage(*self, m::kOnTriggerEnter, {otherCollider});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Contacts, ADisabledRelayPassesNothingOn) {
  int calls = 0;
  relay->OnCollEnter(std::function<void(engine::Collision*)>([&](engine::Collision*) { ++calls; }));
  // Just the relay is disabled; its object stays active and is still sent the message.
  relay->set_enabled(false);
  engine::Collision hit(otherCollider);
  engine::SendEngineMessage(*self, m::kOnCollisionEnter, {&hit});
  EXPECT_EQ(calls, 0);
}

TEST_F(Contacts, ScriptCallbacksGetTheRecordAndTheOtherCollider) {
  engine::lua::LuaEnv env;
  env.SetGlobal("relay", relay);
  env.SetGlobal("other", other);
  env.SetGlobal("otherCollider", otherCollider);
  ASSERT_TRUE(env.DoString(R"(
    log = {}
    relay:OnCollEnter(function(c) local x, y, z = c:GetRelativeVelocity(); log[#log + 1] = tostring(rawequal(c.sceneObject, other)) .. x .. y .. z end)
    relay:OnTrigExit(function(c) log[#log + 1] = "left " .. tostring(rawequal(c, otherCollider)) end)
    relay:OnTrigEnter(function(c) log[#log + 1] = "entered" end)
    relay:OnTrigEnter(nil)
  )"));
  engine::Collision hit(otherCollider, {1.0f, 2.0f, 3.0f});
  engine::SendEngineMessage(*self, m::kOnCollisionEnter, {&hit});
  engine::SendEngineMessage(*self, m::kOnTriggerEnter, {otherCollider});
  engine::SendEngineMessage(*self, m::kOnTriggerExit, {otherCollider});
  auto log = env.DoString("return table.concat(log, ',')");
  ASSERT_TRUE(log);
  // The velocity parts are joined without separators, so true, 1.0, 2.0 and 3.0 read
  // true1.02.03.0. rawequal skips metamethods, so Lua must be given the very same value for an
  // object each time. The absence of "entered" shows that nil cleared that callback.
  EXPECT_EQ(log->at(0).AsString(), "true1.02.03.0,left true");
}

}  // namespace
