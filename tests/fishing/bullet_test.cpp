/*
 * Flies normal, ray and cosmetic bullets past a few fish and checks what they hit, where they open
 * a net and with which code they ask to be recycled. A test places fish and a bullet, fills the
 * bullet with InitData, starts it with one of the Fly calls and then advances the world with
 * Frames. For normal and ray bullets the results gather in the fixture's hitLists, nets and
 * recycles, while CountHits counts the hits on a single fish. These lists keep growing, so a test
 * with several stages clears them in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fishing/bullet/fishing_no_hit_bullet.h"
#include "fishing/bullet/fishing_ray_bullet.h"
#include "platform/engine/time.h"
#include "shot_fixture.h"
#include "support/console_capture.h"

namespace fishing_test {
namespace {

using BulletTest = ShotTest;

// A bullet at `at` flying at `speed` along `angle` with a trigger type.
FishingNormalBullet* Shoot(FishingNormalBullet* b, float angle, float speed, int trigger, bool self, int need,
                           float rangeX = 0, float rangeY = 0, int fishId = 0, glm::vec3 aim = glm::vec3(0.0f)) {
  // SetSpeedByAngle sets a unit direction, and the speed from InitData scales it: at speed 10 and
  // angle 90, a frame of 0.1 s moves the bullet one unit to the right.
  b->InitData(speed, 0, 0, angle, rangeX, rangeY, trigger, 0, false, fishId, 0, self, need, aim);
  b->SetSpeedByAngle(angle);
  b->Fly();
  return b;
}

// The direction is (sin a, -cos a): 0 points to negative y, 90 to positive x.
TEST_F(BulletTest, AnglesTurnFromScreenUpCounterClockwise) {
  auto* b = MakeBullet<FishingNormalBullet>({0, 0, 0});
  struct Case {
    float angle, x, y;
  };
  for (const Case c : {Case{0, 0, -1}, Case{90, 1, 0}, Case{180, 0, 1}, Case{-90, -1, 0}}) {
    b->SetSpeedByAngle(c.angle);
    EXPECT_NEAR(b->speedX(), c.x, 1e-5f) << c.angle;
    EXPECT_NEAR(b->speedY(), c.y, 1e-5f) << c.angle;
    // The object is turned half a circle from the flight angle. The added 360 keeps fmod's input
    // positive, so -90 gives 450 mod 360 = 90, in the range Euler angles are read in.
    EXPECT_NEAR(b->transform()->localEulerAngles().z, std::fmod(c.angle + 180.0f + 360.0f, 360.0f), 1e-3f);
  }
}

TEST_F(BulletTest, BouncesInsideTheRectangleWithoutBeingPulledBack) {
  // The right edge is at x = 10. One frame takes the bullet from 9.9 to 10.9, and the next, flying
  // left, back to 9.9.
  auto* b = Shoot(MakeBullet<FishingNormalBullet>({9.9f, 0, 0}), 90, 10, 0, true, 1);
  Frames(1, 0.1f);
  // Past the right edge: it stays outside but now flies left.
  EXPECT_NEAR(b->transform()->localPosition().x, 10.9f, 1e-4f);
  EXPECT_LT(b->speedX(), 0.0f);
  // The stored angle has to turn with the direction, or whatever reads fAngle later would still
  // see the old course.
  EXPECT_NEAR(bullet_motion::Direction(b->fAngle).x, b->speedX(), 1e-4f);
  Frames(1, 0.1f);
  EXPECT_NEAR(b->transform()->localPosition().x, 9.9f, 1e-4f);
}

TEST_F(BulletTest, LifetimesEndWithTheirCodes) {
  // With speed 0 the bullet can't reach an edge or a fish, so only its age can end it. 149 frames
  // of 0.2 s make 29.8 s; the next one reaches 30 s and brings code 3.
  auto* normal = Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 0, 0, 1, true, 1);
  Frames(149, 0.2f);
  EXPECT_TRUE(recycles.empty());
  Frames(1, 0.2f);
  EXPECT_EQ(recycles, std::vector<int>{3});
  EXPECT_FALSE(normal->sceneObject()->activeSelf());
  recycles.clear();
  auto* ray = MakeBullet<FishingRayBullet>({0, 0, 0});
  ray->InitData(0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, false, 1, glm::vec3(0.0f));
  ray->Fly();
  EXPECT_FLOAT_EQ(ray->transform()->position().z, -10.0f);
  // The ray's life is much shorter: it is over within 60 × 0.02 = 1.2 s and ends with code 1, not
  // 3.
  Frames(60, 0.02f);
  EXPECT_EQ(recycles, std::vector<int>{1});
}

TEST_F(BulletTest, ContactHitReportsHitsNetAndRecycle) {
  int hits7 = 0, hits8 = 0;
  CountHits(MakeFishAt(7, {0, 0, 0}), hits7);
  CountHits(MakeFishAt(8, {2, 0, 0}), hits8);
  // The range is in the box's own axes: flying right, its y is the world's x.
  auto* b = Shoot(MakeBullet<FishingNormalBullet>({-3, 0, 0}), 90, 10, 1, true, 2, 0, 2);
  // Each frame moves half a unit, so the bullet starts at -3 and meets fish 7 at 0 within the ten
  // frames. Fish 8, two units further on, comes in through the range, and both ids go out in one
  // report with one net.
  Frames(10, 0.05f);
  EXPECT_EQ(hits7, 1);
  EXPECT_EQ(hits8, 1);
  ASSERT_EQ(hitLists.size(), 1u);
  EXPECT_EQ(hitLists[0], (std::vector<int>{7, 8}));
  ASSERT_EQ(nets.size(), 1u);
  EXPECT_EQ(recycles, std::vector<int>{1});
  EXPECT_FALSE(b->sceneObject()->activeSelf());
}

TEST_F(BulletTest, RangeCastInContactModeNeedsOneRangeAndRemainingNeed) {
  struct Case {
    int need;
    std::vector<int> hit;
  };
  // The fish touched counts towards the need. With need 1 it fills it, and fish 8 is left alone
  // although it is in range; with need 3 the range adds fish 8, and two are reported because there
  // are no more.
  for (const Case& c : {Case{1, {7}}, Case{3, {7, 8}}}) {
    // Each case gets a fresh world. gtest has already called SetUp once and will call TearDown
    // once more at the end, so the fixture must bear both being repeated.
    SetUp();
    MakeFishAt(7, {0, 0, 0});
    MakeFishAt(8, {1.5f, 0, 0});
    Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 0, 0.01f, 1, true, c.need, 2, 0);
    Frames(1);
    ASSERT_EQ(hitLists.size(), 1u) << "need " << c.need;
    EXPECT_EQ(hitLists[0], c.hit) << "need " << c.need;
    hitLists.clear();
    TearDown();
  }
}

// A fish with bDeathNotice set still reacts to the touch in each of the three frames, but it
// doesn't use up the bullet: no ids, no net and no recycle.
TEST_F(BulletTest, DeathNoticeHitsEveryFrameButReportsNothing) {
  int hits = 0;
  FishStatusControl* fish = MakeFishAt(7, {0, 0, 0});
  CountHits(fish, hits);
  fish->bDeathNotice = true;
  Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 90, 0.01f, 1, true, 1);
  Frames(3);
  EXPECT_EQ(hits, 3);
  EXPECT_TRUE(hitLists.empty());
  EXPECT_TRUE(nets.empty());
  EXPECT_TRUE(recycles.empty());
}

// A bullet with self false is only shown here: touching the fish opens the net and ends it with
// code 1, but neither the fish nor the hit list hears of it.
TEST_F(BulletTest, RemoteBulletsOpenTheNetButNeverHit) {
  int hits = 0;
  CountHits(MakeFishAt(7, {0, 0, 0}), hits);
  Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 90, 0.01f, 1, false, 1);
  Frames(1);
  EXPECT_EQ(hits, 0);
  EXPECT_TRUE(hitLists.empty());
  EXPECT_EQ(nets.size(), 1u);
  EXPECT_EQ(recycles, std::vector<int>{1});
}

TEST_F(BulletTest, DisabledFishDoNotCount) {
  int hits = 0;
  FishStatusControl* fish = MakeFishAt(7, {0, 0, 0});
  CountHits(fish, hits);
  fish->set_enabled(false);
  EXPECT_FALSE(fish->GetValid());
  Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 90, 0.01f, 1, true, 1);
  Frames(2);
  EXPECT_EQ(hits, 0);
  // A disabled fish doesn't stop the bullet either; it stays in flight.
  EXPECT_TRUE(recycles.empty());
}

TEST_F(BulletTest, HomingHitsItsTargetOncePassedAndLosesItOffScreen) {
  int hits = 0;
  FishStatusControl* fish = MakeFishAt(7, {5, 0, 0});
  CountHits(fish, hits);
  MakeFishAt(8, {0, 0, 0});
  // The target is fish 7, about 6.4 units away, and a step is 0.4 units, so 40 frames are more
  // than enough. Fish 8 is a bystander that must stay out of the report.
  auto* b = Shoot(MakeBullet<FishingNormalBullet>({0, -4, 0}), 0, 20, 0, true, 1, 0, 0, 7);
  b->FlyToAim();
  Frames(40, 0.02f);
  EXPECT_EQ(hits, 1);
  ASSERT_EQ(hitLists.size(), 1u);
  EXPECT_EQ(hitLists[0], std::vector<int>{7});
  EXPECT_EQ(recycles, std::vector<int>{1});
  ASSERT_EQ(nets.size(), 1u);
  EXPECT_NEAR(nets[0].x, 5.0f, 1e-4f);

  recycles.clear();
  // The hit turned the bullet's object off. To fly again it is switched on and its old flight
  // cleared by OnRecycle before InitData fills it anew.
  b->sceneObject()->SetActive(true);
  b->OnRecycle();
  Shoot(b, 0, 20, 0, true, 1, 0, 0, 7);
  b->FlyToAim();
  // x = 30 is far beyond the edge at 10, so the target is lost in the first frame: the bullet ends
  // with code 3 and its iColliderIdx is 0.
  fish->transform()->set_position({30, 0, 0});
  testing_support::ConsoleCapture console;
  Frames(1);
  EXPECT_EQ(recycles, std::vector<int>{3});
  EXPECT_EQ(b->iColliderIdx, 0);
  EXPECT_TRUE(console.Contains("7Method call result11 -> "));
}

TEST_F(BulletTest, AimPointHitsTheCollectedFish) {
  int hits = 0;
  CountHits(MakeFishAt(7, {5, 0, 0}), hits);
  // Screen (150, 50) is world (5, 0), where fish 7 swims.
  Shoot(MakeBullet<FishingNormalBullet>({-1, 0, 0}), 90, 10, 3, true, 1, 0, 0, 0, {150, 50, 10});
  // The way from -1 to 5 is 6 units at 0.2 per frame, about 30 frames. No fish id is given, so the
  // id reported must come from the fish met at the aim point.
  Frames(100, 0.02f);
  EXPECT_EQ(hits, 1);
  ASSERT_EQ(hitLists.size(), 1u);
  EXPECT_EQ(hitLists[0], std::vector<int>{7});
  ASSERT_EQ(nets.size(), 1u);
  EXPECT_NEAR(nets[0].x, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(nets[0].z, 20.0f);
  EXPECT_EQ(recycles, std::vector<int>{1});
}

TEST_F(BulletTest, TimedFlightArrivesAndHits) {
  int hits = 0;
  CountHits(MakeFishAt(7, {4, 2, 0}), hits);
  auto* b = MakeBullet<FishingNormalBullet>({0, 0, 0});
  // The flight lasts 0.5 s, which is 25 frames of 0.02 s; five more leave room for rounding.
  b->InitData(0, 0, 0, 0, 0, 0, 0, 0.5f, false, 7, 0, true, 1, glm::vec3(0.0f));
  b->FlyToAimByTime();
  Frames(30, 0.02f);
  EXPECT_EQ(hits, 1);
  // Arriving hits the fish directly and opens the net at its position, but sends no list of ids,
  // unlike a hit by contact.
  EXPECT_TRUE(hitLists.empty());
  EXPECT_EQ(recycles, std::vector<int>{1});
  ASSERT_EQ(nets.size(), 1u);
  EXPECT_EQ(nets[0], glm::vec3(4, 2, 0));
}

// A flight time of zero must not end up as a divisor, which would turn the position into NaN. The
// bullet is expected at the fish after a single frame.
TEST_F(BulletTest, TimedFlightWithoutTimeArrivesAtOnce) {
  MakeFishAt(7, {4, 2, 0});
  auto* b = MakeBullet<FishingNormalBullet>({0, 0, 0});
  b->InitData(0, 0, 0, 0, 0, 0, 0, 0.0f, false, 7, 0, true, 1, glm::vec3(0.0f));
  b->FlyToAimByTime();
  Frames(1);
  EXPECT_EQ(recycles, std::vector<int>{1});
  EXPECT_FALSE(std::isnan(b->transform()->position().x));
  EXPECT_NEAR(b->transform()->position().x, 4.0f, 1e-4f);
}

TEST_F(BulletTest, FromFishStartsAtTheSourceFish) {
  MakeFish(3, {{"Body", {-2, 1, 0}}});
  auto* b = MakeBullet<FishingNormalBullet>({0, 0, 0});
  // Target 7 doesn't exist and no frame is run: only the start is checked. The bullet takes x and
  // y from source fish 3 and gets z = 20.
  b->InitData(0, 0, 0, 0, 0, 0, 0, 1, false, 7, 3, true, 1, glm::vec3(0.0f));
  b->FlyToAimByTimeFromFishId();
  EXPECT_TRUE(b->bCannonIsSet);
  EXPECT_EQ(b->transform()->position(), glm::vec3(-2, 1, 20));
}

TEST_F(BulletTest, RayHitsOncePerActivationOrAsksForRecycleWithTwo) {
  auto* ray = MakeBullet<FishingRayBullet>({0, 0, 0});
  ray->InitData(0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, true, 2, glm::vec3(0.0f));
  ray->Fly();
  // With need 2 and nothing to hit, the ray asks for recycling once in three frames, with code 2,
  // and stays active.
  Frames(3);
  EXPECT_EQ(recycles, std::vector<int>{2});
  EXPECT_TRUE(ray->sceneObject()->activeSelf());
  int hits = 0;
  CountHits(MakeFishAt(7, {0, 0, 0}), hits);
  Frames(3);
  EXPECT_EQ(hits, 0);
  // The ray has had its one try, so the fish placed later isn't hit. Switching the object off and
  // on gives it another, and again just one in three frames.
  ray->sceneObject()->SetActive(false);
  ray->sceneObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(hits, 1);
  ASSERT_EQ(hitLists.size(), 1u);
  EXPECT_EQ(hitLists[0], std::vector<int>{7});
}

TEST_F(BulletTest, RecycleResetsFlightButKeepsCallbacksAndAim) {
  auto* b = Shoot(MakeBullet<FishingNormalBullet>({0, 0, 0}), 45, 3, 3, true, 4, 1, 1, 7, {1, 2, 3});
  b->FlyToAim();
  // Flight flags, need and last angle are reset, but the aim point and the trigger type stay, so
  // the next InitData has to supply them.
  b->OnRecycle();
  EXPECT_FALSE(b->runPos());
  EXPECT_FALSE(b->bFlyToAimFlag || b->bFlyToAimPosFlag || b->bSelf);
  EXPECT_EQ(b->iNeedNum, 0);
  EXPECT_EQ(b->lastAngle(), bullet_motion::kNoAngle);
  EXPECT_EQ(b->aimPos(), glm::vec3(1, 2, 3));
  EXPECT_EQ(b->triggerDoType(), 3);
}

TEST_F(BulletTest, CosmeticBulletMovesByTheFixedStepAndCountsWalls) {
  // Two different frame times must give the same movement, since the bullet advances by the fixed
  // step and not by dt.
  for (const float dt : {0.01f, 0.05f}) {
    SetUp();
    engine::SceneObject* o = Make("cosmetic");
    o->transform()->set_localPosition({9.99f, 0, 0});
    auto* b = o->AddComponent<FishingNoHitBullet>();
    int special = 0;
    b->RegisterSpecialBack([&special](int code) { special += code; });
    b->InitData(1, 90, 0);
    b->FlyByWallNum(1);
    Frames(1, dt);
    const float step = engine::Time::fixedDeltaTime();
    EXPECT_NEAR(o->transform()->localPosition().x, 9.99f + step, 1e-5f) << dt;
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, -10.0f);
    Frames(1, dt);
    EXPECT_EQ(b->hitWallNum(), 1) << dt;
    // The callback adds the codes up, so a second call with the same code would show as a larger
    // sum.
    EXPECT_EQ(special, 2) << dt;
    TearDown();
  }
}

TEST_F(BulletTest, CosmeticTimedFlightEndsAtItsAim) {
  engine::SceneObject* o = Make("cosmetic");
  auto* b = o->AddComponent<FishingNoHitBullet>();
  std::vector<glm::vec3> net;
  std::vector<int> codes;
  b->RegisterNetCallBack([&net](float, const glm::vec3& p) { net.push_back(p); });
  b->RegisterReqDeleteBulletCallBack([&codes](int c) { codes.push_back(c); });
  b->InitData(0, 0, 0.1f);
  // Screen x 100 is world 0 and 150 is world 5, ten pixels to a unit. The flight therefore goes
  // straight right, which is angle 90, and its 0.1 s takes five of the six frames.
  b->FlyToAimPosByTime({100, 50, 10}, {150, 50, 10});
  EXPECT_NEAR(o->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(b->angle(), 90.0f, 1e-3f);
  Frames(6, 0.02f);
  ASSERT_EQ(net.size(), 1u);
  EXPECT_NEAR(net[0].x, 5.0f, 1e-4f);
  EXPECT_EQ(codes, std::vector<int>{1});
  EXPECT_FALSE(o->activeSelf());
}

}  // namespace
}  // namespace fishing_test
