/*
 * Checks how a FishingRuntime moves a fish along a cached path and which events it raises on the
 * way. The fixture puts a four-point line into the static cache, CreateLine builds a mover on it
 * and attaches the event log, and the tests advance the engine in steps of 0.125 s. Positions and
 * event counts are then compared with the path's timeline. Other tests cover what Create does
 * before any frame runs: refusing bad input, copying the cached record and rewriting its points
 * for the options.
 */
#include <gtest/gtest.h>

#include "fishing/mover/fish_lock_node.h"
#include "fishing/mover/fishing_runtime.h"
#include "mover_fixture.h"
#include "platform/tween/tween_sequence.h"
#include "support/console_capture.h"

namespace fishing_test {
namespace {

using UnusedInScript::FishingDatas;

constexpr float kDt = 0.125f;  // exact in binary, so path times land on waypoints

class FishingRuntimeTest : public MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    // The cache is static, so entries left by other tests are dropped first.
    FishingRuntime::DictFishingDatas.clear();
    // Four points along x, 10 apart, one second each; a stay of 0.5 s at
    // waypoint 1 and an animation at waypoint 2.
    FishingRuntime::DictFishingDatas["line.bytes"] = MakePath<FishingDatas>({
        {{0, 0, 0}},
        {{10, 0, 0}, 1.0f, 0.5f},
        {{20, 0, 0}, 1.0f, 0.0f, 1.0f, "bite"},
        {{30, 0, 0}},
    });
  }
  void TearDown() override {
    FishingRuntime::DictFishingDatas.clear();
    MoverTest::TearDown();
  }

  // Listens only after Create has returned, so the log holds nothing raised inside it. A null
  // mover is passed on, for the caller to check.
  FishingRuntime* CreateLine(engine::SceneObject* fish, const FishPathOptions& options = {}) {
    FishingRuntime* mover = FishingRuntime::Create(fish, "line.bytes", options);
    if (mover) Listen(mover);
    return mover;
  }
};

// The timeline is segment 0 up to 1 s, the stay up to 1.5 s, segment 1 up to 2.5 s and segment 2
// up to 3.5 s. The frames below add up to 3.75 s.
TEST_F(FishingRuntimeTest, RunsThePathWithItsStayAnimationAndEnd) {
  engine::SceneObject* fish = MakeFish();
  FishingRuntime* mover = CreateLine(fish);
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(events.empty());

  Frames(4, kDt);  // half of segment 0
  EXPECT_NEAR(fish->transform()->localPosition().x, 5.0f, 0.05f);
  EXPECT_EQ(Count("OnPlay"), 1);

  Frames(4, kDt);  // on waypoint 1: the stay begins
  EXPECT_NEAR(fish->transform()->localPosition().x, 10.0f, 0.05f);
  EXPECT_EQ(Count("OnStayEnter"), 1);
  EXPECT_TRUE(mover->staying());
  // 0.375 s into a stay of 0.5 s, so the fish must not have moved.
  Frames(3, kDt);
  EXPECT_NEAR(fish->transform()->localPosition().x, 10.0f, 0.05f);

  // Six frames since the stay began are 0.75 s, which leaves the timer some slack over its 0.5 s.
  Frames(3, kDt);  // the stay's timer has run
  EXPECT_EQ(Count("OnStayExit"), 1);
  Frames(16, kDt);
  EXPECT_EQ(Count("OnAnim:bite"), 1);
  EXPECT_EQ(Count("OnComplete"), 1);
  EXPECT_NEAR(fish->transform()->localPosition().x, 30.0f, 1e-3f);
  EXPECT_EQ(Count("OnPlay"), 1);
}

