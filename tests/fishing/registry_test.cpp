/*
 * Checks how fish are registered, found by box casts and tested against the screen. A
 * FishStatusControl gathers and orders the colliders below its root, and SetColliderName gives
 * them the fish's id as name. GameMan's box cast reads the ids back from those names, so naming
 * and casting depend on each other. FishMan keeps the fish by id along with a count of perspective
 * fish, and GameMan makes its second cast only when that count allows it. The managers are
 * singletons, so what a test registers is shared state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/util/ui.h"
#include "platform/object/layer_mask.h"
#include "shot_fixture.h"

namespace fishing_test {
namespace {

using RegistryTest = ShotTest;

// Keeps the order of colliders(), which lets a test check the sorting through the names.
std::vector<std::string> Names(const FishStatusControl& fish) {
  std::vector<std::string> names;
  for (const auto& c : fish.colliders()) names.push_back(c->sceneObject()->name());
  return names;
}

// Tail has no number and comes first. Body_2 and Gill_2_x tie at 2 and keep the order they were
// made in. Fin_10 comes last because 10 is compared as a number; as text it would sort before 2.
TEST_F(RegistryTest, CollidersSortByTheNumberInTheirNamesThenTakeTheId) {
  engine::SceneObject* root = Make("fish");
  for (const char* name : {"Fin_10", "Body_2", "Tail", "Gill_2_x"}) Make(name, root)->AddComponent<engine::SphereCollider>();
  auto* fish = root->AddComponent<FishStatusControl>();
  fish->SetCollider(false, true, false);
  EXPECT_EQ(Names(*fish), (std::vector<std::string>{"Tail", "Body_2", "Gill_2_x", "Fin_10"}));
  fish->SetColliderName(42);
  EXPECT_EQ(Names(*fish), (std::vector<std::string>{"42", "42", "42", "42"}));
}

TEST_F(RegistryTest, ANameWithoutANumberFailsTheSortAndKeepsTheOldSet) {
  FishStatusControl* fish = MakeFish(5, {{"Body_1", {0, 0, 0}}});
  Make("Fin_x", fish->sceneObject())->AddComponent<engine::BoxCollider>();
  // An underscore followed by something other than a number throws, unlike a name with no
  // underscore at all. The set from before must still be there.
  EXPECT_THROW(fish->SetCollider(false, true, false), std::invalid_argument);
  EXPECT_EQ(fish->colliders().size(), 1u);
}

// The centre (0, 2, 0) moves into the object's position (1, 0, 0), giving (1, 2, 0), and is then
// zeroed, so the collider stays where it was. The request flag is cleared afterwards.
TEST_F(RegistryTest, UpdateMovesTheColliderCentreIntoItsObject) {
  engine::SceneObject* root = Make("fish");
  engine::SceneObject* part = Make("Body", root);
  part->transform()->set_localPosition({1, 0, 0});
  part->AddComponent<engine::BoxCollider>()->center = {0, 2, 0};
  auto* fish = root->AddComponent<FishStatusControl>();
  fish->SetCollider(true, false, true);
  EXPECT_EQ(part->transform()->localPosition(), glm::vec3(1, 2, 0));
  EXPECT_EQ(fish->colliders().front()->center, glm::vec3(0.0f));
  EXPECT_FALSE(fish->updateCollider());
}

TEST_F(RegistryTest, BoxCastReadsFishIdsFromColliderNames) {
  MakeFish(7, {{"Head_1", {0, 0, 0}}, {"Tail_2", {0.3f, 0, 0}}});
  MakeFishAt(8, {5, 0, 0});
  engine::SceneObject* stray = Make("not-a-fish");
  stray->set_layer(kFishLayer);
  stray->AddComponent<engine::BoxCollider>();
  // "0" does parse as a number, yet it must not be reported: a name only counts as a fish id if it
  // is not zero.
  engine::SceneObject* zero = Make("0");
  zero->set_layer(kFishLayer);
  zero->AddComponent<engine::BoxCollider>();
  engine::SceneObject* box = Make("box");
  box->transform()->set_localScale(glm::vec3(0.2f));
  // Both colliders of fish 7 are touched, so the id comes back twice; the
  // other names are no fish ids.
  std::vector<int> ids = GameMan::Instance()->GetFishIdInBox(box->transform(), 0.0f, 0.0f, 0);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{7, 7}));
  // Growing the box reaches fish 8.
  ids = GameMan::Instance()->GetFishIdInBox(box->transform(), 5.0f, 0.0f, 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 8), 1);
}

TEST_F(RegistryTest, PerspectiveCastRunsOnlyWhenTheFirstFallsShortAndPerspectiveFishExist) {
  engine::SceneObject* perObject = Make("FishPersCamera");
  perObject->transform()->set_position({0, 0, -10});
  auto* per = perObject->AddComponent<engine::Camera>();
  per->orthographic = true;
  per->orthographicSize = 5.0f;
  constexpr int kPerLayer = 9;
  // The layer goes in as a mask, so layer 9 is passed as 1 << 9.
  GameMan::Instance()->SetCameraInfo(camera, per, nullptr, 1 << kPerLayer, 2056, 10000);
  MakeFish(1, {{"A_1", {0, 0, 0}}, {"B_2", {0.2f, 0, 0}}});
  FishStatusControl* perFish = MakeFish(2, {{"C_1", {0, 0, 5}}, {"D_2", {0.1f, 0, 5}}, {"E_3", {-0.1f, 0, 5}}},
                                        false);
  // On their own layer these colliders escape the first cast and can only be found by the
  // perspective one.
  for (const auto& c : perFish->colliders()) c->sceneObject()->set_layer(kPerLayer);
  // Set before AddFishInfo, which looks at the flag when it counts perspective fish.
  perFish->bFishPer = true;
  FishMan::Instance()->AddFishInfo(2, perFish);
  engine::SceneObject* box = Make("box");
  box->transform()->set_localScale(glm::vec3(0.2f));
  GameMan& world = *GameMan::Instance();
  struct Case {
    int need;
    std::size_t count;
  };
  // The first cast finds the 2 colliders of fish 1. That is enough for a need of 0 or 2, while a
  // need of 3 adds the 3 perspective ones, which makes 5.
  for (const Case c : {Case{0, 2}, Case{2, 2}, Case{3, 5}}) {
    EXPECT_EQ(world.GetFishIdInBox(box->transform(), 0, 0, c.need).size(), c.count) << "need " << c.need;
  }
  FishMan::Instance()->RemoveFishInfo(2);
  EXPECT_TRUE(FishMan::Instance()->bNotHaveFishPerState);
  // The need is still 3, but with no perspective fish registered the second cast is left out.
  EXPECT_EQ(world.GetFishIdInBox(box->transform(), 0, 0, 3).size(), 2u);
}

TEST_F(RegistryTest, RegistryCountsPerspectiveFishOnce) {
  FishMan& man = *FishMan::Instance();
  FishStatusControl* a = MakeFishAt(1, {0, 0, 0});
  FishStatusControl* b = MakeFish(2, {{"Body", {1, 0, 0}}}, false);
  b->bFishPer = true;
  man.AddFishInfo(2, b);
  man.AddFishInfo(2, b);
  man.AddFishInfo(3, nullptr);
  // Adding the same fish twice counts it once, and a null fish is neither counted nor found.
  EXPECT_EQ(man.iFishPerNum, 1);
  EXPECT_FALSE(man.bNotHaveFishPerState);
  EXPECT_EQ(man.GetFishInfo(3), nullptr);
  // Marked perspective after it was added: its removal still counts down.
  a->bFishPer = true;
  man.RemoveFishInfo(1);
  EXPECT_EQ(man.iFishPerNum, 0);
  EXPECT_TRUE(man.bNotHaveFishPerState);
  man.ClearFishInfo();
  EXPECT_EQ(man.GetFishInfo(2), nullptr);
  EXPECT_EQ(man.iFishPerNum, 0);
}

TEST_F(RegistryTest, ADestroyedFishLeavesTheRegistryAndItsCountSound) {
  FishMan& man = *FishMan::Instance();
  FishStatusControl* fish = MakeFish(4, {{"Body", {0, 0, 0}}}, false);
  fish->bFishPer = true;
  man.AddFishInfo(4, fish);
  engine::Object::Destroy(fish->sceneObject());
  // The lookup must give null after this frame, not a pointer to a destroyed fish. Removing the id
  // afterwards must still bring the count to exactly 0.
  Frames(1);
  EXPECT_EQ(man.GetFishInfo(4), nullptr);
  man.RemoveFishInfo(4);
  EXPECT_EQ(man.iFishPerNum, 0);
  EXPECT_TRUE(man.bNotHaveFishPerState);
}

// Ten pixels make one world unit, so x = -10.05 is half a pixel outside and passes only the hit
// test, whose margin is one pixel. At -10.2 the point is two pixels outside and fails both. The
// edge itself counts as on screen.
TEST_F(RegistryTest, OnScreenTestsUseTheScreenEdgesAndAOnePixelMargin) {
  // Screen (200, 100) is world (10, 5); (-0.5, 10) pixels is world (-10.05, -4).
  struct Case {
    glm::vec3 at;
    bool valid, hitValid;
  };
  const Case cases[] = {{{10, 5, 0}, true, true}, {{-10.05f, -4, 0}, false, true}, {{-10.2f, 0, 0}, false, false},
                        {{0, 0, 0}, true, true}};
  int id = 1;
  for (const Case& c : cases) {
    FishStatusControl* fish = MakeFishAt(id++, c.at);
    EXPECT_EQ(fish->GetValidCollider() != nullptr, c.valid) << c.at.x << "," << c.at.y;
    EXPECT_EQ(fish->GetHitValidCollider() != nullptr, c.hitValid) << c.at.x << "," << c.at.y;
  }
  FishStatusControl* fish = MakeFishAt(9, {0, 0, 0});
  // Without a camera no collider is valid, and the conversion to screen position returns zero.
  fish->SetCamera(nullptr, false);
  EXPECT_EQ(fish->GetValidCollider(), nullptr);
  EXPECT_EQ(fish->FishWorldToScreenPos({1, 1, 1}), glm::vec3(0.0f));
}

TEST_F(RegistryTest, BoundsRectangleSeatsAndPerspectiveLayer) {
  GameMan& world = *GameMan::Instance();
  EXPECT_FLOAT_EQ(world.fMinWorldBulletPosX, -10.0f);
  EXPECT_FLOAT_EQ(world.fMaxWorldBulletPosY, 5.0f);
  engine::SceneObject* seat = Make("seat");
  world.SetShootObj(1, seat);
  world.SetShootObj(2, nullptr);
  world.SetPetShootObj(1, seat);
  world.InitBulletWorldPos();
  // InitBulletWorldPos drops the shoot objects but keeps the pet ones, which go only with
  // ClearGameInfo.
  EXPECT_EQ(world.GetShootObj(1), nullptr);
  EXPECT_EQ(world.GetPetShootObj(1), seat);
  world.InitGameInfo();
  EXPECT_EQ(world.cameraFish.Get(), camera);
  EXPECT_EQ(world.iPhysicLayerPer, 0);
  engine::LayerMask::SetLayerName(12, "PerpFish");
  // InitGameInfo looks the layer up by name, so it has to run again once the name exists. Before
  // that the mask is 0.
  world.InitGameInfo();
  EXPECT_EQ(world.iPhysicLayerPer, 1 << 12);
  // Layer names are static, so the name is taken back for the tests that follow.
  engine::LayerMask::SetLayerName(12, "");
  world.ClearGameInfo();
  EXPECT_EQ(world.GetPetShootObj(1), nullptr);
  EXPECT_FALSE(world.cameraFish);
}

TEST_F(RegistryTest, BossSkinFollowsTheListOrderAndCarriesTheFirstCollider) {
  FishStatusControl* fish = MakeFishAt(3, {0, 0, 0});
  engine::SceneObject* skeleton = Make("skeleton");
  Make("Bone01", skeleton);
  engine::SceneObject* bip = Make("Bip01", Make("inner", skeleton));
  fish->SetBossSkin(skeleton);
  // Bone01 is a direct child and was made first, yet the deeper Bip01 wins: the order of the name
  // list decides, not the place in the hierarchy.
  EXPECT_EQ(fish->bossSkin(), bip);
  fish->SetBossSkin(Make("empty"));
  // A skeleton with none of the listed bones clears the skin and does not leave the old one in
  // place.
  EXPECT_EQ(fish->bossSkin(), nullptr);
}

// With the root at scale 2, the part gets scale 1 / 2 and position 2 / 2 = 1, so in the world it
// keeps the size and offset it had before.
TEST_F(RegistryTest, CounterScaleUndoesTheRootScale) {
  FishStatusControl* fish = MakeFish(3, {{"Body", {2, 0, 0}}});
  fish->transform()->set_localScale(glm::vec3(2.0f));
  fish->ModifyColliderScale();
  engine::Transform* part = fish->colliders().front()->transform();
  EXPECT_EQ(part->localScale(), glm::vec3(0.5f));
  EXPECT_EQ(part->localPosition(), glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace fishing_test
