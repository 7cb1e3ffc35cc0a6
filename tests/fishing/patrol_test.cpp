/*
 * Checks that a Fishing3DRuntime patrol follows a route fixed by its seed, so that peers that join
 * at different times see the fish in the same place. Route draws the expected targets from the
 * same generator, independently of the mover. The tests compare them with the mover's target at
 * the start, and with the fish's position after Create has fast-forwarded by a delay in
 * milliseconds. The rest covers life time, waiting, refused ranges and disabling. Legs are swum at
 * 1 unit per second with a 1 s wait at each target.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/geometric.hpp>

#include "fishing/mover/fishing_3d_runtime.h"
#include "mover_fixture.h"
#include "platform/math/seeded_random.h"

namespace fishing_test {
namespace {

using UnusedInScript::Fishing3DDatas;

// Centre (2.5, 1, -3.6), range 5: x from next(-3, 7), z from next(-8, 2).
constexpr glm::vec3 kCentre{2.5f, 1.0f, -3.6f};

// The route replayed from the generator's raw integers, as a peer with the
// reference generator draws it: x's whole part, x's fraction, z's whole part,
// z's fraction, each from its own sample.
class Route {
 public:
  // The range is cut to a whole number, so 0.7 becomes 0 and each target then has whole parts 2
  // and -3.
  explicit Route(int32_t seed, float range = 5.0f) : random_(seed), range_(static_cast<int32_t>(range)) {}
  glm::vec3 Next() {
    const int32_t cx = static_cast<int32_t>(kCentre.x);
    // The cast cuts towards zero, so -3.6 becomes -3 and not -4. That gives z the span from -8 to
    // 2.
    const int32_t cz = static_cast<int32_t>(kCentre.z);
    // A sample of 0.37 with range 5 gives 2 - 5 + 3 = 0. Each draw is a statement of its own
    // because the operands of a + may be evaluated in either order, and a swapped draw would
    // change the route.
    const int32_t xWhole = cx - range_ + static_cast<int32_t>(Sample() * (2.0 * range_));
    const double xFraction = Sample();
    const int32_t zWhole = cz - range_ + static_cast<int32_t>(Sample() * (2.0 * range_));
    const double zFraction = Sample();
    // Whole part and fraction become floats before they are added, since the tests compare targets
    // exactly and another order could round differently.
    return {static_cast<float>(xWhole) + static_cast<float>(xFraction), kCentre.y,
            static_cast<float>(zWhole) + static_cast<float>(zFraction)};
  }

 private:
  double Sample() { return random_.Next() * (1.0 / 2147483647.0); }
  engine::SeededRandom random_;
  int32_t range_;
};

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
  // A range below 1 truncates to 0: the whole-part draw is an empty range,
  // which still takes its sample.
  for (const float range : {5.0f, 0.7f}) {
    for (int32_t seed : {0, 42, -7, 123}) {
      engine::SceneObject* fish = MakeFish();
      // The range has to be set before Create, which already draws the first target. Create then
      // uses the component that is on the fish.
      fish->GetOrAddComponent<Fishing3DRuntime>()->patrolRange = range;
      Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, seed, 0.0f);
      ASSERT_NE(mover, nullptr);
      Route expected(seed, range);
      EXPECT_TRUE(mover->isFishRandom);
      EXPECT_EQ(mover->seed, seed);
      EXPECT_EQ(mover->fishlineid, 9u);
      EXPECT_FLOAT_EQ(mover->timeInUpdate, 0.0f);
      EXPECT_EQ(mover->curPointIndex, 1);
      EXPECT_EQ(mover->target(), expected.Next()) << seed << " range " << range;
      EXPECT_EQ(fish->transform()->position(), kCentre);
    }
  }
}

TEST_F(PatrolTest, LateJoinWithASmallRangeFollowsThePeersRoute) {
  // Seed 123, range 0.7, joining 5 s in: replay the legs (1 unit/s, 1 s wait).
  Route route(123, 0.7f);
  glm::vec3 p = kCentre;
  float t = 5.0f;
  int targets = 0;
  glm::vec3 expected{};
  while (true) {
    const glm::vec3 target = route.Next();
    ++targets;
    const float travel = glm::distance(p, target);
    // The time runs out during this leg, so the fish is t units along it. Travel is greater than t
    // here and t is not negative, so the direction has a length and can be normalized.
    if (travel > t) {
      expected = p + glm::normalize(target - p) * t;
      break;
    }
    p = target;
    // A leg of 0.8 units uses up 1.8 s with its wait. If t drops below 0, time ran out during the
    // wait and the fish stands on the target.
    t -= 1.0f + travel;
    if (t < 0.0f) {
      expected = p;
      break;
    }
  }
  engine::SceneObject* fish = MakeFish();
  fish->GetOrAddComponent<Fishing3DRuntime>()->patrolRange = 0.7f;
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, 123, 5000.0f);
  ASSERT_NE(mover, nullptr);
  // Each target drawn counts, including the one the fish is still heading for.
  EXPECT_EQ(mover->curPointIndex, targets);
  EXPECT_NEAR(glm::distance(fish->transform()->position(), expected), 0.0f, 1e-4f);
}

TEST_F(PatrolTest, ANegativeRangeIsRefused) {
  engine::SceneObject* fish = MakeFish();
  fish->GetOrAddComponent<Fishing3DRuntime>()->patrolRange = -1.0f;
  EXPECT_THROW(Fishing3DRuntime::Create(fish, "roam.bytes", {}, 5, 0.0f), std::invalid_argument);
}

TEST_F(PatrolTest, LateJoinFastForwardsAlongTheRoute) {
  Route route(42);
  const glm::vec3 first = route.Next();
  const glm::vec3 second = route.Next();
  const float leg = glm::distance(kCentre, first);
  // The second leg must be longer than the 0.5 s swum on it, or the expected point would lie
  // beyond its target.
  ASSERT_GT(glm::distance(first, second), 0.5f);

  // First leg, the 1 s wait, then 0.5 s towards the second target.
  engine::SceneObject* late = MakeFish();
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(late, "roam.bytes", {}, 42, (leg + 1.5f) * 1000.0f);
  EXPECT_EQ(mover->curPointIndex, 2);
  const glm::vec3 expected = first + glm::normalize(second - first) * 0.5f;
  EXPECT_NEAR(glm::distance(late->transform()->position(), expected), 0.0f, 1e-3f);
  // The fast-forwarded time is taken off the 10 s life as well.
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
  // At 1 unit per second, a frame of 0.25 s brings the target 0.25 closer.
  EXPECT_NEAR(glm::distance(fish->transform()->position(), mover->target()), before - 0.25f, 1e-3f);

  Frames(80, 0.25f);  // 20 s against a 10 s life
  EXPECT_GE(Count("OnStayEnter"), 1);
  EXPECT_GE(Count("OnComplete"), 2) << "an expired patrol reports on every step";
  EXPECT_EQ(Count("OnPlay"), 0);

  // Disabled, the patrol ends for good.
  mover->set_enabled(false);
  mover->set_enabled(true);
  // Disabling clears isFishRandom and enabling does not set it again.
  EXPECT_FALSE(mover->isFishRandom);
}

TEST_F(PatrolTest, LifeShorterThanTheFastForwardExpiresAtOnce) {
  engine::SceneObject* fish = MakeFish();
  Fishing3DRuntime* mover = Fishing3DRuntime::Create(fish, "roam.bytes", {}, 1, 12000.0f);
  Listen(mover);
  // The 12 s delay has already used up the 10 s life, so each of the two frames reports the end.
  mover->SetDuration(0.0f);
  Frames(2, 0.1f);
  EXPECT_EQ(Count("OnComplete"), 2);
}

}  // namespace
}  // namespace fishing_test
