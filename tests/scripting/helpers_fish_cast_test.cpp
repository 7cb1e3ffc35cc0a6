/*
 * Checks how fish ids travel through object names. SetBulletColliderName writes a number into the
 * name of each collider object below a bullet, and GetPhysicsBoxCastAllFish later parses the names
 * of the colliders it hits back into ids. The last test joins both halves from a script, where
 * vectors and the rotation are passed as separate floats.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lua/lua_env.h"
#include "platform/physics/collider.h"
#include "scripting/helpers/lua_util.h"
#include "support/engine_fixture.h"

namespace {

using FishCastTest = testing_support::EngineTest;

// glm takes w first, so this is no rotation; the script call below passes the same value in x, y,
// z, w order.
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

TEST_F(FishCastTest, ColliderNamesUseTheGeneralNumberFormat) {
  auto* bullet = Make("bullet");
  auto* body = Make("body", bullet);
  // The second collider lies two levels below the first and is switched off, so the search has to
  // go deep and include inactive objects.
  auto* off = Make("off", Make("deep", body));
  body->AddComponent<engine::BoxCollider>();
  off->AddComponent<engine::SphereCollider>();
  off->SetActive(false);
  auto* plain = Make("plain", bullet);
  struct Case {
    float num;
    const char* name;
  };
  // 1234567 has seven digits, which a default six-digit format would turn into an exponent form
  // that no longer reads as an id.
  for (const Case& c : {Case{12.0f, "12"}, Case{1.5f, "1.5"}, Case{-3.0f, "-3"}, Case{1234567.0f, "1234567"}}) {
    LuaUtil::SetBulletColliderName(bullet, c.num);
    EXPECT_EQ(body->name(), c.name);
    EXPECT_EQ(off->name(), c.name) << "inactive colliders are named too";
  }
  EXPECT_EQ(bullet->name(), "bullet");
  EXPECT_EQ(plain->name(), "plain");
  LuaUtil::SetBulletColliderName(nullptr, 1.0f);
}

TEST_F(FishCastTest, BoxCastListsIdsOfHitCollidersNearestFirst) {
  // Along +x: names that are ids, one padded with white space, and names the
  // cast skips (not a number, zero, negative, on another layer).
  struct Shape {
    const char* name;
    float x;
    int layer;
  };
  const Shape shapes[] = {{"7", 6.0f, 0},  {" +12 ", 3.0f, 0}, {"fish", 4.0f, 0}, {"0", 5.0f, 0},
                          {"-4", 7.0f, 0}, {"9", 8.0f, 3},     {"7", 9.0f, 0},    {"30", 50.0f, 0}};
  for (const Shape& s : shapes) {
    auto* o = Make(s.name);
    o->set_layer(s.layer);
    o->transform()->set_position({s.x, 0.0f, 0.0f});
    o->AddComponent<engine::BoxCollider>();
  }
  // The hits at x = 3, 6 and 9 give 12, 7 and 7. The mask 1 admits layer 0 only, which drops 9 on
  // layer 3, and 30 at x = 50 lies beyond the distance of 20.
  const std::vector<int32_t>& ids =
      LuaUtil::GetPhysicsBoxCastAllFish({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, kNoTurn, 20.0f, 1);
  EXPECT_EQ(ids, (std::vector<int32_t>{12, 7, 7})) << "a fish hit twice is listed twice";

  // The list is the one shared list, emptied by the next cast.
  const std::vector<int32_t>& again =
      LuaUtil::GetPhysicsBoxCastAllFish({0, 10, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, kNoTurn, 20.0f, -1);
  // Both results refer to the same list, so a caller that needs ids after the next cast must copy
  // them.
  EXPECT_EQ(&again, &ids);
  EXPECT_TRUE(again.empty());
}

TEST_F(FishCastTest, ScriptsCastWithSeparateFloats) {
  auto* fish = Make("fish");
  fish->transform()->set_position({0.0f, 0.0f, 2.0f});
  Make("part", fish)->AddComponent<engine::BoxCollider>();
  engine::lua::LuaEnv env;
  env.SetGlobal("fish", fish);
  ASSERT_TRUE(env.DoString(R"(
    LuaUtil.SetBulletColliderName(fish, 21)
    local ids = LuaUtil.GetPhysicsBoxCastAllFish(0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 1, 0, 0, 0, 1, 5, -1)
    assert(#ids == 1 and ids[1] == 21, #ids)
  )"));
}

}  // namespace
