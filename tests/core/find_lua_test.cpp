/*
 * Runs the UI find functions from a Lua script against a small object tree, so the bindings and
 * the lookups behind them are tested together. The fixture registers the bindings, the test builds
 * the tree in C++ and passes it in as Lua globals, and a failed assert in the script makes
 * DoString return false.
 */
#include <gtest/gtest.h>

#include "core/util/util_bindings.h"
#include "platform/lua/lua_env.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;

class FindLuaTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BindUtilClasses();
  }
};

TEST_F(FindLuaTest, BothParentFormsAndTypeNames) {
  SceneObject* p = Make("p");
  SceneObject* a = Make("A", p);
  // The tree is p, A, A1, X from the top down, so the path A, A1, X resolves from p while A1 alone
  // gives nil.
  SceneObject* x = Make("X", Make("A1", a));
  x->AddComponent("DestroyDetector");
  engine::lua::LuaEnv env;
  env.SetGlobal("p", p);
  env.SetGlobal("x", x);
  // px is the transform of p; either form is accepted as the parent.
  env.SetGlobal("px", p->transform());
  ASSERT_TRUE(env.DoString(R"(
    assert(UI.FindSceneObject(p, "X") == x)
    assert(UI.FindTransform(px, "X") == UI.FindTransformByPath(p, {"A", "A1", "X"}))
    assert(UI.FindTransform(px, "X") ~= nil)
    assert(UI.FindSceneObject(px, "X") == x)
    assert(UI.FindSceneObject(nil, "X") == nil)
    assert(UI.FindSceneObjectByPath(p, {"A", "A1", "X"}) == x)
    assert(UI.FindSceneObjectByPath(px, {}) == p)
    assert(UI.FindSceneObjectByPath(p, nil) == nil)
    assert(UI.FindSceneObjectByPath(p, {"A1"}) == nil)
    assert(UI.FindComponentByTypeName(p, "X", "DestroyDetector") ~= nil)
    assert(UI.FindComponentByType(px, "X", "DestroyDetector") ~= nil)
    assert(UI.FindComponentByPathAndType(p, {"A", "A1", "X"}, "engine.Nothing") == nil)
    assert(UI.FindComponentByPathAndTypeName(px, {"A", "A1", "X"}, "DestroyDetector") ~= nil)
    -- A null name is the caller's error.
    assert(not pcall(UI.FindTransform, p, nil))
    assert(not pcall(UI.FindTransformByPath, p, {"A", 7}))
  )"));
}

}  // namespace
