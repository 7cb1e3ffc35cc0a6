/*
 * Checks the script side of the utility classes by running Lua chunks against objects made in C++.
 * Objects go in as Lua globals, the chunk asserts on what the bound methods return, and the C++
 * code then checks effects that outlast the chunk.
 */
#include <gtest/gtest.h>

#include "core/util/util_bindings.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_env.h"
#include "platform/ui/rect_transform.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;

class ExtendLuaTest : public testing_support::EngineTest {
 protected:
  // Before the fixture (and its environment) is made.
  static void SetUpTestSuite() { BindUtilClasses(); }
  // The test framework builds a new fixture for each test, so Lua globals do not carry over
  // between tests.
  engine::lua::LuaEnv env;
};

TEST_F(ExtendLuaTest, SceneObjectAndTransformMethods) {
  SceneObject* root = Make("root");
  SceneObject* child = Make("child", root);
  Make("leaf", child);
  root->AddComponent<engine::RectTransform>()->sizeDelta = {200.0f, 100.0f};
  env.SetGlobal("root", root);
  env.SetGlobal("t", child->transform());
  // With a centred pivot, the resized 300 by 50 rect starts at -150, -25. Methods are called both
  // on the object and through the class table, and the table form is what lets nil be passed as
  // the object.
  ASSERT_TRUE(env.DoString(R"(
    local leaf = root:GetChildByName("child/leaf")
    assert(leaf ~= nil and root:GetChildByName(nil) == nil)
    assert(leaf:GetParent() == root:GetChildByName("child"))
    assert(SceneObjectExtend.GetChildByName(nil, "child") == nil)
    local w, h = root:GetContentSize()
    assert(w == 200 and h == 100)
    root:SetContentSize(300, 50)
    w, h = root:GetContentSize()
    assert(w == 300 and h == 50)
    local x, y, rw, rh = root:GetContentRect()
    assert(x == -150 and y == -25 and rw == 300 and rh == 50)
    t:SetPosition(1, 2, 3)
    t:AddPositionY(2)
    local px, py, pz = t:GetPosition()
    assert(px == 1 and py == 4 and pz == 3)
    EngineExtension.SetLocalScaleX(t, 5)
    local sx = t:GetLocalScale()
    assert(sx == 5)
    root:SetLayerRecursively(3)
    assert(not root:InScene())
    local clone = leaf:Clone()
    assert(clone:GetParent() == nil)
    assert(SceneObjectExtend.IsNull(nil) and not SceneObjectExtend.IsNull(root))
    local detector = DestroyDetector.Get(leaf)
    assert(DestroyDetector.Get(nil) == nil)
    seen = nil
    local function onGone(go) seen = go end
    detector.onDestroy = onGone
    assert(detector.onDestroy == onGone)
    leaf:Destroy()
  )"));
  EXPECT_EQ(child->layer(), 3);
  // Destroy is deferred, so the leaf is still counted until the tick below.
  EXPECT_EQ(child->childCount(), 1);
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(child->childCount(), 0);
  // `seen` is a global, which is why a second chunk can still read what the callback stored.
  ASSERT_TRUE(env.DoString("assert(seen ~= nil)"));
}

TEST_F(ExtendLuaTest, DestroyedObjectsFailTheCall) {
  SceneObject* go = Make("go");
  env.SetGlobal("go", go);
  // Destroyed at once, so the script holds a value that is not nil but whose object is gone.
  // Setters must raise an error that pcall can catch, while IsNull must answer true.
  engine::Object::DestroyImmediate(go);
  testing_support::ConsoleCapture console;
  ASSERT_TRUE(env.DoString(R"(
    assert(not pcall(function() go:SetLocalPositionX(1) end))
    assert(not pcall(SceneObjectExtend.SetLocalPositionX, nil, 1))
    assert(SceneObjectExtend.IsNull(go))
  )"));
}

}  // namespace
