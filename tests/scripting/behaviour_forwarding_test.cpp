// Engine callbacks reaching the Lua tables of the five behaviour components:
// which names each forwards, with which arguments, how often, and what the
// scripts can do with the components.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "lua_host_fixture.h"
#include "platform/engine/time.h"
#include "platform/object/engine_message.h"
#include "platform/object/scene_object.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/behaviour/lua_fixed_update_behaviour.h"
#include "scripting/behaviour/lua_full_behaviour.h"
#include "scripting/behaviour/lua_update_behaviour.h"

using engine::LogType;
using engine::SceneObject;

namespace lua_host_test {
namespace {

// Every callback name a table might answer, so a component calling one it
// should not shows up in the log.
constexpr const char* kEveryName = R"lua({
  "Awake", "Start", "Update", "FixedUpdate", "LateUpdate", "OnApplicationFocus", "OnApplicationPause",
  "OnApplicationQuit", "OnBecameInvisible", "OnBecameVisible", "OnDestroy", "OnDisable", "OnEnable", "OnGUI",
  "OnValidate", "OnTransformChildrenChanged", "OnTransformParentChanged", "OnAnimatorIK", "OnAnimatorMove",
  "OnCollisionEnter", "OnCollisionEnter2D", "OnCollisionExit", "OnCollisionExit2D", "OnCollisionStay",
  "OnCollisionStay2D", "OnConnectedToServer", "OnControllerColliderHit", "OnDisconnectedFromServer",
  "OnDrawGizmos", "OnDrawGizmosSelected", "OnFailedToConnect", "OnFailedToConnectToMasterServer", "OnJointBreak",
  "OnJointBreak2D", "OnMasterServerEvent", "OnNetworkInstantiate", "OnParticleCollision", "OnParticleSystemStopped",
  "OnParticleTrigger", "OnParticleUpdateJobScheduled", "OnPlayerConnected", "OnPlayerDisconnected", "OnPostRender",
  "OnPreCull", "OnPreRender", "OnRenderImage", "OnRenderObject", "OnSerializeNetworkView", "OnServerInitialized",
  "OnTriggerEnter", "OnTriggerEnter2D", "OnTriggerExit", "OnTriggerExit2D", "OnTriggerStay", "OnTriggerStay2D",
  "OnWillRenderObject", "Reset", "OnMouseDown", "OnMouseUp"})lua";

// Attaches a recorder table that answers to every name in kEveryName and writes each callback into
// one shared Lua log. A test lets the engine or a message reach the component, then compares the
// text from Drain, so missing, extra and misordered callbacks show up in the same comparison.
class Forwarding : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    WriteModule(Local(), "test.recorder", Source("test/recorder.lua"));
    LuaEnvUtil::Init();
    // The recorder module has to be written before this script requires it. In attach, the table
    // is attached before InitAllLuaFunction, which reads the callback slots from it. drain empties
    // log in place and does not assign a new table, because the recorders hold a reference to this
    // one.
    ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(std::string("NAMES = ") + kEveryName + R"lua(
      log = {}
      Recorder = require "test.recorder"
      function attach(c) local t = Recorder.new(log, NAMES); c:AttachLuaBehavior(t); c:InitAllLuaFunction(); return t end
      function drain()
        local text = table.concat(log, " ")
        for i = #log, 1, -1 do log[i] = nil end
        return text
      end
    )lua"));
  }

  // A component of type T on an inactive object, its table attached; the
  // object is activated when asked.
  template <class T>
  T* Attached(const std::string& name = "host", bool activate = true) {
    SceneObject* object = SceneObject::Create(name);
    // Awake and OnEnable run when an object becomes active. Keeping it inactive until the table is
    // attached and its slots are read lets those two be recorded as well.
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    EXPECT_TRUE(LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attach")->Call(component));
    if (activate) object->SetActive(true);
    return component;
  }
  // Returns the recorded text and empties the log, so each call covers only what happened since
  // the last one. The fallback keeps a failed script call from looking like an empty log.
  static std::string Drain() {
    auto text = LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("drain")->Call<std::string>();
    return text.value_or("<failed>");
  }
  // The arguments the engine's systems give each message, and how the recorder writes them.
  static std::vector<engine::MessageArg> ArgsOf(const std::string& name, engine::Object* other, std::string& shown) {
    // Compared by full name, so OnJointBreak2D passes by and gets an object from the prefix list
    // below, while the 3D message carries a number.
    if (name == "OnJointBreak") {
      shown = ":2.5";
      return {2.5f};
    }
    if (name == "OnRenderImage") {
      shown = ":object:object";
      return {other, other};
    }
    // Prefixes cover whole families: OnCollision matches OnCollisionEnter as well as
    // OnCollisionStay2D. Other names fall through and are sent without arguments.
    for (const char* prefix : {"OnCollision", "OnTrigger", "OnJointBreak2D", "OnParticleCollision"}) {
      if (name.starts_with(prefix)) {
        shown = ":object";
        return {other};
      }
    }
    shown.clear();
    return {};
  }
  static void Send(SceneObject& target, const std::string& name, const std::vector<engine::MessageArg>& args) {
    // The arguments are passed as a braced list, whose length is fixed in the source, so each
    // count needs its own call. The default branch reads two elements, the largest number ArgsOf
    // returns.
    switch (args.size()) {
      case 0: engine::SendEngineMessage(target, name); break;
      case 1: engine::SendEngineMessage(target, name, {args[0]}); break;
      default: engine::SendEngineMessage(target, name, {args[0], args[1]}); break;
    }
  }
};

