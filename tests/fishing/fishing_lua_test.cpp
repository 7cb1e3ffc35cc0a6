/*
 * Hands fish and bullets to a Lua script and checks that calls, callbacks and vectors cross
 * between C++ and Lua as they should. The objects belong to the fixture's world and are set as Lua
 * globals; the scripts register callbacks on them, C++ advances the frames, and the results are
 * read back from globals. Callbacks may outlive the Lua environment, so one test goes on using the
 * objects after the environment has ended.
 */
#include <gtest/gtest.h>

#include "core/util/util_bindings.h"
#include "fishing/bullet/fishing_no_hit_bullet.h"
#include "fishing/lua/fishing_bindings.h"
#include "platform/lua/lua_env.h"
#include "shot_fixture.h"

namespace fishing_test {
namespace {

using FishingLuaTest = ShotTest;

TEST_F(FishingLuaTest, ScriptsRegisterFishAndHearWhatABulletHit) {
  BindEngineObjectClasses();
  BindFishingClasses();
  FishStatusControl* fish = MakeFish(7, {{"Body", {0, 0, 0}}}, false);
  auto* bullet = MakeBullet<FishingNormalBullet>({0, 0, 0});
  {
    // The inner block ends the environment while the fish and the bullet live on with the Lua
    // callbacks they were given.
    engine::lua::LuaEnv env;
    env.Global().Set("fish", static_cast<FishStatusControl*>(fish));
    env.Global().Set("bullet", bullet);
    // The results are globals because they are read later, from C++ and from a second chunk.
    // InitData takes the aim point as its last three numbers. The bullet starts on top of the
    // fish, so a single frame is enough for the hit, the net and the recycle code.
    ASSERT_TRUE(env.DoString(R"(
      hits, ids, code, netX = 0, nil, nil, nil
      FishMan.Instance:AddFishInfo(7, fish)
      assert(FishMan.Instance:GetFishInfo(7):GetValid())
      fish:RegisterLuaHitCallBack(function() hits = hits + 1 end)
      bullet:RegisterLuaHitCallBack(function(list) ids = list end)
      bullet:RegisterNetCallBack(function(angle, x, y, z) netX = x end)
      bullet:RegisterReqDeleteBulletCallBack(function(c) code = c end)
      bullet:InitData(0.01, 0, 0, 0, 0, 0, 1, 0, false, 0, 0, true, 1, 0, 0, 0)
      bullet:SetSpeedByAngle(0)
      bullet:Fly()
    )"));
    Frames(1);
    EXPECT_EQ(env.GetGlobal<int>("hits"), 1);
    EXPECT_EQ(env.GetGlobal<int>("code"), 1);
    ASSERT_TRUE(env.DoString("assert(#ids == 1 and ids[1] == 7 and math.abs(netX) < 1e-4)"));
    EXPECT_NEAR(env.DoString("return GameMan.Instance.fMaxWorldBulletPosX")->at(0).AsNumber(), 10.0, 1e-4);
  }
  // The env is gone: its callbacks are inert, not dangling.
  fish->Hit();
  // The first hit turned the bullet off, so it is switched on for a second flight. It must go
  // through the same contact, now without a script to hear it, and end inactive again.
  bullet->sceneObject()->SetActive(true);
  bullet->InitData(0.01f, 0, 0, 0, 0, 0, 1, 0, false, 0, 0, true, 1, glm::vec3(0.0f));
  bullet->Fly();
  Frames(1);
  EXPECT_FALSE(bullet->sceneObject()->activeSelf());
}

// Vector members keep their own names; a vector crosses as three numbers
// (arguments in its place, results as three results).
TEST_F(FishingLuaTest, VectorMembersTakeAndAnswerThreeNumbers) {
  BindEngineObjectClasses();
  BindFishingClasses();
  FishStatusControl* fish = MakeFish(7, {{"Body", {2, 1, 0}}}, false);
  auto* bullet = MakeBullet<FishingNormalBullet>({0, 0, 0});
  auto* cosmetic = Make("cosmetic")->AddComponent<FishingNoHitBullet>();
  engine::lua::LuaEnv env;
  env.Global().Set("fish", static_cast<FishStatusControl*>(fish));
  env.Global().Set("bullet", bullet);
  env.Global().Set("cosmetic", cosmetic);
  // The screen centre (100, 50) is the world's origin at ten pixels to a unit, so (150, 75)
  // becomes (5, 2.5) and the lock position (2, 1) becomes (120, 60). UIWorldToFishWorldPos is
  // checked as the way back to the screen. Setting fishStatusControl to nil must clear it. netX
  // and netY are globals, so the later chunk can read them.
  ASSERT_TRUE(env.DoString(R"(
    local function near(a, b) return math.abs(a - b) < 1e-3 end
    local x, y, z = GameMan.Instance:ScreenToWorldPos(150, 75, 10)
    assert(near(x, 5) and near(y, 2.5) and near(z, 0), string.format("%g %g %g", x, y, z))
    local sx, sy, sz = GameMan.Instance:UIWorldToFishWorldPos(x, y, z)
    assert(near(sx, 150) and near(sy, 75) and near(sz, 10))
    local lx, ly, lz = fish:GetLockPos()
    assert(near(lx, 2) and near(ly, 1) and near(lz, 0))
    local px, py = fish:FishWorldToScreenPos(lx, ly, lz)
    assert(near(px, 120) and near(py, 60))
    assert(GameMan.Instance.ScreenToWorldPosXYZ == nil and fish.GetLockPosXYZ == nil)

    bullet.fishStatusControl = fish
    assert(bullet.fishStatusControl == fish)
    bullet.fishStatusControl = nil
    assert(bullet.fishStatusControl == nil)

    cosmetic:InitData(1, 0, 1)
    cosmetic:RegisterNetCallBack(function(angle, x, y, z) netX, netY = x, y end)
    cosmetic:FlyToAimPosByTime(100, 50, 10, 150, 75, 10)
  )"));
  // These frames have to cover the flight time of 1 given to InitData, or the net callback hasn't
  // run and netX is still nil.
  Frames(60);
  ASSERT_TRUE(env.DoString("assert(math.abs(netX - 5) < 1e-3 and math.abs(netY - 2.5) < 1e-3)"));
}

}  // namespace
}  // namespace fishing_test