// Ages count the stay as well: 1.75 s is 0.25 s after the stay's end, a quarter of segment 1, so x
// is 12.5. In the same way 2.75 s is a quarter of segment 2, at x = 22.5.
TEST_F(FishingRuntimeTest, SetDurationJumpsIntoAStayOrPastIt) {
  struct Case {
    float age;
    float x;      // where the fish is at once
    bool stay;    // the jump lands in the stay at waypoint 1
  };
  // Segment 0 ends at 1 s; the stay at waypoint 1 runs to 1.5 s.
  const Case cases[] = {{0.5f, 5.0f, false}, {1.2f, 10.0f, true}, {1.75f, 12.5f, false}, {2.75f, 22.5f, false}};
  for (const Case& c : cases) {
    engine::Engine::Reset();
    // Cleared after the reset, so that nothing raised while the old scene goes away counts for the
    // new fish.
    events.clear();
    engine::SceneObject* fish = MakeFish();
    FishingRuntime* mover = CreateLine(fish);
    mover->SetDuration(c.age);
    EXPECT_NEAR(fish->transform()->localPosition().x, c.x, 0.05f) << c.age;
    // Checked before any frame runs: a jump into the stay must raise OnStayEnter from within
    // SetDuration.
    EXPECT_EQ(Count("OnStayEnter"), c.stay ? 1 : 0) << c.age;
    Frames(2, kDt);
    EXPECT_EQ(Count("OnPlay"), 0) << "a jump raises no OnPlay, age " << c.age;
    if (c.stay) {
      // 0.3 s of stay remain: the fish holds still, then goes on.
      EXPECT_NEAR(fish->transform()->localPosition().x, 10.0f, 0.05f);
      // Five frames in all are 0.625 s, past the remaining 0.3 s. Two more give the fish time to
      // get clear of the waypoint.
      Frames(3, kDt);
      EXPECT_EQ(Count("OnStayExit"), 1);
      Frames(2, kDt);
      EXPECT_GT(fish->transform()->localPosition().x, 10.5f);
    }
  }
}

// Age zero is a normal start and not a jump: nothing is raised at once, and OnPlay comes with the
// first frames.
TEST_F(FishingRuntimeTest, SetDurationZeroPlaysFromTheStart) {
  engine::SceneObject* fish = MakeFish();
  FishingRuntime* mover = CreateLine(fish);
  mover->SetDuration(0.0f);
  EXPECT_FALSE(mover->lockWay());
  EXPECT_TRUE(events.empty());
  Frames(2, kDt);
  EXPECT_EQ(Count("OnPlay"), 1);
  EXPECT_FLOAT_EQ(mover->sequence()->timeScale, 1.0f);
}

TEST_F(FishingRuntimeTest, PauseResumeAndSpeed) {
  engine::SceneObject* fish = MakeFish();
  FishingRuntime* mover = CreateLine(fish);
  mover->SetDuration(0.0f);
  Frames(2, kDt);
  mover->SetSpeed(2.0f);
  EXPECT_FLOAT_EQ(mover->sequence()->timeScale, 2.0f);
  mover->Pause();
  const float x = fish->transform()->localPosition().x;
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(fish->transform()->localPosition().x, x);
  mover->Resume();
  // Resume must bring back the speed set before the pause, not the default of 1.
  EXPECT_FLOAT_EQ(mover->sequence()->timeScale, 2.0f);

  // Paused during a stay, the stay's timer stops and ends on time after Resume.
  mover->SetDuration(1.2f);
  ASSERT_TRUE(mover->staying());
  mover->Pause();
  // One second goes by while 0.3 s of the stay remain, so a timer that ignored the pause would
  // fire here.
  Frames(8, kDt);
  EXPECT_EQ(Count("OnStayExit"), 0);
  mover->Resume();
  // 0.5 s covers the 0.3 s that were left when the mover was paused.
  Frames(4, kDt);
  EXPECT_EQ(Count("OnStayExit"), 1);
}