TEST_F(Forwarding, FrameAndApplicationCallbacksReachTheTableOfEachComponent) {
  const std::string app = " OnApplicationFocus:true OnApplicationPause:true OnApplicationQuit";
  struct Case {
    const char* type;
    // A factory and not a ready component, because each one has to be created after the engine
    // reset of its own row.
    std::function<engine::Behaviour*()> make;
    std::string expected;
  };
  // Awake and OnEnable come from activation, Start and the frame callbacks from the single tick.
  // That tick of 0.02 s is long enough for one FixedUpdate but short of the 0.1 s LuaFullBehaviour
  // waits for. The last two types forward frame callbacks alone, without lifecycle or application
  // calls.
  const std::vector<Case> cases = {
      {"LuaBasicBehaviour", [&] { return Attached<LuaBasicBehaviour>(); }, "Awake OnEnable Start" + app + " OnDisable OnDestroy"},
      {"LuaBehaviour", [&] { return Attached<LuaBehaviour>(); },
       "Awake OnEnable Start FixedUpdate Update LateUpdate" + app + " OnDisable OnDestroy"},
      // Its per-frame calls wait for 0.1 s and 10 s of game time.
      {"LuaFullBehaviour", [&] { return Attached<LuaFullBehaviour>(); },
       "Awake OnEnable Start FixedUpdate" + app + " OnDisable OnDestroy"},
      {"LuaUpdateBehaviour", [&] { return Attached<LuaUpdateBehaviour>(); }, "Update LateUpdate"},
      {"LuaFixedUpdateBehaviour", [&] { return Attached<LuaFixedUpdateBehaviour>(); }, "FixedUpdate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    engine::Engine::Reset();
    engine::Behaviour* component = c.make();
    engine::Engine::Tick(0.02f);
    engine::Engine::SendApplicationFocus(true);
    engine::Engine::SendApplicationPause(true);
    engine::Engine::SendApplicationQuit();
    // Destroys within the call, so OnDisable and OnDestroy are already in the log when it is
    // drained.
    engine::Object::DestroyImmediate(component->sceneObject());
    EXPECT_EQ(Drain(), c.expected);
  }
}

TEST_F(Forwarding, EngineMessagesReachOnlyTheNamesOfEachComponent) {
  const std::vector<std::string> basic = {"OnBecameInvisible", "OnBecameVisible", "OnValidate",
                                          "OnTransformChildrenChanged", "OnTransformParentChanged"};
  // LuaFullBehaviour forwards the basic names too, so its list starts as a copy and grows from
  // there.
  std::vector<std::string> full = basic;
  for (const char* name :
       {"OnAnimatorIK", "OnAnimatorMove", "OnCollisionEnter", "OnCollisionEnter2D", "OnCollisionExit",
        "OnCollisionExit2D", "OnCollisionStay", "OnCollisionStay2D", "OnDisconnectedFromServer", "OnDrawGizmos",
        "OnDrawGizmosSelected", "OnFailedToConnect", "OnFailedToConnectToMasterServer", "OnJointBreak",
        "OnJointBreak2D", "OnMasterServerEvent", "OnNetworkInstantiate", "OnParticleCollision",
        "OnParticleSystemStopped", "OnParticleTrigger", "OnParticleUpdateJobScheduled", "OnPlayerConnected",
        "OnPlayerDisconnected", "OnPostRender", "OnPreCull", "OnPreRender", "OnRenderImage", "OnRenderObject",
        "OnSerializeNetworkView", "OnServerInitialized", "OnTriggerEnter", "OnTriggerEnter2D", "OnTriggerExit",
        "OnTriggerExit2D", "OnTriggerStay", "OnTriggerStay2D", "OnWillRenderObject", "Reset"})
    full.push_back(name);
  // Sent but forwarded by nobody: read-only names, per-frame names and mouse callbacks.
  std::vector<std::string> sent = full;
  for (const char* name : {"OnGUI", "OnConnectedToServer", "OnControllerColliderHit", "OnMouseDown", "OnMouseUp"})
    sent.push_back(name);

  SceneObject* other = SceneObject::Create("other");
  const std::map<std::string, std::vector<std::string>> forwarded = {
      {"LuaBasicBehaviour", basic}, {"LuaBehaviour", basic}, {"LuaFullBehaviour", full},
      {"LuaUpdateBehaviour", {}},   {"LuaFixedUpdateBehaviour", {}}};
  std::map<std::string, engine::Behaviour*> hosts = {
      {"LuaBasicBehaviour", Attached<LuaBasicBehaviour>()},   {"LuaBehaviour", Attached<LuaBehaviour>()},
      {"LuaFullBehaviour", Attached<LuaFullBehaviour>()},     {"LuaUpdateBehaviour", Attached<LuaUpdateBehaviour>()},
      {"LuaFixedUpdateBehaviour", Attached<LuaFixedUpdateBehaviour>()}};
  // Discards the Awake and OnEnable entries from attaching; Start is not involved, since no frame
  // is ticked in this test.
  Drain();
  for (const auto& [type, component] : hosts) {
    SCOPED_TRACE(type);
    std::string expected;
    for (const std::string& name : sent) {
      std::string shown;
      const auto args = ArgsOf(name, other, shown);
      Send(*component->sceneObject(), name, args);
      const auto& mine = forwarded.at(type);
      // Builds the expected text in sending order, with a space before each name but the first.
      // Names the component should ignore add nothing, so if one were forwarded the recorder would
      // log it and the texts would differ.
      if (std::find(mine.begin(), mine.end(), name) != mine.end()) expected += (expected.empty() ? "" : " ") + name + shown;
    }
    EXPECT_EQ(Drain(), expected);
  }
}

TEST_F(Forwarding, ParentChangesRaiseTheTransformCallbacks) {
  auto* child = Attached<LuaBasicBehaviour>("child");
  auto* parent = Attached<LuaBehaviour>("parent");
  Drain();
  child->transform()->SetParent(parent->transform());
  // Both tables write to the same log, so the order is checked as well: the child hears of its new
  // parent before the parent hears of its children.
  EXPECT_EQ(Drain(), "OnTransformParentChanged OnTransformChildrenChanged");
  child->transform()->SetParent(nullptr);
  // On detaching, it is the former parent that gets the children callback.
  EXPECT_EQ(Drain(), "OnTransformParentChanged OnTransformChildrenChanged");
}

TEST_F(Forwarding, WithoutATableNothingIsForwardedButFullPerFrameSlotsRun) {
  SceneObject* object = SceneObject::Create("bare");
  auto* behaviour = object->AddComponent<LuaBehaviour>();
  auto* full = object->AddComponent<LuaFullBehaviour>();
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    ticks = 0
    function count() ticks = ticks + 1 end
  )lua"));
  auto count = *LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("count");
  EXPECT_TRUE(behaviour->SetLuaCallback("Update", count));
  EXPECT_TRUE(full->SetLuaCallback("Update", count));
  EXPECT_TRUE(full->SetLuaCallback("LateUpdate", count));
  // With this interval LateUpdate never falls due within the test, and with zero below Update is
  // due in each frame. The count therefore comes from Update alone.
  full->lateUpdateInterval = 1e9f;
  full->updateInterval = 0.0f;
  for (int i = 0; i < 5; ++i) engine::Engine::Tick(0.01f);
  // Five ticks give 5 only if LuaBehaviour, which has the same function in its slot but no table,
  // stays silent; with both running it would be 10.
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<int>("ticks"), 5) << "only the full component's slot, every frame";
}

