#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Physics;

class PhysicsBoxCastTest : public testing_support::EngineTest {
 protected:
  template <class C>
  C* Place(const char* name, glm::vec3 at, int layer) {
    engine::SceneObject* o = Make(name);
    o->set_layer(layer);
    o->transform()->set_position(at);
    return o->AddComponent<C>();
  }
  static std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->sceneObject()->name());
    return names;
  }
  const glm::quat kNone{1, 0, 0, 0};
};

TEST_F(PhysicsBoxCastTest, ReturnsEveryHitOnTheMaskNearestFirst) {
  Place<BoxCollider>("far", {0, 0, 20}, 3);
  Place<BoxCollider>("near", {0, 0, 5}, 11);
  Place<engine::SphereCollider>("mid", {0.4f, 0, 10}, 3);
  Place<engine::CapsuleCollider>("other", {0, 0, 8}, 5);
  Place<BoxCollider>("aside", {5, 0, 8}, 3);
  Physics::SyncTransforms();

  const int32_t mask = (1 << 3) | (1 << 11);
  auto hits = Physics::BoxCastAll({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, kNone, 10000.0f, mask);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "mid", "far"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 4.25f, 0.05f);

  EXPECT_EQ(Names(Physics::BoxCastAll({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, kNone, 10000.0f)),
            (std::vector<std::string>{"near", "other", "mid", "far"}));
  EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, kNone, 10000.0f, 0).empty());
  EXPECT_EQ(Names(Physics::BoxCastAll({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, kNone, 6.0f, mask)),
            (std::vector<std::string>{"near"}));
}

TEST_F(PhysicsBoxCastTest, OverlapAtTheStartCountsAtDistanceZero) {
  Place<BoxCollider>("under", {0, 0, 0}, 0);
  Place<BoxCollider>("behind", {0, 0, -5}, 0);
  Physics::SyncTransforms();
  auto hits = Physics::BoxCastAll({0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, kNone, 100.0f);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"under"}));
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
}

TEST_F(PhysicsBoxCastTest, FollowsMovedScaledAndDisabledColliders) {
  BoxCollider* box = Place<BoxCollider>("box", {3, 0, 10}, 0);
  Physics::SyncTransforms();
  const glm::vec3 half{0.1f, 0.1f, 0.1f};
  EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).empty());
  box->transform()->set_localScale({8, 1, 1});  // now reaches x = -1 .. 7
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::BoxCastAll({0, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).size(), 1u);
  EXPECT_EQ(box->bounds().extents, glm::vec3(4, 0.5f, 0.5f));
  box->set_enabled(false);
  EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).empty());
  box->set_enabled(true);
  engine::Object::DestroyImmediate(box->sceneObject());
  EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).empty());
}

// 10,000 colliders in a row, moved, then all destroyed: each step costs
// the same per collider (the tree is rebuilt as it grows, removals keep
// no pair list to walk), and the casts still find the right ones.
TEST_F(PhysicsBoxCastTest, ManyCollidersComeAndGoInOrder) {
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 10000; ++i) boxes.push_back(Place<BoxCollider>("b", {(i % 100) * 2.0f, (i / 100) * 2.0f, 0}, 0));
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::ColliderCount(), 10000);
  auto hits = Physics::BoxCastAll({50, 50, -5}, {0.1f, 0.1f, 0.1f}, {0, 0, 1}, kNone, 10.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, boxes[25 * 100 + 25]);
  for (int i = 0; i < 10000; i += 2) engine::Object::DestroyImmediate(boxes[static_cast<size_t>(i)]->sceneObject());
  EXPECT_EQ(Physics::ColliderCount(), 5000);
  // The boxes left at x 2 and 6 overlap a wide box; equal distances keep the enable order.
  hits = Physics::BoxCastAll({4, 0, 0}, {2.2f, 0.1f, 0.1f}, {0, 0, 1}, kNone, 1.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, boxes[1]);
  EXPECT_EQ(hits[1].collider, boxes[3]);
  boxes[1]->set_enabled(false);
  boxes[1]->set_enabled(true);  // enabled again: now the later of the two
  hits = Physics::BoxCastAll({4, 0, 0}, {2.2f, 0.1f, 0.1f}, {0, 0, 1}, kNone, 1.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, boxes[3]);
}

// A turning object's world scale wavers in its last bits; the shape follows
// it in place and still answers casts at its size.
TEST_F(PhysicsBoxCastTest, TurningScaledColliderKeepsItsSize) {
  BoxCollider* box = Place<BoxCollider>("box", {0, 0, 10}, 0);
  box->transform()->set_localScale({4, 1, 1});
  const glm::vec3 half{0.1f, 0.1f, 0.1f};
  for (int step = 0; step < 90; ++step) {
    box->transform()->set_rotation(glm::angleAxis(glm::radians(static_cast<float>(step) * 4.0f), glm::vec3(0, 0, 1)));
    Physics::SyncTransforms();
  }
  box->transform()->set_rotation(kNone);
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::BoxCastAll({1.8f, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).size(), 1u);
  EXPECT_TRUE(Physics::BoxCastAll({2.3f, 0, 0}, half, {0, 0, 1}, kNone, 100.0f).empty());
}

// Objects still alive when the process exits are freed with the statics;
// their colliders must leave the physics world without crashing.
TEST_F(PhysicsBoxCastTest, ExitWithCollidersAliveIsClean) {
  EXPECT_EXIT(
      {
        Place<BoxCollider>("left alive", {0, 0, 0}, 0);
        Place<engine::SphereCollider>("also alive", {1, 0, 0}, 0);
        Physics::SyncTransforms();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
