/*
 * Drives the path movers, the patrol mover and the curve samplers from Lua and checks the results
 * on both sides of the binding. The fixture binds the classes and puts small paths into the
 * movers' static caches, and each test then builds its own LuaEnv and runs script chunks in it.
 * Script globals carry movers and results from one chunk to the next, while C++ ticks the engine
 * and reads transforms and components in between.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/util/util_bindings.h"
#include "fishing/lua/fishing_bindings.h"
#include "fishing/mover/fishing_3d_runtime.h"
#include "fishing/mover/fishing_runtime.h"
#include "mover_fixture.h"
#include "platform/lua/lua_env.h"

namespace fishing_test {
namespace {

using UnusedInScript::Fishing3DDatas;
using UnusedInScript::FishingDatas;

class MoverLuaTest : public MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    BindEngineObjectClasses();
    BindFishingClasses();
    const auto line = MakePath<FishingDatas>({{{0, 0, 0}}, {{10, 0, 0}, 1.0f, 0.0f, 1.0f, "bite"}, {{20, 0, 0}}});
    // The two movers keep separate caches, so the same path goes into both.
    FishingRuntime::DictFishingDatas["line.bytes"] = line;
    FishingRuntimeEx::DictFishingDatas["line.bytes"] = line;
    // The single point supplies the patrol's centre, its 10 s life and its 1 s wait; the script
    // later reads that 10 back as lifeTime.
    Fishing3DDatas roam = MakePath<Fishing3DDatas>({{{2, 0, 2}, 10.0f, 1.0f}});
    roam.MoveRadius = 1.0f;
    Fishing3DRuntime::DictFishing3DDatas["roam.bytes"] = roam;
  }
  void TearDown() override {
    FishingRuntime::DictFishingDatas.clear();
    FishingRuntimeEx::DictFishingDatas.clear();
    Fishing3DRuntime::DictFishing3DDatas.clear();
    MoverTest::TearDown();
  }
};

TEST_F(MoverLuaTest, ScriptsDriveAPathAndHearItsEvents) {
  engine::SceneObject* a = MakeFish("a");
  engine::SceneObject* b = MakeFish("b");
  engine::lua::LuaEnv env;
  env.Global().Set("a", a);
  env.Global().Set("b", b);
  ASSERT_TRUE(env.DoString(R"(
    heard = {}
    local m = FishingRuntime.Create(a, "line.bytes", false, {x = 0, y = 5, z = 0})
    m:RegisterEvent("OnAnim", function(name) heard[#heard + 1] = name end)
    m:RegisterEvent("OnComplete", function() heard[#heard + 1] = "done" end)
    m:SetDuration(0)
    -- The Ex mover with every argument, mirrored in x.
    ex = FishingRuntimeEx.Create(b, "line.bytes", true, nil, true, false, "", false, 1)
    ex:SetDuration(1)
    ex:Pause()
    assert(FishingRuntime.Create(a, "missing.bytes") == nil)
  )"));
  // 30 frames of 0.125 s make 3.75 s, more than the 2 s that the two segments take.
  Frames(30, 0.125f);
  // The count is passed as assert's message, so a failure shows how many events arrived.
  ASSERT_TRUE(env.DoString(R"(assert(#heard == 2 and heard[1] == "bite" and heard[2] == "done", #heard))"));
  // The path ends at x = 20 and the offset given to Create adds 5 in y. The other fish was put at
  // 1 s, on the waypoint at x = 10, which mirroring turns into -10.
  EXPECT_NEAR(glm::distance(a->transform()->localPosition(), glm::vec3(20, 5, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(b->transform()->localPosition(), glm::vec3(-10, 0, 0)), 0.0f, 1e-3f) << "paused at 1 s";

  // Calls on a killed mover must still return without raising a Lua error.
  ASSERT_TRUE(env.DoString("ex:Kill(); ex:Resume(); ex:UnRegisterEvent('OnComplete'); ex:SetSpeed(2)"));
}

TEST_F(MoverLuaTest, PatrolFieldsAndEventsAreTheScriptsToo) {
  engine::SceneObject* fish = MakeFish();
  engine::lua::LuaEnv env;
  env.Global().Set("fish", fish);
  ASSERT_TRUE(env.DoString(R"(
    local m = Fishing3DRuntime.Create(fish, "roam.bytes", false, nil, 42, 0)
    assert(m.isFishRandom and m.seed == 42 and m.fishlineid == 9 and m.curPointIndex == 1)
    assert(m.lifeTime == 10 and m.timeInUpdate == 0 and m.rotateSpeed == 120 and m.patrolRange == 5)
    m.patrolRange = 0
    m.timeInLine = 3.5
    got = nil
    m:RegisterEvent("Custom", function(p) got = p end)
    m:DoEvent("Custom", "hello")
    mover = m
  )"));
  // No frame has run since DoEvent, so the callback must have been called directly, and under a
  // tag the script made up.
  EXPECT_EQ(env.GetGlobal<std::string>("got"), "hello");
  // Reads the fields from the component itself, to prove that the script wrote to the live object
  // and not to a copy. Create later picks up this same component, which is how the script's -1
  // reaches the generator.
  auto* mover = fish->GetComponent<Fishing3DRuntime>();
  EXPECT_FLOAT_EQ(mover->patrolRange, 0.0f);
  EXPECT_FLOAT_EQ(mover->timeInLine, 3.5f);

  // A negative range is refused by the generator: the script's call fails.
  ASSERT_TRUE(env.DoString(R"(
    mover.patrolRange = -1
    local ok, err = pcall(Fishing3DRuntime.Create, fish, "roam.bytes", false, nil, 42, 0)
    assert(not ok and tostring(err):find("minValue", 1, true), tostring(err))
  )"));
}

// Both samplers must behave alike from Lua: three waypoints give two segments, and 10 steps give
// at most 11 samples in the first. Points may leave out coordinates, and nil, a single point or
// zero steps give an empty table instead of an error.
TEST_F(MoverLuaTest, SamplerAndRotationFixParsing) {
  engine::lua::LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    local fix = FishingRuntime.ConvertStringToFloat("0,180,5.5")
    assert(#fix == 3 and fix[2] == 180 and fix[3] == 5.5)
    assert(FishingRuntime.ConvertStringToFloat("") == nil and FishingRuntime.ConvertStringToFloat(nil) == nil)
    assert(not pcall(FishingRuntime.ConvertStringToFloat, "1,x"))

    for _, Sampler in ipairs({CatmullRom, CatmullRom3D}) do
      local s = Sampler.New()
      local nodes = s:SplitWayPoints({{x = 0, y = 0, z = 0}, {x = 10, y = 0, z = 0}, {x = 10, y = 10}}, 10)
      assert(#nodes == 2 and #nodes[1] >= 2 and #nodes[1] <= 11)
      local last = nodes[1][#nodes[1]]
      assert(math.abs(last.x - 10) < 1e-4 and last.y == 0)
      assert(#s:SplitWayPoints(nil, 10) == 0 and #s:SplitWayPoints({{x = 1}}, 10) == 0)
      assert(#s:SplitWayPoints({{x = 0}, {x = 5}}, 0) == 0)
    end
  )"));
}

}  // namespace
}  // namespace fishing_test