TEST_F(Forwarding, FullBehaviourThrottlesItsPerFrameCallsByGameTime) {
  auto* full = Attached<LuaFullBehaviour>();
  Drain();
  int updates = 0;
  int lates = 0;
  // 1500 frames of 1/60 s make 25 s of game time.
  for (int frame = 0; frame < 60 * 25; ++frame) {
    engine::Engine::Tick(1.0f / 60.0f);
    std::istringstream words(Drain());
    // Compared word by word, since a text search for Update would also match FixedUpdate and
    // LateUpdate.
    for (std::string word; words >> word;) {
      updates += word == "Update";
      lates += word == "LateUpdate";
    }
  }
  // An interval of 0.1 s gives ten calls per second, 250 in all. The tolerance is there because
  // added frame times may fall just short of 0.1 and put a call off by one frame.
  EXPECT_NEAR(updates, 25 * 10, 25) << "about every sixth frame";
  // The calls fall due near 10 s and 20 s; a third would need 30 s.
  EXPECT_EQ(lates, 2) << "once every ten seconds";
  EXPECT_FLOAT_EQ(full->lateUpdateInterval, 10.0f);
}

TEST_F(Forwarding, SlotsAreReadOnceAndSetByName) {
  auto* behaviour = Attached<LuaBehaviour>();
  Drain();
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    plain = {}
    function attachPlain(c) c:AttachLuaBehavior(plain); c:InitAllLuaFunction() end
  )lua"));
  auto* late = SceneObject::Create("late")->AddComponent<LuaBehaviour>();
  LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attachPlain")->Call(late);
  // The table gains Update only after InitAllLuaFunction has read it, so the slot stays empty
  // until the function is read again.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString("function plain.Update(c) log[#log + 1] = 'added' end"));
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(Drain(), "Start FixedUpdate Update LateUpdate") << "the function added later is not seen";
  // Reading the slots again picks up the added function, which then runs in each frame after the
  // recorder's own Update.
  late->InitAllLuaFunction();
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(Drain(), "FixedUpdate Update added LateUpdate");

  auto* fixed = SceneObject::Create("fixed")->AddComponent<LuaFixedUpdateBehaviour>();
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    function attachFixed(c) c:AttachLuaBehavior({}); return c:SetLuaCallback("FixedUpdate", function() log[#log + 1] = "f" end) end
  )lua"));
  // This table is empty and InitAllLuaFunction is not called: a slot set by name is enough, as
  // long as a table is attached.
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attachFixed")->Call<bool>(fixed), true);
  // Twice the earlier frame time yields two fixed steps, so both FixedUpdate callbacks run twice,
  // in turn, while Update and LateUpdate still run once.
  engine::Engine::Tick(0.04f);
  EXPECT_EQ(Drain(), "FixedUpdate f FixedUpdate f Update added LateUpdate");
  for (LuaScriptHost* host : std::initializer_list<LuaScriptHost*>{behaviour, fixed}) {
    // Instance is refused just like an unknown name, and reading it gives a null function, so it
    // cannot be reached as a slot.
    EXPECT_FALSE(host->SetLuaCallback("Instance", {}));
    EXPECT_FALSE(host->SetLuaCallback("NoSuchCallback", {}));
    EXPECT_TRUE(host->GetLuaCallback("Instance").IsNull());
  }
  EXPECT_TRUE(behaviour->SetLuaCallback("OnGUI", {})) << "a slot that is never read or called";
  // Start has already run by now, yet its slot stays filled; only OnDestroy drops it.
  EXPECT_FALSE(behaviour->GetLuaCallback("Start").IsNull());
  engine::Object::DestroyImmediate(behaviour->sceneObject());
}

