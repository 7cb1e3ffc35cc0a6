// A reward burst authored in a template: its item records, the tween groups'
// members and the sprite animation's sprites come from the template and
// point into each instance.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "support/app_package.h"
#include "ui/reward/random_drop.h"
#include "ui/ui_bindings.h"

namespace {

using Orrin::UI::RandomDrop;
using Orrin::UI::SpriteAnimation;

constexpr const char* kBurst = R"({
  "type": "Template",
  "root": {
    "name": "Burst",
    "components": [{"type": "Orrin.UI.RandomDrop", "fields": {
      "m_Target": {"object": "Goal"},
      "m_RandomDropDatas": [{
        "AppearTweenGroup": {"object": "Coin", "component": "OneTween.OneTweenGroup"},
        "DisAppearTweenScale": {"object": "Coin", "component": "OneTween.OneTweenScale"},
        "DisAppearTweenPosition": {"object": "Coin"},
        "Item": {"object": "Coin"},
        "Image": {"object": "Coin"},
        "SpriteAnimation": {"object": "Coin"}}]}}],
    "children": [
      {"name": "Goal"},
      {"name": "Coin", "components": [
        {"type": "Orrin.UI.RandomDropItem"},
        {"type": "UI.Image"},
        {"type": "Orrin.UI.SpriteAnimation", "fields": {
          "m_Sprites": [{"asset": "coin_a.asset"}, {"asset": "coin_b.asset"}]}},
        {"type": "OneTween.OneTweenPosition"},
        {"type": "OneTween.OneTweenScale"},
        {"type": "OneTween.OneTweenGroup", "fields": {"TweenGroup": [
          {"object": "Coin", "component": "OneTween.OneTweenScale"}, {"object": "Coin"}]}}]}
    ]
  }
})";

// Every test gets a fresh app package in which the sprites and the Burst template are files on
// disk, so a test loads them by name as the program would. The JSON names component types as
// strings, which is why RegisterUiTypes runs before a test loads a template.
class RewardTemplate : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    RegisterUiTypes();
    WritePng("coin.png");
    // Both sprites cut the same 1 x 1 rectangle from one texture, so they differ only in their
    // file names. The test tells them apart by name() or by pointer.
    for (const char* name : {"coin_a", "coin_b"})
      Write(std::string(name) + ".asset",
            R"({"type": "Sprite", "texture": {"asset": "coin.png"}, "rect": {"x": 0, "y": 0, "width": 1, "height": 1}})");
    Write("Burst.prefab", kBurst);
  }
};

TEST_F(RewardTemplate, RecordsListsAndSpritesComeFromTheTemplateAndPointIntoEachInstance) {
  auto burst_template = engine::Resources::Load<engine::Template>("Burst");
  ASSERT_TRUE(burst_template);
  // Two instances of one template, with each expected pointer looked up from that pass's own root.
  // A reference that still pointed into the template, or into the first instance, would fail the
  // second pass.
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* root = burst_template->Instantiate();
    engine::SceneObject* coin = root->FindChild("Coin");
    auto* burst = root->GetComponent<RandomDrop>();
    ASSERT_TRUE(burst && coin);
    EXPECT_EQ(burst->m_Target.Get(), root->FindChild("Goal")->transform());
    ASSERT_EQ(burst->m_RandomDropDatas.size(), 1u);
    const Orrin::UI::RandomDropData& data = *burst->m_RandomDropDatas[0];
    EXPECT_EQ(data.AppearTweenGroup.Get(), coin->GetComponent<OneTween::OneTweenGroup>());
    EXPECT_FALSE(data.DisAppearTweenGroup) << "a member left out is none";
    // The template gives only the object here, and Coin carries three tween components. The
    // declared type of the member picks the position tween.
    EXPECT_EQ(data.DisAppearTweenPosition.Get(), coin->GetComponent<OneTween::OneTweenPosition>())
        << "an object reference takes the component of the member's type";
    EXPECT_EQ(data.Item.Get(), coin->GetComponent<Orrin::UI::RandomDropItem>());
    auto* group = coin->GetComponent<OneTween::OneTweenGroup>();
    ASSERT_EQ(group->TweenGroup.size(), 2u);
    EXPECT_EQ(group->TweenGroup[0].Get(), coin->GetComponent<OneTween::OneTweenScale>());
    // This entry names no component either, and more than one tween on Coin could fill it.
    // OneTweenPosition stands before OneTweenScale in Coin's component list, so reordering that
    // list in kBurst would change the result.
    EXPECT_EQ(group->TweenGroup[1].Get(), coin->GetComponent<OneTween::OneTweenPosition>()) << "the first that fits";
    auto* animation = coin->GetComponent<SpriteAnimation>();
    ASSERT_EQ(animation->m_Sprites.size(), 2u);
    EXPECT_EQ(animation->m_Sprites[0]->name(), "coin_a");
  }
}

