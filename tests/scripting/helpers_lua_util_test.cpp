/*
 * Exercises the helper functions that scripts call to drive scene objects. Many work on integer
 * ids from one static object table, which fills as objects are entered and is emptied only by
 * ClearObjsId, so the fixture clears it around each test. Others take objects directly, to write
 * labels, find behaviours by name, shift sorting orders, read clip lengths or build paths. The
 * last test goes through the Lua binding, where output arguments become return values and
 * exceptions become Lua errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/config/game_info_config.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_env.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scripting/behaviour/lua_basic_behaviour.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/helpers/lua_util.h"
#include "support/engine_fixture.h"

namespace {

// Ids are positions in a static table, so tests that expect the first id to be 0 depend on the
// clearing done here.
class LuaUtilTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LuaUtil::ClearObjsId();
  }
  void TearDown() override {
    // The table is emptied before the base fixture takes the scene down, so no entry outlives its
    // object.
    LuaUtil::ClearObjsId();
    EngineTest::TearDown();
  }
  engine::Text* Label(const char* name = "label") { return Make(name)->AddComponent<engine::Text>(); }
};

TEST_F(LuaUtilTest, DigitGroupingAndPrefixes) {
  engine::Text* label = Label();
  struct Case {
    int64_t val;
    int32_t startType;
    const char* shown;
  };
  // Types 1, 2 and 3 put +, - or x in front, while 0 and 7 add nothing. The prefix does not
  // replace the number's own sign, hence --1,234 for -1234 with type 2. Grouping ignores the sign,
  // so -123 gets no comma. INT64_MIN is included because its positive value does not fit in
  // int64_t.
  const Case cases[] = {{999, 0, "999"},          {1000, 0, "1,000"},        {1234567, 1, "+1,234,567"},
                        {5, 3, "x5"},             {0, 7, "0"},               {123, 0, "123"},
                        {-1234, 0, "-1,234"},     {-123, 0, "-123"},         {-1234, 2, "--1,234"},
                        {-5, 1, "+-5"},           {100000, 0, "100,000"},
                        {INT64_MIN, 0, "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) {
    LuaUtil::SetTextWithComma(label->sceneObject(), c.val, c.startType);
    EXPECT_EQ(label->text(), c.shown) << c.val << " / " << c.startType;
  }
  LuaUtil::SetText(label->sceneObject(), -42);
  EXPECT_EQ(label->text(), "-42");
  // A null object and an object without a Text component are both ignored.
  LuaUtil::SetText(nullptr, 1);
  LuaUtil::SetText(Make("no text"), 1);
}

TEST_F(LuaUtilTest, TheObjectTableHandsOutStableIds) {
  auto* a = Make("a");
  auto* b = Make("b");
  EXPECT_EQ(LuaUtil::AddObjToList(a), 0);
  EXPECT_EQ(LuaUtil::AddObjToList(b), 1);
  EXPECT_EQ(LuaUtil::AddObjToList(a), 0) << "the same object keeps its id";
  EXPECT_EQ(LuaUtil::AddObjToList(nullptr), -1);
  EXPECT_EQ(LuaUtil::ObjCount(), 2);

  // Destruction waits for the end of the frame, so the id remains legal until the Tick below has
  // run.
  LuaUtil::DestroyObj(0);
  EXPECT_TRUE(LuaUtil::IsLegal(0)) << "destroyed at the end of the frame";
  engine::Engine::Tick(0.016f);
  EXPECT_FALSE(LuaUtil::IsLegal(0));
  // The outputs start at 1 so that the sum of 0 proves they are written for a dead id and not just
  // left alone.
  float x = 1, y = 1, z = 1;
  LuaUtil::GetPositionById(0, x, y, z);
  EXPECT_EQ(x + y + z, 0.0f);
  // The table holds a dead entry, b and now c, hence id 2. Reusing slot 0 would make an old id
  // kept by a script point at a different object.
  EXPECT_EQ(LuaUtil::AddObjToList(Make("c")), 2) << "the dead slot is not reused";

  // Clearing restarts the numbering: b had id 1 and now gets 0, so ids handed out earlier must not
  // be used afterwards.
  LuaUtil::ClearObjsId();
  EXPECT_EQ(LuaUtil::AddObjToList(b), 0);
}

TEST_F(LuaUtilTest, MissingIdsAreQuietAndNegativeIdsAreCallerErrors) {
  // The table is empty, so id 5 lies past its end. Such ids are treated like dead objects: queries
  // give false, null or zeros, and setters do nothing.
  EXPECT_FALSE(LuaUtil::IsLegal(5));
  EXPECT_FALSE(LuaUtil::IsActiveSelfObj(5));
  EXPECT_EQ(LuaUtil::CloneObj(5), nullptr);
  LuaUtil::SetPosById(5, 1, 2, 3);
  LuaUtil::SetParentObj(5, 6, true);
  float x = 9, y = 9, z = 9;
  LuaUtil::GetRotationById(5, x, y, z);
  EXPECT_EQ(x + y + z, 0.0f);
  // A negative id, such as the -1 that AddObjToList returns for null, throws instead of being
  // ignored.
  EXPECT_THROW(LuaUtil::IsLegal(-1), std::out_of_range);
  EXPECT_THROW(LuaUtil::SetPosById(-1, 0, 0, 0), std::out_of_range);
}

TEST_F(LuaUtilTest, IdOperationsMoveRotateParentAndOrderObjects) {
  auto* parent = Make("parent");
  auto* child = Make("child");
  auto* sibling = Make("sibling", parent);
  const int p = LuaUtil::AddObjToList(parent);
  const int c = LuaUtil::AddObjToList(child);
  const int s = LuaUtil::AddObjToList(sibling);

  LuaUtil::SetPosById(p, 10, 0, 0);
  LuaUtil::SetPosById(c, 11, 2, 3);
  // The last argument keeps the world position. With the parent at x = 10 and the child at 11, the
  // local x becomes 1 while the world x stays 11.
  LuaUtil::SetParentObj(c, p, true);
  float x, y, z;
  LuaUtil::GetLocalPositionById(c, x, y, z);
  EXPECT_FLOAT_EQ(x, 1.0f);
  LuaUtil::GetPositionById(c, x, y, z);
  EXPECT_FLOAT_EQ(x, 11.0f);
  EXPECT_FLOAT_EQ(z, 3.0f);

  LuaUtil::SetLocalRotateById(c, 0, 90, 0);
  LuaUtil::GetLocalRotationById(c, x, y, z);
  // The angle passes through a rotation and back, so it is compared with a tolerance, unlike the
  // scale, which returns exactly as set.
  EXPECT_NEAR(y, 90.0f, 1e-3);
  LuaUtil::SetScaleById(c, 2, 3, 4);
  LuaUtil::GetScaleById(c, x, y, z);
  EXPECT_EQ(glm::vec3(x, y, z), glm::vec3(2, 3, 4));

  // The sibling was created under the parent first and holds index 0, so the child that joined
  // later starts at 1. Each move below shifts the other one along.
  EXPECT_EQ(child->transform()->GetSiblingIndex(), 1);
  LuaUtil::SetAsFirstSiblingObj(c);
  EXPECT_EQ(child->transform()->GetSiblingIndex(), 0);
  LuaUtil::SetSiblingIndexObj(s, 0);
  EXPECT_EQ(sibling->transform()->GetSiblingIndex(), 0);
  LuaUtil::SetAsLastSiblingObj(s);
  EXPECT_EQ(sibling->transform()->GetSiblingIndex(), 1);

  LuaUtil::SetActiveObj(c, false);
  EXPECT_FALSE(LuaUtil::IsActiveSelfObj(c));
  // The copy comes out without a parent and without an id. A script that wants to drive it by id
  // has to enter it itself.
  engine::SceneObject* copy = LuaUtil::CloneObj(p);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_EQ(LuaUtil::ObjCount(), 3) << "the copy is not entered";
  // Unlike DestroyObj this takes effect at once, so the id is dead without a Tick.
  LuaUtil::DestroyImmediateObj(c);
  EXPECT_FALSE(LuaUtil::IsLegal(c));
}

TEST_F(LuaUtilTest, BehaviourLookupsMatchTheNameOnTheResolvedObjectOnly) {
  auto* go = Make("go");
  auto* first = go->AddComponent<LuaBehaviour>();
  first->Name = "panel";
  auto* second = go->AddComponent<LuaBehaviour>();
  second->Name = "shop";
  // This component shares the name shop with a LuaBehaviour on the same object, so each lookup has
  // to tell the two types apart and not go by name alone.
  auto* basic = go->AddComponent<LuaBasicBehaviour>();
  basic->Name = "shop";
  Make("child", go)->AddComponent<LuaBehaviour>()->Name = "inner";

  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(go, "shop"), second);
  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(go->transform(), "panel"), first);
  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(basic, "shop"), second) << "a component resolves to its object";
  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(go, "Shop"), nullptr);
  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(go, "inner"), nullptr) << "children are not searched";
  EXPECT_EQ(LuaUtil::GetLuaBehaviourByName(nullptr, "shop"), nullptr);
  EXPECT_EQ(LuaUtil::GetLuaBasicBehaviour(go, "shop"), basic);
  EXPECT_EQ(LuaUtil::GetLuaBasicBehaviour(go, "panel"), nullptr);
}

TEST_F(LuaUtilTest, EffectSortingShiftsCanvasesAndParticleRenderers) {
  auto* camera = Make("camera")->AddComponent<engine::Camera>();
  auto* effect = Make("effect");
  auto* root = effect->AddComponent<engine::Canvas>();
  auto* nestedObject = Make("nested", effect);
  // An inactive canvas must be shifted as well, or it would show at the wrong depth once switched
  // on.
  nestedObject->SetActive(false);
  auto* nested = nestedObject->AddComponent<engine::Canvas>();
  nested->sortingOrder = 3;
  auto* sparks = Make("sparks", effect);
  sparks->AddComponent<engine::ParticleSystem>();
  auto* renderer = sparks->AddComponent<engine::ParticleSystemRenderer>();
  // A particle system without a renderer has no order to shift and must be passed over without
  // harm.
  Make("bare", effect)->AddComponent<engine::ParticleSystem>();

  // The shift is added to the present order and not set, so two calls with 10 take the root from 0
  // to 20 and the nested canvas from 3 to 23. Callers that repeat the call push the effect further
  // up each time.
  LuaUtil::SetFishEffectSortingOrder(camera, effect, 10);
  LuaUtil::SetFishEffectSortingOrder(camera, effect, 10);
  EXPECT_EQ(root->worldCamera.Get(), camera);
  EXPECT_FALSE(root->overrideSorting);
  EXPECT_EQ(root->sortingOrder, 20);
  EXPECT_TRUE(nested->overrideSorting);
  EXPECT_EQ(nested->worldCamera.Get(), nullptr);
  EXPECT_EQ(nested->sortingOrder, 23);
  EXPECT_EQ(renderer->sortingOrder, 20);

  // Without a camera nothing is shifted: the root stays at 20 instead of reaching 25.
  LuaUtil::SetFishEffectSortingOrder(nullptr, effect, 5);
  EXPECT_EQ(root->sortingOrder, 20);
}

// Adds two registered games and an animator with two clips, as the result depends on the current
// game as well as on the clip.
class AnimationTime : public LuaUtilTest {
 protected:
  void SetUp() override {
    LuaUtilTest::SetUp();
    GameInfoConfig list;
    list.m_lstGames.push_back({"tamsk", 5});
    list.m_lstGames.push_back({"other", 6});
    GameConfigInfo::Instance()->GameInfoListToMap(&list);
    anim = Make("anim")->AddComponent<engine::Animator>();
    anim->runtimeAnimatorController = std::make_shared<engine::RuntimeAnimatorController>();
    anim->runtimeAnimatorController->animationClips = {std::make_shared<engine::AnimationClip>("idle", 2.0f),
                                                       std::make_shared<engine::AnimationClip>("die", 3.0f)};
    // A speed other than 1 makes the division visible: the clip die lasts 3 s and is reported as
    // 1.5.
    anim->speed = 2.0f;
  }
  void TearDown() override {
    // The game map lives in a singleton, so it is destroyed here to keep these two games out of
    // later tests.
    GameConfigInfo::Destroy();
    LuaUtilTest::TearDown();
  }
  engine::Animator* anim = nullptr;
};

TEST_F(AnimationTime, ServesOneGameOnly) {
  EnvHelper::SetGameId(5);
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(anim, "die"), 1.5f) << "the last clip is found like any other";
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(anim, ""), 2.0f) << "the first clip, not divided by the speed";
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(anim, "run"), 0.0f);
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(nullptr, "die"), 0.0f);
  // The animator is unchanged, but this id is registered under a different game name, so even
  // clips that exist give 0.
  EnvHelper::SetGameId(6);
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(anim, "die"), 0.0f);
  EXPECT_FLOAT_EQ(LuaUtil::GetAnimationTime(anim, ""), 0.0f);
}

TEST_F(LuaUtilTest, HierarchyPaths) {
  // The calls nest from the inside out, so Root is created first. The path is built by walking up
  // the parents and putting each name in front; an object without a parent keeps just the name
  // passed in.
  auto* leaf = Make("Leaf", Make("Child", Make("Root")));
  EXPECT_EQ(LuaUtil::GetRealPath(leaf, leaf->name()), "Root/Child/Leaf");
  EXPECT_EQ(LuaUtil::GetRealPath(Make("Alone"), "Alone"), "Alone");
}

TEST_F(LuaUtilTest, ScriptsDriveObjectsByIdAndGetThreeResults) {
  engine::lua::LuaEnv env;
  engine::Text* label = Label();
  env.SetGlobal("label", label->sceneObject());
  auto r = env.DoString(R"(
    local id = LuaUtil.AddObjToList(label)
    LuaUtil.SetPosById(id, 1, 2, 3)
    LuaUtil.SetTextWithCommaById(id, 1234567, 1)
    local x, y, z = LuaUtil.GetPositionById(id)
    local ok, err = pcall(LuaUtil.IsLegal, -1)
    return x + y + z, ok, LuaUtil.IsLegal(id), LuaUtil.IsLegal(id + 1)
  )");
  ASSERT_TRUE(r);
  // The three output floats arrive as three Lua results, 1 + 2 + 3 = 6. The next value is false
  // because the exception for id -1 was caught by pcall, while id + 1 merely lies past the end and
  // gives a plain false.
  EXPECT_EQ(r->at(0).AsNumber(), 6.0);
  EXPECT_FALSE(r->at(1).AsBool());
  EXPECT_TRUE(r->at(2).AsBool());
  EXPECT_FALSE(r->at(3).AsBool());
  EXPECT_EQ(label->text(), "+1,234,567");
}

}  // namespace