// A frame callback without a function leaves the frame loop; one set later
// runs from the next frame on, and gets the component itself.
TEST_F(Forwarding, FrameCallbacksSetAfterFramesWithoutThemRunWithTheComponent) {
  // rawequal compares identity without metamethods, so true means the callback received the very
  // object the script already held, not an equal wrapper.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    seen = {}
    function attachBare(c) c:AttachLuaBehavior({}); c:InitAllLuaFunction() end
    function setLate(c)
      return c:SetLuaCallback("LateUpdate", function(self) seen[#seen + 1] = tostring(rawequal(self, c)) end)
    end
    function seenText() return table.concat(seen, " ") end
  )lua"));
  auto* bare = SceneObject::Create("bare")->AddComponent<LuaBehaviour>();
  LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attachBare")->Call(bare);
  // Frames with no function in any slot, enough for the component to leave the frame loop before
  // LateUpdate is set.
  for (int i = 0; i < 3; ++i) engine::Engine::Tick(0.02f);
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("setLate")->Call<bool>(bare), true);
  engine::Engine::Tick(0.02f);
  engine::Engine::Tick(0.02f);
  // One entry for each of the two frames after the slot was set, and none for the three before it.
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("seenText")->Call<std::string>(), "true true");
}

TEST_F(Forwarding, DestroyForwardsAndThenDropsTheStartAndDestroySlots) {
  auto* basic = Attached<LuaBasicBehaviour>("basic");
  auto* behaviour = Attached<LuaBehaviour>("behaviour");
  Drain();
  // Called directly, not through the engine, so the objects live on and their slots can be
  // inspected afterwards.
  basic->OnDestroy();
  behaviour->OnDestroy();
  EXPECT_EQ(Drain(), "OnDestroy OnDestroy");
  for (LuaScriptHost* host : std::initializer_list<LuaScriptHost*>{basic, behaviour}) {
    EXPECT_TRUE(host->GetLuaCallback("Start").IsNull());
    EXPECT_TRUE(host->GetLuaCallback("OnDestroy").IsNull());
    EXPECT_FALSE(host->GetLuaCallback("OnEnable").IsNull());
  }
  // LuaBehaviour drops Update along with Start and OnDestroy, but keeps LateUpdate, which explains
  // the frame recorded below.
  EXPECT_TRUE(behaviour->GetLuaCallback("Update").IsNull());
  EXPECT_FALSE(behaviour->GetLuaCallback("LateUpdate").IsNull());
  engine::Object::Destroy(basic->sceneObject());
  engine::Engine::Tick(0.02f);
  // FixedUpdate and LateUpdate come from behaviour, whose Start and Update slots are now empty.
  // OnDisable comes from basic, whose object is destroyed during this tick.
  EXPECT_EQ(Drain(), "FixedUpdate LateUpdate OnDisable") << "a destroy after that forwards no second OnDestroy";
}