TEST_F(RewardTemplate, AListThatDoesNotFitKeepsItsDefault) {
  // The last entry is a bare number, not an object reference. The list comes out empty as a whole,
  // and Instantiate still returns a usable object.
  Write("Bad.prefab", R"({"type": "Template", "root": {"name": "Bad", "components": [
      {"type": "OneTween.OneTweenGroup", "fields": {"TweenGroup": [{"object": ""}, 3]}}]}})");
  engine::SceneObject* root = engine::Resources::Load<engine::Template>("Bad")->Instantiate();
  EXPECT_TRUE(root->GetComponent<OneTween::OneTweenGroup>()->TweenGroup.empty());
}

TEST_F(RewardTemplate, ScriptsReadTheRecordsAndHandOverSprites) {
  engine::lua::BindEngineClasses();
  BindUiClasses();
  engine::SceneObject* root = engine::Resources::Load<engine::Template>("Burst")->Instantiate();
  auto sprite = engine::Resources::Load<engine::Sprite>("coin_b");
  ASSERT_TRUE(sprite);
  engine::lua::LuaEnv env;
  env.SetGlobal("burst", static_cast<engine::Object*>(root->GetComponent<RandomDrop>()));
  // Load hands out a pointer to a const sprite while the global is set from a plain engine::Object
  // pointer, hence the const_cast. The test's shared pointer stays in scope for as long as the
  // script uses the sprite.
  env.SetGlobal("sprite", static_cast<engine::Object*>(const_cast<engine::Sprite*>(sprite.get())));
  // Lua counts from 1, so m_RandomDropDatas[1] is element 0 in C++. The length is taken before
  // SetSprite, which replaces the animation's two sprites with the one handed over: the script
  // returns 2, then 1.
  const auto result = env.DoString(R"(
    local data = burst.m_RandomDropDatas[1]
    local animation = data.SpriteAnimation
    local before = #animation:GetSprites()
    burst:SetSprite(sprite)
    local after = animation:GetSprites()
    data.DisAppearTweenGroup = data.AppearTweenGroup
    return before, #after, after[1] == sprite, burst.m_Target.name, data.Item.name
  )");
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)[0].AsInteger(), 2);
  EXPECT_EQ((*result)[1].AsInteger(), 1);
  EXPECT_TRUE((*result)[2].AsBool());
  EXPECT_EQ((*result)[3].AsString(), "Goal");
  EXPECT_EQ((*result)[4].AsString(), "Coin");
  // The script assigned a member of the record it had fetched. Reading the change back from the
  // component shows that scripts work on the record itself, not on a copy.
  const auto& data = *root->GetComponent<RandomDrop>()->m_RandomDropDatas[0];
  EXPECT_EQ(data.DisAppearTweenGroup.Get(), data.AppearTweenGroup.Get());
  // The same SetSprite call also reaches the Image on Coin, not just the animation's list.
  EXPECT_EQ(root->FindChild("Coin")->GetComponent<engine::Image>()->sprite, sprite);
}

}  // namespace