TEST_F(FishingRuntimeTest, CreateFailsWithoutRootViewOrFile) {
  testing_support::ConsoleCapture console;
  EXPECT_EQ(FishingRuntime::Create(nullptr, "line.bytes"), nullptr);
  EXPECT_EQ(FishingRuntime::Create(Make("bare"), "line.bytes"), nullptr);
  EXPECT_EQ(FishingRuntime::Create(MakeFish(), "missing.bytes"), nullptr);
  EXPECT_TRUE(console.Contains("root is null"));
  EXPECT_TRUE(console.Contains("FishView isn't exists in root"));
  EXPECT_TRUE(console.Contains("missing.bytes isn't exists"));
  // A lookup that inserted an empty record would make the unknown name look cached the next time.
  EXPECT_FALSE(FishingRuntime::DictFishingDatas.contains("missing.bytes"));
}

// Create rewrites the points for its options, here 10 + 100 = 110. Done on the cached record
// itself, the shift would reach each later fish on the same path.
TEST_F(FishingRuntimeTest, EveryMoverGetsItsOwnCopyOfTheCachedFile) {
  FishPathOptions shifted;
  shifted.offset = glm::vec3(100, 0, 0);
  FishingRuntime* first = CreateLine(MakeFish("a"), shifted);
  FishingRuntime* second = CreateLine(MakeFish("b"));
  EXPECT_FLOAT_EQ(first->Datas.Datas[1].WayPoint.x, 110.0f);
  EXPECT_FLOAT_EQ(second->Datas.Datas[1].WayPoint.x, 10.0f);
  EXPECT_FLOAT_EQ(FishingRuntime::DictFishingDatas["line.bytes"].Datas[1].WayPoint.x, 10.0f);
}

// Reversing an axis negates that coordinate of the waypoint, and the ratio multiplies x and y but
// leaves z alone. Scale x comes out as 2 in each case, even where x is not reversed, while scale y
// changes sign only with yReverse.
TEST_F(FishingRuntimeTest, RewritesPointsForMirroringAndRatio) {
  FishingRuntime::DictFishingDatas["m.bytes"] =
      MakePath<FishingDatas>({{{3, 4, 5}, 1, 0, 1, "", {-2, -3, 1}}, {{6, 8, 0}, 1, 0, 1, "", {2, 3, 1}}});
  struct Case {
    FishPathOptions options;
    glm::vec3 way0;
    glm::vec3 scale0;
  };
  FishPathOptions lockX;
  lockX.xReverse = true;
  lockX.isLockRotation = true;
  FishPathOptions plainX;
  plainX.xReverse = true;
  FishPathOptions flipY;
  flipY.yReverse = true;
  FishPathOptions noFlip = flipY;
  noFlip.noFlip = true;
  FishPathOptions ratio;
  ratio.ratio = 2.0f;
  const Case cases[] = {
      {lockX, {-3, 4, 5}, {2, -3, 1}},
      {plainX, {-3, 4, 5}, {2, -3, 1}},
      {flipY, {3, -4, 5}, {2, 3, 1}},
      {noFlip, {3, -4, 5}, {2, 3, 1}},
      {ratio, {6, 8, 5}, {2, -3, 1}},
  };
  for (const Case& c : cases) {
    FishingRuntime* mover = FishingRuntime::Create(MakeFish(), "m.bytes", c.options);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Datas.Datas[0].WayPoint, c.way0);
    EXPECT_EQ(mover->Datas.Datas[0].Scale, c.scale0);
  }
  engine::Screen::SetResolution(1920, 1080);
  FishingRuntime* wide = FishingRuntime::Create(MakeFish(), "m.bytes", ratio);
  // Only x takes the screen's shape into account: 3 * (960 / 1080) * 2 is about 5.33. The y below
  // is just 4 * 2.
  EXPECT_NEAR(wide->Datas.Datas[0].WayPoint.x, 3.0f * 1920.0f * 0.5f / 1080.0f * 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(wide->Datas.Datas[0].WayPoint.y, 8.0f);
}