TEST_F(Forwarding, ScriptsReachTheTableThroughTheComponentAndCallForwardersDirectly) {
  auto* full = Attached<LuaFullBehaviour>();
  Drain();
  // Reading c.answer finds a field stored in the attached table, so scripts can use the component
  // as if it were the table. Forwarders called from Lua take the same path as engine calls,
  // arguments included.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    function poke(c)
      local t = c:GetLuaInstance()
      t.answer = 42
      sawAnswer = c.answer
      sawSelf = rawequal(t.self, c) and rawequal(c:GetNativeBehavior(), c)
      c:OnBecameVisible()
      c:OnJointBreak(7.5)
      c:Update()
    end
  )lua"));
  LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("poke")->Call(full);
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<int>("sawAnswer"), 42);
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<bool>("sawSelf"), true);
  // No frame has been ticked, so no game time has passed towards the 0.1 s interval and the direct
  // Update call records nothing.
  EXPECT_EQ(Drain(), "OnBecameVisible OnJointBreak:7.5") << "Update waits for its interval as the engine's call does";
}

TEST_F(Forwarding, AFailingCallbackIsLoggedAndTheFrameRunsOn) {
  auto* broken = Attached<LuaBehaviour>("broken");
  Attached<LuaBehaviour>("healthy");
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    function breakIt(c) c:SetLuaCallback("Update", function() error("update failed on purpose") end) end
  )lua"));
  // Replaces the recorder's Update in the slot with one that raises; the other callbacks of this
  // component keep recording.
  LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("breakIt")->Call(broken);
  Drain();
  // Cleared right before the tick, so the counts below cover this one frame.
  console_.Clear();
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(console_.Count(LogType::Error, "update failed on purpose"), 1);
  EXPECT_EQ(console_.Count(LogType::Error, "stack traceback"), 1);
  // The broken component logs no Update of its own, but both components reach LateUpdate: the
  // error ends that one callback, not the frame.
  EXPECT_NE(Drain().find("Update LateUpdate LateUpdate"), std::string::npos);
}

}  // namespace
}  // namespace lua_host_test
