/*
 * Checks the lists of names that switch off skeleton graphics and UI particles, first through
 * UIHelper and then from Lua. Listing a name affects live components at once and those that wake
 * later. A listed skeleton loses its enabled flag, while a listed particle has its whole object
 * deactivated. The lists and the particle switch are static, so the fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/ui/skeleton_graphic.h"
#include "platform/ui/ui_particle.h"
#include "support/engine_fixture.h"
#include "ui/helper/ui_helper.h"
#include "ui/ui_bindings.h"

namespace {

using engine::SkeletonGraphic;
using engine::UIParticle;
using Orrin::UI::UIHelper;

class BlackList : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    UIHelper::ClearBlackSkeleton();
    UIHelper::ClearBlackParticles();
    UIHelper::SetUIParticleEnable(true);
  }
  void TearDown() override {
    UIHelper::ClearBlackSkeleton();
    UIHelper::ClearBlackParticles();
    UIHelper::SetUIParticleEnable(true);
    EngineTest::TearDown();
  }
  SkeletonGraphic* Skeleton(const std::string& name) { return Make(name)->AddComponent<SkeletonGraphic>(); }
  UIParticle* Particle(const std::string& name) { return Make(name)->AddComponent<UIParticle>(); }
};

TEST_F(BlackList, AListedSkeletonIsDisabledAndNeitherAnimatesNorRebuilds) {
  SkeletonGraphic* boss = Skeleton("Boss");
  // Shares a prefix with the listed name, so a partial match would be caught.
  SkeletonGraphic* other = Skeleton("BossShadow");
  engine::Engine::Tick(0.1f);
  UIHelper::AddToBlackSkeleton("Boss");
  EXPECT_TRUE(boss->IsInBlackList);
  EXPECT_FALSE(boss->enabled());
  EXPECT_TRUE(other->enabled()) << "names match exactly";
  const float time = boss->animationTime();
  const int rebuilds = boss->meshRebuilds();
  // Calling Update directly shows that a listed skeleton refuses to animate by itself, not merely
  // because the engine skips disabled components.
  boss->Update(1.0f);
  engine::Engine::Tick(0.1f);
  EXPECT_EQ(boss->animationTime(), time);
  EXPECT_EQ(boss->meshRebuilds(), rebuilds);
  // The unlisted skeleton rebuilding in the same tick proves that the tick did rebuild meshes.
  EXPECT_GT(other->meshRebuilds(), rebuilds);

  SkeletonGraphic* later = Skeleton("Boss");
  engine::Engine::Tick(0.1f);
  EXPECT_TRUE(later->IsInBlackList) << "a graphic that wakes under a listed name is switched off";
  EXPECT_FALSE(later->enabled());
}

// The list keeps duplicates and a removal takes out one entry, yet it switches the graphic on
// regardless. The remaining entry is noticed only when the component is next enabled.
TEST_F(BlackList, ANameListedTwiceAndRemovedOnceStillCountsOnTheNextEnable) {
  SkeletonGraphic* boss = Skeleton("Boss");
  UIHelper::AddToBlackSkeleton("Boss");
  UIHelper::AddToBlackSkeleton("Boss");
  UIHelper::RemoveFromBlackSkeleton("Boss");
  EXPECT_TRUE(boss->enabled());
  EXPECT_FALSE(boss->IsInBlackList);
  EXPECT_EQ(SkeletonGraphic::BlackList(), (std::vector<std::string>{"Boss"}));
  // Turning it off and on forces the list to be consulted again.
  boss->set_enabled(false);
  boss->set_enabled(true);
  EXPECT_FALSE(boss->enabled());
  EXPECT_TRUE(boss->IsInBlackList);
}

// Clearing does not remember who disabled a graphic, so a script's own choice is overridden even
// when the name was never listed.
TEST_F(BlackList, ClearingSwitchesEveryGraphicOnEvenOnesAScriptSwitchedOff) {
  SkeletonGraphic* mine = Skeleton("Mine");
  mine->set_enabled(false);
  UIHelper::ClearBlackSkeleton();
  EXPECT_TRUE(mine->enabled());
}

TEST_F(BlackList, ListedParticlesLoseTheirObjectAndTheSwitchStopsEveryRefresh) {
  UIParticle* fire = Particle("Fire");
  UIParticle* smoke = Particle("Smoke");
  engine::Engine::Tick(0.1f);
  UIHelper::AddToBlackParticle("Fire");
  EXPECT_FALSE(fire->sceneObject()->activeSelf());
  EXPECT_TRUE(fire->IsInBlackList);
  // Counts on the unlisted particle, so only the global switch can explain a missing refresh.
  const int refreshes = smoke->refreshes();
  UIHelper::SetUIParticleEnable(false);
  engine::Engine::Tick(0.1f);
  EXPECT_EQ(smoke->refreshes(), refreshes);
  UIHelper::SetUIParticleEnable(true);
  engine::Engine::Tick(0.1f);
  // Exactly one more: the tick missed while switched off is not made up.
  EXPECT_EQ(smoke->refreshes(), refreshes + 1);

  // Deactivated by hand and never listed, to show how far clearing reaches.
  smoke->sceneObject()->SetActive(false);
  UIHelper::ClearBlackParticles();
  EXPECT_TRUE(fire->sceneObject()->activeSelf());
  EXPECT_TRUE(smoke->sceneObject()->activeSelf()) << "clearing activates every UI particle object";
  EXPECT_FALSE(fire->IsInBlackList);
}

TEST_F(BlackList, ScriptsDriveTheListsThroughTheFacade) {
  // Both sets of bindings are registered before the environment is created, and the scripts reach
  // UIHelper through them.
  engine::lua::BindEngineClasses();
  BindUiClasses();
  SkeletonGraphic* boss = Skeleton("Boss");
  UIParticle* fire = Particle("Fire");
  engine::lua::LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    local H = Orrin.UI.UIHelper
    H.AddToBlackSkeleton("Boss")
    H.AddToBlackParticle("Fire")
    H.SetUIParticleEnable(false)
  )"));
  EXPECT_FALSE(boss->enabled());
  EXPECT_FALSE(fire->sceneObject()->activeSelf());
  EXPECT_FALSE(UIParticle::IsAllEnabled);
  // Undoes everything from Lua, so each remaining function of the facade is called at least once.
  ASSERT_TRUE(env.DoString(R"(
    local H = Orrin.UI.UIHelper
    H.RemoveFromBlackSkeleton("Boss")
    H.RemoveFromBlackParticle("Fire")
    H.ClearBlackSkeleton()
    H.ClearBlackParticles()
    H.SetUIParticleEnable(true)
  )"));
  EXPECT_TRUE(boss->enabled());
  EXPECT_TRUE(fire->sceneObject()->activeSelf());
}

}  // namespace
