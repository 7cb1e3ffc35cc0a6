/*
 * Pins down when and in what order the engine calls a behaviour's callbacks as objects are
 * created, activated, moved, cloaked by an inactive parent or destroyed. Recorder components
 * append a line per callback to one shared log, tests advance frames with Engine::Tick, and Take
 * hands over the log and empties it. An expected list therefore covers just what happened since
 * the previous Take, and a bare Take() drops setup noise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::Handle;
using engine::Object;
using engine::SceneObject;

// Lives as long as the process, so lines left by one test would reach the next if SetUp did not
// clear it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records every callback as "<object>:<callback>".
class Recorder : public Behaviour {
 public:
  // Optional hooks, run after the callback's own line is logged, so whatever a hook triggers
  // appears behind that line.
  std::function<void(Recorder&)> on_update;
  std::function<void(Recorder&)> on_enable;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override {
    Note("OnEnable");
    if (on_enable) on_enable(*this);
  }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (on_update) on_update(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { Log().push_back(name() + ":" + what); }
};

// Overrides nothing per frame: the loop must stop calling it, yet its other
// callbacks still arrive.
class Quiet : public Behaviour {
 protected:
  void OnEnable() override { Log().push_back(name() + ":OnEnable"); }
};

// With a fixed step of 1000, ticks of at most 1.0 do not add up to a FixedUpdate; a test that
// wants one shortens the step itself.
class Lifecycle : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Log().clear();
    // Fixed steps only where a test asks for them, so the logs stay short.
    engine::Time::set_fixedDeltaTime(1000.0f);
  }
  static std::vector<std::string> Take() { return std::exchange(Log(), {}); }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, AwakeAndEnableOnAddStartBeforeFirstUpdateThenUpdateAndLateUpdate) {
  // The first tick of 0.02 fills one step, while the next one of 0.01 reaches only half of
  // another.
  engine::Time::set_fixedDeltaTime(0.02f);
  SceneObject* a = SceneObject::Create("a");
  a->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));

  Engine::Tick(0.02f);  // exactly one fixed step
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  Engine::Tick(0.01f);  // no fixed step this frame
  EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  auto* r = a->AddComponent<Recorder>();
  r->on_update = [b](Recorder& self) {
    b->AddComponent<Recorder>();
    // Runs once, or every frame would add another component. It stays last because it destroys the
    // closure that holds b.
    self.on_update = nullptr;
  };
  Take();
  Engine::Tick(0.01f);
  // Awake and OnEnable run inside AddComponent, hence between a's Update and LateUpdate; b gets no
  // frame callbacks until the next tick.
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
  Engine::Tick(0.01f);
  // Pending Start calls come before the first Update of the frame, so b:Start precedes a:Update.
  EXPECT_EQ(Take(), (Calls{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeAndDisabledBehaviourDefersEnableAndStart) {
  SceneObject* off = SceneObject::Create("off");
  off->SetActive(false);
  off->AddComponent<Recorder>();
  SceneObject* on = SceneObject::Create("on");
  auto* disabled = on->AddComponent<Recorder>();
  disabled->set_enabled(false);
  // Nothing from "off", which was inactive when its component was added. "on" was active, so its
  // component woke at once and was disabled before a tick could call Start.
  EXPECT_EQ(Take(), (Calls{"on:Awake", "on:OnEnable", "on:OnDisable"}));

  Engine::Tick(0.01f);
  EXPECT_TRUE(Take().empty());

  off->SetActive(true);
  disabled->set_enabled(true);
  // Awake comes once: "off" still owed it, while "on" had it earlier and only gets OnEnable.
  EXPECT_EQ(Take(), (Calls{"off:Awake", "off:OnEnable", "on:OnEnable"}));
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"off:Start", "on:Start", "off:Update", "on:Update", "off:LateUpdate", "on:LateUpdate"}));
}

TEST_F(Lifecycle, ActivationCascadesThroughTheHierarchy) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* mid = Make("mid", root);
  SceneObject* leaf = Make("leaf", mid);
  SceneObject* off = Make("off", mid);
  // Switched off before the components are added, so this Recorder has not been woken and stays
  // silent through the changes to root below.
  off->SetActive(false);
  for (SceneObject* o : {root, mid, leaf, off}) o->AddComponent<Recorder>();
  Take();

  root->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"root:OnDisable", "mid:OnDisable", "leaf:OnDisable"}));

  struct Row {
    SceneObject* object;
    bool self;
    bool hierarchy;
  };
  // mid and leaf keep their own flag while an ancestor is off. That flag brings them back with
  // root, and leaves "off" out, whose own flag is false.
  for (const Row& row : {Row{root, false, false}, Row{mid, true, false}, Row{leaf, true, false}, Row{off, false, false}}) {
    EXPECT_EQ(row.object->activeSelf(), row.self) << row.object->name();
    EXPECT_EQ(row.object->activeInHierarchy(), row.hierarchy) << row.object->name();
  }

  root->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"root:OnEnable", "mid:OnEnable", "leaf:OnEnable"}));
  off->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"off:Awake", "off:OnEnable"}));

  // Moving under an inactive parent disables; moving out enables again.
  SceneObject* parked = SceneObject::Create("parked");
  parked->SetActive(false);
  leaf->transform()->SetParent(parked->transform());
  EXPECT_EQ(Take(), (Calls{"leaf:OnDisable"}));
  leaf->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(), (Calls{"leaf:OnEnable"}));
}

TEST_F(Lifecycle, DeferredDestroyDisablesTheWholeTreeThenDestroysIt) {
  // Baseline from before the tree exists, so the comparison at the end shows that nothing of it is
  // still counted.
  const std::size_t before = engine::LiveObjectCount();
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = Make("child", root);
  Handle<Recorder> r1 = root->AddComponent<Recorder>();
  Handle<Recorder> r2 = child->AddComponent<Recorder>();
  // Handles turn false once their object is destroyed. The raw pointers do not, so root and child
  // must not be used after the tick that destroys them.
  Handle<SceneObject> hr = root;
  Handle<SceneObject> hc = child;
  Engine::Tick(0.01f);
  Take();

  Object::Destroy(root);
  EXPECT_TRUE(hr && hc && r1 && r2) << "alive until the end of the frame";
  Engine::Tick(0.01f);
  // Destroy only schedules, so the tree still gets a full frame. Then OnDisable reaches every
  // behaviour in the tree before the first OnDestroy, parent before child in both passes.
  EXPECT_EQ(Take(), (Calls{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate", "root:OnDisable",
                           "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
  EXPECT_FALSE(hr);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(r1);
  EXPECT_FALSE(r2);
  EXPECT_EQ(engine::LiveObjectCount(), before);
  EXPECT_EQ(SceneObject::Find("root"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayUsesScaledTime) {
  SceneObject* o = SceneObject::Create("o");
  Handle<SceneObject> h = o;
  // The delay of 0.5 is used up as 0.25, then 1.0 times a scale of 0, then 0.25. These values are
  // exact in binary, so rounding cannot shift the frame in which the object goes.
  Object::Destroy(o, 0.5f);
  Engine::Tick(0.25f);
  EXPECT_TRUE(h);
  engine::Time::set_timeScale(0.0f);
  Engine::Tick(1.0f);
  EXPECT_TRUE(h) << "frozen time must not run the delay down";
  engine::Time::set_timeScale(1.0f);
  Engine::Tick(0.25f);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DestroyingDuringIterationIsSafe) {
  std::vector<Handle<Recorder>> rs;
  for (const char* n : {"a", "b", "c", "d"}) rs.push_back(SceneObject::Create(n)->AddComponent<Recorder>());
  Engine::Tick(0.01f);
  Take();
  // a destroys b's object at once; c destroys its own object at the end of the frame.
  rs[0]->on_update = [&](Recorder&) { Object::DestroyImmediate(rs[1]->sceneObject()); };
  rs[2]->on_update = [](Recorder& self) { Object::Destroy(self.sceneObject()); };
  Engine::Tick(0.01f);
  // b is gone before its turn and misses Update, while c, destroyed at the end of the frame, still
  // gets LateUpdate.
  EXPECT_EQ(Take(), (Calls{"a:Update", "b:OnDisable", "b:OnDestroy", "c:Update", "d:Update", "a:LateUpdate",
                           "c:LateUpdate", "d:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_FALSE(rs[1]);
  EXPECT_FALSE(rs[2]);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObjectAndTheTransformCannotGo) {
  testing_support::ConsoleCapture console;
  SceneObject* o = SceneObject::Create("o");
  Handle<Recorder> r = o->AddComponent<Recorder>();
  Take();
  Object::DestroyImmediate(r.Get());
  EXPECT_EQ(Take(), (Calls{"o:OnDisable", "o:OnDestroy"}));
  EXPECT_FALSE(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);

  // The request is refused with an error and the transform stays, as an object cannot be without
  // one.
  Object::DestroyImmediate(o->transform());
  EXPECT_NE(o->transform(), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "Transform"), 1);
}

TEST_F(Lifecycle, NeverAwokenBehaviourGetsNoDestroyCallbacks) {
  SceneObject* o = SceneObject::Create("o");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  // The object was inactive from before the component was added, so Awake never ran and neither
  // OnDisable nor OnDestroy is owed.
  Object::DestroyImmediate(o);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, StateChangedInsideACallbackSettles) {
  SceneObject* o = SceneObject::Create("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  // Switches the object off while the outer SetActive(true) is still running. The inner change
  // wins: OnDisable follows OnEnable, and Start does not come in the next tick.
  r->on_enable = [](Recorder& self) { self.sceneObject()->SetActive(false); };
  o->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"o:Awake", "o:OnEnable", "o:OnDisable"}));
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_FALSE(r->isActiveAndEnabled());
  Engine::Tick(0.01f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  testing_support::ConsoleCapture console;
  // Created before "good", so its exception is thrown while good's Update is still to come.
  auto* bad = SceneObject::Create("bad")->AddComponent<Recorder>();
  SceneObject::Create("good")->AddComponent<Recorder>();
  bad->on_update = [](Recorder&) { throw std::runtime_error("boom"); };
  Take();
  Engine::Tick(0.01f);
  // "bad:Update" is present because the line is logged before the hook throws. The exception ends
  // that one callback; the same behaviour still gets LateUpdate.
  EXPECT_EQ(Take(), (Calls{"bad:Start", "good:Start", "bad:Update", "good:Update", "bad:LateUpdate", "good:LateUpdate"}));
  EXPECT_EQ(console.Count(engine::LogType::Exception, "Update of 'bad'"), 1);
  EXPECT_TRUE(console.Contains("boom"));
}

TEST_F(Lifecycle, BehaviourWithoutFrameCallbacksStillGetsTheOthers) {
  SceneObject* o = SceneObject::Create("q");
  auto* q = o->AddComponent<Quiet>();
  for (int i = 0; i < 3; ++i) Engine::Tick(0.02f);
  q->set_enabled(false);
  q->set_enabled(true);
  // One line from adding the component and one from enabling it again; the three frames between
  // add none.
  EXPECT_EQ(Take(), (Calls{"q:OnEnable", "q:OnEnable"}));
}

}  // namespace