// The path goes right to 10, back left to 5, then right to 15. The fix is stored on the point
// where a segment ends, so point 2 carries the turn for the leg from 10 to 5. The string may hold
// just two numbers, and z is then 0.
TEST_F(FishingRuntimeTest, AutoFixTurnsLeftHeadingSegments) {
  FishingRuntime::DictFishingDatas["zig.bytes"] =
      MakePath<FishingDatas>({{{0, 0, 0}}, {{10, 0, 0}}, {{5, 0, 0}}, {{15, 0, 0}}});
  FishPathOptions fix;
  fix.autoFix = "0,180";
  FishingRuntime* mover = FishingRuntime::Create(MakeFish(), "zig.bytes", fix);
  EXPECT_EQ(mover->Datas.Datas[2].Rotation, glm::vec3(0, 180, 0));
  // Heading right again after a left turn takes the fix back off.
  EXPECT_EQ(mover->Datas.Datas[3].Rotation, glm::vec3(0, -180, 0));

  FishingRuntime::DictFishingDatas["left.bytes"] = MakePath<FishingDatas>({{{10, 0, 0}}, {{0, 0, 0}}});
  fix.autoFix = "0,180,0";
  engine::SceneObject* fish = MakeFish();
  FishingRuntime::Create(fish, "left.bytes", fix);
  // When the first segment already heads left, Create turns the view itself, before any frame
  // runs.
  const glm::vec3 euler = fish->transform()->Find("FishView")->localEulerAngles();
  EXPECT_NEAR(euler.y, 180.0f, 1e-3f);

  // Text that is not a number is not skipped: the exception leaves Create.
  fix.autoFix = "0,x";
  EXPECT_THROW(FishingRuntime::Create(MakeFish(), "zig.bytes", fix), std::invalid_argument);
}

TEST_F(FishingRuntimeTest, LockNodesStayUnmirrored) {
  engine::SceneObject* fish = MakeFish();
  engine::SceneObject* view = fish->transform()->Find("FishView")->sceneObject();
  FishLockNode* a = Make("a", view)->AddComponent<FishLockNode>();
  FishLockNode* b = Make("b", view)->AddComponent<FishLockNode>();
  a->lockX = b->lockX = true;
  FishPathOptions options;
  options.xReverse = true;
  options.isLockRotation = true;
  FishingRuntime* mover = CreateLine(fish, options);
  ASSERT_NE(mover, nullptr);
  Frames(1, kDt);
  // Both nodes ask for the x lock, but the first one alone takes the -1 and the second keeps its
  // scale.
  EXPECT_EQ(a->transform()->localScale(), glm::vec3(-1, 1, 1));
  EXPECT_EQ(b->transform()->localScale(), glm::vec3(1, 1, 1));
}

TEST_F(FishingRuntimeTest, KilledFishReportsOnlyItsDestruction) {
  engine::SceneObject* fish = MakeFish();
  FishingRuntime* mover = CreateLine(fish);
  Frames(2, kDt);
  mover->Kill();
  EXPECT_EQ(mover->sequence(), nullptr);
  // 40 frames are 5 s, longer than the whole 3.5 s path, so a sequence still running would have
  // completed.
  Frames(40, kDt);
  engine::Object::Destroy(fish);
  Frames(1, kDt);
  EXPECT_EQ(Count("OnComplete"), 0);
  EXPECT_EQ(Count("OnDestroy"), 1);
}

// CreateLine has already registered the log under OnPlay, so the first call here replaces that
// callback and the second replaces the first.
TEST_F(FishingRuntimeTest, RegisteringATagAgainReplacesItsCallback) {
  FishingRuntime* mover = CreateLine(MakeFish());
  int first = 0;
  int second = 0;
  mover->RegisterEvent("OnPlay", [&](const std::string&) { ++first; });
  mover->RegisterEvent("OnPlay", [&](const std::string&) { ++second; });
  Frames(2, kDt);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace fishing_test
