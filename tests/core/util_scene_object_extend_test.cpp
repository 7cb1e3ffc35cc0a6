/*
 * Covers the helpers that resize, parent, clone, move and time scene objects, together with the
 * transform and component helpers they sit beside. Tests make small hierarchies, call one helper
 * and read the engine state back directly. Deferred work is the recurring rule: removal and timer
 * destruction take effect only once Engine::Tick has run, so handles are checked before and after
 * a tick. Failure paths are judged by the returned null or zero value, or by the console text.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "core/timer/timer.h"
#include "core/util/engine_extension.h"
#include "core/util/scene_object_extend.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

using engine::Engine;
using engine::Object;
using engine::RectTransform;
using engine::SceneObject;

namespace {

// Tolerance for values that pass through parent transforms or rotations, where float rounding
// makes exact equality unreliable.
constexpr float kEps = 1e-4f;

// Compares component by component and prints the actual vector on failure, since the bare boolean
// would not show which value was off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, kEps)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class SceneObjectExtendTest : public testing_support::EngineTest {};

TEST_F(SceneObjectExtendTest, SetContentSizeKeepsThePivotPointInPlace) {
  struct Case {
    glm::vec2 pivot;
    float dMinX, dMaxX;
  };
  // Growing the width from 200 to 300 adds 100, shared out by the pivot: at 0.5 both edges move by
  // 50, at 0 the right edge takes it all, and at 1 the left edge does.
  const Case cases[] = {{{0.5f, 0.5f}, -50.0f, 50.0f}, {{0.0f, 0.0f}, 0.0f, 100.0f}, {{1.0f, 1.0f}, -100.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivot.x);
    SceneObject* go = Make("panel");
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {200.0f, 100.0f};
    rt->pivot = c.pivot;
    // The edges are read before the resize because the test checks how far they moved, not where
    // they end up.
    const glm::vec2 min0 = rt->offsetMin(), max0 = rt->offsetMax();
    SceneObjectExtend::SetContentSize(*go, 300.0f, 100.0f);
    EXPECT_NEAR(rt->offsetMin().x - min0.x, c.dMinX, kEps);
    EXPECT_NEAR(rt->offsetMax().x - max0.x, c.dMaxX, kEps);
    EXPECT_NEAR(rt->offsetMin().y, min0.y, kEps);
    EXPECT_EQ(SceneObjectExtend::GetContentSize(*go), glm::vec2(300.0f, 100.0f));
  }
}

TEST_F(SceneObjectExtendTest, ContentSizeOneAxisAndStretchedRects) {
  SceneObject* canvas = Make("canvas");
  canvas->AddComponent<RectTransform>()->sizeDelta = {1000.0f, 500.0f};
  SceneObject* go = Make("stretched", canvas);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 1.0f};
  // The anchors span the whole parent, so a zero sizeDelta gives the parent's full 1000 by 500.
  // The setters below must therefore reach a final size, not just write the wanted number into
  // sizeDelta.
  rt->sizeDelta = {0.0f, 0.0f};
  EXPECT_EQ(SceneObjectExtend::GetContentSize(*go), glm::vec2(1000.0f, 500.0f));

  SceneObjectExtend::SetContentWidth(*go, 800.0f);
  EXPECT_EQ(SceneObjectExtend::GetContentSize(*go), glm::vec2(800.0f, 500.0f));
  SceneObjectExtend::SetContentHeight(*go, 100.0f);
  EXPECT_EQ(SceneObjectExtend::GetContentSize(*go), glm::vec2(800.0f, 100.0f));
  // The rect is relative to the pivot: centred, an 800 by 100 rect starts at -400, -50.
  const engine::Rect r = SceneObjectExtend::GetContentRect(*go);
  EXPECT_EQ(r, (engine::Rect{-400.0f, -50.0f, 800.0f, 100.0f}));
}

TEST_F(SceneObjectExtendTest, NoRectTransformReadsZeroAndRefusesResize) {
  SceneObject* go = Make("plain");
  EXPECT_EQ(SceneObjectExtend::GetContentSize(*go), glm::vec2(0.0f));
  EXPECT_EQ(SceneObjectExtend::GetContentRect(*go), engine::Rect{});
  testing_support::ConsoleCapture console;
  // The resize cannot be done without a RectTransform, so it is reported with the object's name
  // and nothing is thrown.
  SceneObjectExtend::SetContentSize(*go, 10.0f, 10.0f);
  EXPECT_TRUE(console.Contains("SetContentSize on 'plain' failed: it has no RectTransform"));
}

TEST_F(SceneObjectExtendTest, ChildrenByNameAndRemoval) {
  SceneObject* root = Make("root");
  SceneObject* a = Make("a", root);
  SceneObject* b = Make("b", a);
  EXPECT_EQ(SceneObjectExtend::GetChildByName(root, "a/b"), b);
  // Lookup follows a path from the given root and does not search deeper, so the grandchild is
  // found as "a/b" but not as "b".
  EXPECT_EQ(SceneObjectExtend::GetChildByName(root, "b"), nullptr);
  EXPECT_EQ(SceneObjectExtend::GetChildByName(nullptr, "a"), nullptr);
  EXPECT_EQ(SceneObjectExtend::GetParent(*b), a);
  EXPECT_EQ(SceneObjectExtend::GetParent(*root), nullptr);

  // A handle turns false once its object is destroyed. The raw pointer could not be tested after
  // the tick.
  engine::Handle<SceneObject> grandchild(b);
  SceneObjectExtend::RemoveChildByName(root, "a/b");
  SceneObjectExtend::RemoveChildByName(nullptr, "a/b");
  EXPECT_TRUE(grandchild);  // deferred to the end of the frame
  Engine::Tick(0.02f);
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(a->childCount(), 0);
}

TEST_F(SceneObjectExtendTest, RemoveAllChildrenDetachesAtOnceAndDestroysAtFrameEnd) {
  SceneObject* root = Make("root");
  engine::Handle<SceneObject> c1(Make("c1", root)), c2(Make("c2", root));
  // Two steps with different timing: the children leave the parent immediately, so the count is 0
  // right away, while the objects themselves live until the frame ends.
  SceneObjectExtend::RemoveAllChildren(*root);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_TRUE(c1);
  EXPECT_TRUE(c2);
  Engine::Tick(0.02f);
  EXPECT_FALSE(c1);
  EXPECT_FALSE(c2);
}

TEST_F(SceneObjectExtendTest, AddChildKeepsLocalValuesAndCloneGoesToTheTop) {
  SceneObject* parent = Make("parent");
  parent->transform()->set_position({10.0f, 0.0f, 0.0f});
  SceneObject* child = Make("child");
  child->transform()->set_localPosition({1.0f, 2.0f, 3.0f});
  // Parenting keeps the local values, so the world position shifts with the parent: 10 + 1 gives x
  // = 11. A null child is accepted and changes nothing.
  SceneObjectExtend::AddChild(parent, child);
  SceneObjectExtend::AddChild(parent, nullptr);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  ExpectNear(child->transform()->localPosition(), {1.0f, 2.0f, 3.0f});
  ExpectNear(child->transform()->position(), {11.0f, 2.0f, 3.0f});

  // The copy has no parent and keeps the local position, so it lands at x = 1 in the world and not
  // at the original's 11.
  SceneObject* copy = SceneObjectExtend::Clone(*child);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  ExpectNear(copy->transform()->position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(SceneObjectExtendTest, PositionSettersKeepTheOtherComponents) {
  SceneObject* parent = Make("parent");
  // The parent's offset of 100 separates local from world values. Local x = 7 is world x = 107,
  // and setting world x to 0 later gives local x = -100.
  parent->transform()->set_position({100.0f, 0.0f, 0.0f});
  SceneObject* go = Make("go", parent);
  SceneObjectExtend::SetLocalPosition(*go, 1.0f, 2.0f, 3.0f);
  SceneObjectExtend::SetLocalPositionXZ(*go, 7.0f, 9.0f);
  ExpectNear(go->transform()->localPosition(), {7.0f, 2.0f, 9.0f});
  SceneObjectExtend::SetPositionY(*go, 5.0f);
  ExpectNear(go->transform()->position(), {107.0f, 5.0f, 9.0f});
  SceneObjectExtend::SetPositionXY(*go, 0.0f, 0.0f);
  ExpectNear(go->transform()->localPosition(), {-100.0f, 0.0f, 9.0f});
  SceneObjectExtend::SetLocalScale(*go, 2.0f);
  ExpectNear(go->transform()->localScale(), {2.0f, 2.0f, 2.0f});
}

TEST_F(SceneObjectExtendTest, TimerControlsAndStopWithoutATimer) {
  SceneObject* go = Make("go");
  SceneObjectExtend::StopTimer(*go, true);  // no timer: nothing
  SceneObjectExtend::StopTimer(*go, false);
  SceneObjectExtend::PauseTimer(*go);
  // The one component is the transform, which shows that none of the calls above added a Timer
  // just to stop or pause it.
  EXPECT_EQ(go->components().size(), 1u);

  int runs = 0;
  Timer::RepeatDoSafe(go, 0.0f, 0.01f, -1, [&](const std::any&) { ++runs; });
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  const int before = runs;
  // Proves the timer was running before the pause. Without this, the unchanged count below would
  // also pass for a timer that never fired.
  EXPECT_GT(before, 0);
  SceneObjectExtend::PauseTimer(*go);
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  EXPECT_EQ(runs, before);
  SceneObjectExtend::ResumeTimer(*go);
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  EXPECT_GT(runs, before);

  // Stopping with false empties the event list but keeps the component. Stopping with true
  // destroys it, which the handle shows after the next tick.
  engine::Handle<Timer> timer(go->GetComponent<Timer>());
  SceneObjectExtend::StopTimer(*go, false);
  EXPECT_TRUE(timer->eventList().empty());
  SceneObjectExtend::StopTimer(*go, true);
  Engine::Tick(0.02f);
  EXPECT_FALSE(timer);
}

TEST_F(SceneObjectExtendTest, IsNullOnNullAndDestroyed) {
  SceneObject* go = Make("go");
  engine::Handle<SceneObject> held(go);
  EXPECT_FALSE(SceneObjectExtend::IsNull(held.Get()));
  // Immediate destruction needs no tick, so the handle already yields null on the next line.
  SceneObjectExtend::DestroyImmediate(*go);
  EXPECT_TRUE(SceneObjectExtend::IsNull(held.Get()));
  EXPECT_TRUE(SceneObjectExtend::IsNull(nullptr));
}

// Fixture for the extension helpers. It registers Timer after the base set-up so that the tests
// can look a component up by its runtime type.
class EngineExtensionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Timer::RegisterType();  // the component the by-type lookups use
  }
};

TEST_F(EngineExtensionTest, SetLayerRecursivelyReachesInactiveDescendants) {
  SceneObject* root = Make("root");
  SceneObject* hidden = Make("hidden", root);
  // An inactive object in the middle of the chain shows that the walk goes through inactive
  // objects to what lies below them.
  hidden->SetActive(false);
  SceneObject* below = Make("below", hidden);
  EngineExtension::SetLayerRecursively(*root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(hidden->layer(), 5);
  EXPECT_EQ(below->layer(), 5);
}

TEST_F(EngineExtensionTest, InSceneOnlyForObjectsOfANamedScene) {
  SceneObject* loose = Make("loose");
  EXPECT_FALSE(EngineExtension::InScene(*loose));
  engine::Scene scene("Lobby", "Lobby", nullptr);
  loose->set_scene(&scene);
  // The child is given no scene of its own and still counts as in the scene through its parent.
  SceneObject* child = Make("child", loose);
  EXPECT_TRUE(EngineExtension::InScene(*child));
  // The scene is a local of this test, so the object's pointer to it is cleared before the scene
  // goes away.
  loose->set_scene(nullptr);
}

TEST_F(EngineExtensionTest, GetOrAddComponentByType) {
  SceneObject* go = Make("go");
  const engine::ComponentType* type = engine::ComponentRegistry::Of<Timer>();
  ASSERT_NE(type, nullptr);
  engine::Component* first = EngineExtension::GetOrAddComponent(*go, type);
  ASSERT_NE(first, nullptr);
  // The second call must return the existing component and not add another. The template form
  // below finds the same one starting from the transform.
  EXPECT_EQ(EngineExtension::GetOrAddComponent(*go, type), first);
  EXPECT_EQ(EngineExtension::GetOrAddComponent<Timer>(*go->transform()), first);
  testing_support::ConsoleCapture console;
  EXPECT_EQ(EngineExtension::GetOrAddComponent(*go, nullptr), nullptr);
}

TEST_F(EngineExtensionTest, TransformHelpers) {
  SceneObject* go = Make("go");
  engine::Transform& t = *go->transform();
  // The object has no parent, so local and world moves add up: (1, 2, 3) plus 1 on x and -3 on z
  // gives (2, 2, 0). Only y of the scale changes, from 2 to 3.
  EngineExtension::SetPosition(t, 1.0f, 2.0f, 3.0f);
  EngineExtension::AddPositionX(t, 1.0f);
  EngineExtension::AddLocalPositionZ(t, -3.0f);
  EngineExtension::SetLocalScale(t, 1.0f, 2.0f, 3.0f);
  EngineExtension::AddLocalScaleY(t, 1.0f);
  float x, y, z;
  EngineExtension::GetPosition(t, x, y, z);
  ExpectNear({x, y, z}, {2.0f, 2.0f, 0.0f});
  EngineExtension::GetLocalScale(t, x, y, z);
  ExpectNear({x, y, z}, {1.0f, 3.0f, 3.0f});
  // A quarter turn about y swings forward from +z to +x.
  EngineExtension::SetLocalRotationByEuler(t, 0.0f, 90.0f, 0.0f);
  ExpectNear(t.forward(), {1.0f, 0.0f, 0.0f});
  // The two-component form is a point on the ground: its second value is world z, and the height
  // is dropped, or filled with 0 or the given value on the way back.
  EXPECT_EQ(EngineExtension::ToVector2({1.0f, 2.0f, 3.0f}), glm::vec2(1.0f, 3.0f));
  EXPECT_EQ(EngineExtension::ToVector3({1.0f, 3.0f}), glm::vec3(1.0f, 0.0f, 3.0f));
  EXPECT_EQ(EngineExtension::ToVector3({1.0f, 3.0f}, 2.0f), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(EngineExtensionTest, LookAt2DTurnsAboutTheVerticalOnly) {
  SceneObject* go = Make("go");
  engine::Transform& t = *go->transform();
  t.set_position({1.0f, 5.0f, 1.0f});
  // The target is a ground point and the height 5 is ignored. From (1, 1) to (1, 11) is straight
  // along +z, and to (-4, 1) is along -x.
  EngineExtension::LookAt2D(t, {1.0f, 11.0f});
  ExpectNear(t.forward(), {0.0f, 0.0f, 1.0f});
  EngineExtension::LookAt2D(t, {-4.0f, 1.0f});
  ExpectNear(t.forward(), {-1.0f, 0.0f, 0.0f});
  const glm::quat before = t.rotation();
  // A target at its own position gives no direction to face, so the rotation must stay exactly as
  // it was.
  EngineExtension::LookAt2D(t, {1.0f, 1.0f});  // its own ground position
  EXPECT_EQ(t.rotation(), before);
}

TEST_F(EngineExtensionTest, RectTransformSetters) {
  SceneObject* go = Make("go");
  auto& rt = *go->AddComponent<RectTransform>();
  // With the pivot and anchored position at the lower left, the rect runs from (5, 5) to (15, 25).
  // Moving one corner keeps the other: offsetMax 30 leaves the minimum at 5, so the size becomes
  // 25, and offsetMin 0 then leaves the maximum at 30.
  EngineExtension::SetPivot(rt, 0.0f, 0.0f);
  EngineExtension::SetSizeDelta(rt, 10.0f, 20.0f);
  EngineExtension::SetAnchoredPosition(rt, 5.0f, 5.0f);
  EngineExtension::SetOffsetMax(rt, 30.0f, 30.0f);
  EXPECT_EQ(rt.offsetMin(), glm::vec2(5.0f, 5.0f));
  EXPECT_EQ(rt.sizeDelta, glm::vec2(25.0f, 25.0f));
  EngineExtension::SetOffsetMin(rt, 0.0f, 0.0f);
  EXPECT_EQ(rt.offsetMax(), glm::vec2(30.0f, 30.0f));
  EngineExtension::SetAnchorMin(rt, 0.1f, 0.2f);
  EngineExtension::SetAnchorMax(rt, 0.3f, 0.4f);
  EXPECT_EQ(rt.anchorMin, glm::vec2(0.1f, 0.2f));
  EXPECT_EQ(rt.anchorMax, glm::vec2(0.3f, 0.4f));
}

}  // namespace
