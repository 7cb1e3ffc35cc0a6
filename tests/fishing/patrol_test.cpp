#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "fishing/mover/fishing_3d_runtime.h"
#include "mover_fixture.h"
#include "platform/math/seeded_random.h"

namespace fishing_test {
namespace {

using UnusedInScript::Fishing3DDatas;

// Centre (2.5, 1, -3.6), range 5: x from next(-3, 7), z from next(-8, 2).
constexpr glm::vec3 kCentre{2.5f, 1.0f, -3.6f};

glm::vec3 Target(engine::SeededRandom& r) {
  const float x = static_cast<float>(r.Next(-3, 7)) + static_cast<float>(r.NextDouble());
  const float z = static_cast<float>(r.Next(-8, 2)) + static_cast<float>(r.NextDouble());
  return {x, kCentre.y, z};
}

class PatrolTest : public MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    Fishing3DRuntime::DictFishing3DDatas.clear();
    Fishing3DDatas file = MakePath<Fishing3DDatas>({{kCentre, 10.0f, 1.0f}});
    file.MoveRadius = 1.0f;
    Fishing3DRuntime::DictFishing3DDatas["roam.bytes"] = file;
  }
  void TearDown() override {
    Fishing3DRuntime::DictFishing3DDatas.clear();
    MoverTest::TearDown();
  }
};

TEST_F(PatrolTest, TargetsAreAPureFunctionOfTheSeed) {
  for (int32_t seed : {0, 42, -7}) {
    engine::SceneObject* fish = MakeFish();
    Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, seed, 0.0f);
    ASSERT_NE(mover, nullptr);
    engine::SeededRandom expected(seed);
    EXPECT_TRUE(mover->isFishRandom);
    EXPECT_EQ(mover->seed, seed);
    EXPECT_EQ(mover->fishlineid, 9u);
    EXPECT_FLOAT_EQ(mover->timeInUpdate, 0.0f);
    EXPECT_EQ(mover->curPointIndex, 1);
    EXPECT_EQ(mover->target(), Target(expected)) << seed;
    EXPECT_EQ(fish->transform()->position(), kCentre);
  }
}

TEST_F(PatrolTest, LateJoinFastForwardsAlongTheRoute) {
  engine::SeededRandom route(42);
  const glm::vec3 first = Target(route);
  const glm::vec3 second = Target(route);
  const float leg = glm::distance(kCentre, first);
  ASSERT_GT(glm::distance(first, second), 0.5f);

  // First leg, the 1 s wait, then 0.5 s towards the second target.
  engine::SceneObject* late = MakeFish();
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(late, "roam.bytes", {}, 42, (leg + 1.5f) * 1000.0f);
  EXPECT_EQ(mover->curPointIndex, 2);
  const glm::vec3 expected = first + glm::normalize(second - first) * 0.5f;
  EXPECT_NEAR(glm::distance(late->transform()->position(), expected), 0.0f, 1e-3f);
  EXPECT_NEAR(mover->lifeTime, 10.0f - (leg + 1.5f), 1e-4f);

  // Ending during the wait at the first target leaves the fish on it.
  engine::SceneObject* waiting = MakeFish();
  Fishing3DRuntime::Create(waiting, "roam.bytes", {}, 42, (leg + 0.5f) * 1000.0f);
  EXPECT_NEAR(glm::distance(waiting->transform()->position(), first), 0.0f, 1e-4f);
}

TEST_F(PatrolTest, SwimsWaitsAndExpires) {
  engine::SceneObject* fish = MakeFish();
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, 42, 0.0f);
  Listen(mover);
  mover->SetDuration(0.0f);
  const float before = glm::distance(fish->transform()->position(), mover->target());
  Frames(1, 0.25f);
  EXPECT_NEAR(glm::distance(fish->transform()->position(), mover->target()), before - 0.25f, 1e-3f);

  Frames(80, 0.25f);  // 20 s against a 10 s life
  EXPECT_GE(Count("OnStayEnter"), 1);
  EXPECT_GE(Count("OnComplete"), 2) << "an expired patrol reports on every step";
  EXPECT_EQ(Count("OnPlay"), 0);

  // Disabled, the patrol ends for good.
  mover->set_enabled(false);
  mover->set_enabled(true);
  EXPECT_FALSE(mover->isFishRandom);
}

TEST_F(PatrolTest, LifeShorterThanTheFastForwardExpiresAtOnce) {
  engine::SceneObject* fish = MakeFish();
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, 1, 12000.0f);
  Listen(mover);
  mover->SetDuration(0.0f);
  Frames(2, 0.1f);
  EXPECT_EQ(Count("OnComplete"), 2);
}

}  // namespace
}  // namespace fishing_test
