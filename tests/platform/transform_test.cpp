/*
 * Pins down the rotation convention of the math helpers and the way transforms combine through
 * their parents. The first tests call the conversion functions directly with hand-computed
 * vectors. The others build small hierarchies of scene objects, set local or world values and read
 * back the other kind, then cover reparenting, looking at a target, sibling order and lookup by
 * path. Most world values are a local value scaled, rotated and then shifted by the parent, so a
 * change to the convention shows up in many of these tests at once.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/math/rotation.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using glm::vec3;

// Wide enough for float rounding after a few sines and matrix products, far too narrow to hide a
// swapped axis or sign.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const vec3& actual, const vec3& expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

class TransformTest : public testing_support::EngineTest {};

// The combined cases fix the order, as each gives another result when its two turns are swapped.
// For {90, 0, 90} the roll takes right (1,0,0) to up (0,1,0), and the pitch then takes up to
// forward (0,0,1). With pitch first, right would stay put and the roll would end at up.
TEST(TransformConvention, EulerAnglesApplyZThenXThenYInALeftHandedYUpSpace) {
  struct Case {
    const char* what;
    vec3 euler;
    vec3 input;
    vec3 expected;
  };
  // Hand-computed with Ry * Rx * Rz acting on column vectors.
  const Case cases[] = {
      {"yaw turns forward to the right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {"yaw turns right to back", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"pitch turns forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"roll turns right to up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {"Z before X: right goes up, then forward", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {"Z before Y: right goes up and stays", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {"X before Y: forward goes down and stays", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {"X before Y: up goes forward, then right", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      {"half turn of yaw", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
      {"45 degrees of yaw", {0, 45, 0}, {0, 0, 1}, {0.70710678f, 0, 0.70710678f}},
  };
  for (const Case& c : cases) ExpectNear(engine::math::FromEuler(c.euler) * c.input, c.expected, c.what);
}

// Angles come back in the range from 0 to 360, so -30 reads as 330 and 370 as 10. At a pitch of 90
// yaw and roll turn about the same axis and can't be told apart, so the whole turn is reported in
// Y and Z reads 0.
TEST(TransformConvention, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    vec3 in;
    vec3 out;
  };
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 370, 0}, {10, 10, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},  // at the pole the turn about the vertical is all in Y
  };
  for (const Case& c : cases) ExpectNear(engine::math::ToEuler(engine::math::FromEuler(c.in)), c.out);
}

TEST(TransformConvention, LookRotationPointsForwardAndHandlesDegenerateInput) {
  ExpectNear(engine::math::ToEuler(engine::math::LookRotation({1, 0, 0})), {0, 90, 0});
  ExpectNear(engine::math::ToEuler(engine::math::LookRotation({0, -1, 0})), {90, 0, 0});
  // A cross product of parallel vectors is zero, and normalising it would give NaN, so this
  // direction needs another reference axis.
  const glm::quat straight_up = engine::math::LookRotation({0, 5, 0});  // parallel to up
  ExpectNear(straight_up * vec3(0, 0, 1), {0, 1, 0});
  EXPECT_FALSE(glm::any(glm::isnan(glm::vec4(straight_up.x, straight_up.y, straight_up.z, straight_up.w))));
  // A zero vector names no direction; the result is the identity, whose w is 1.
  const glm::quat none = engine::math::LookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(none.w, 1.0f);
}

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
  Transform* parent = SceneObject::Create("parent")->transform();
  Transform* child = SceneObject::Create("child")->transform();
  // Linked before any values are set, so the local values below count from the parent however
  // SetParent treats the existing pose.
  child->SetParent(parent);
  parent->set_localPosition({1, 2, 3});
  parent->set_localEulerAngles({0, 90, 0});
  parent->set_localScale({2, 2, 2});
  child->set_localPosition({1, 0, 0});
  child->set_localScale({1, 3, 1});

  // (1,2,3) + Ry90 * (2 * (1,0,0)) = (1,2,3) + (0,0,-2)
  ExpectNear(child->position(), {1, 2, 1});
  // Scales multiply per axis down the chain: 2 * 1, 2 * 3, 2 * 1.
  ExpectNear(child->lossyScale(), {2, 6, 2});
  ExpectNear(child->eulerAngles(), {0, 90, 0});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(child->right(), {0, 0, -1});
  ExpectNear(child->up(), {0, 1, 0});

  // Scale, then turn, then shift: (0,1,0) grows to (0,2,0), the yaw leaves it alone, and adding
  // (1,2,3) gives (1,4,3). The inverse calls below undo the same steps backwards.
  ExpectNear(parent->TransformPoint({0, 1, 0}), {1, 4, 3});
  ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});  // no scale, no position
  ExpectNear(parent->TransformVector({1, 0, 0}), {0, 0, -2});     // scale, no position
  ExpectNear(parent->InverseTransformPoint({1, 4, 3}), {0, 1, 0});
  ExpectNear(parent->InverseTransformDirection({0, 0, -1}), {1, 0, 0});
  ExpectNear(parent->InverseTransformVector({0, 0, -2}), {1, 0, 0});

  child->set_position({1, 2, 5});  // world (0,0,2) from the parent's origin is local (-1,0,0)
  ExpectNear(child->localPosition(), {-1, 0, 0});
  // A world yaw of 0 under a parent at 90 needs a local yaw of -90, which reads back as 270.
  child->set_eulerAngles({0, 0, 0});
  ExpectNear(child->localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform* parent = SceneObject::Create("parent")->transform();
  parent->set_localPosition({10, 0, 0});
  parent->set_localEulerAngles({0, 90, 0});
  parent->set_localScale({2, 2, 2});

  Transform* kept = SceneObject::Create("kept")->transform();
  kept->set_localPosition({10, 0, 4});
  kept->set_localScale({4, 4, 4});
  // With true the world pose stays and the local values are worked out anew. The offset from the
  // parent is (0,0,4); undoing the yaw gives (-4,0,0), and dividing by the scale of 2 gives
  // (-2,0,0). The scale becomes 4 / 2 = 2.
  ASSERT_TRUE(kept->SetParent(parent, true));
  ExpectNear(kept->position(), {10, 0, 4});
  ExpectNear(kept->localPosition(), {-2, 0, 0});
  ExpectNear(kept->localScale(), {2, 2, 2});
  ExpectNear(kept->eulerAngles(), {0, 0, 0});

  Transform* local = SceneObject::Create("local")->transform();
  local->set_localPosition({1, 0, 0});
  // With false the local values stay and the object moves in the world: (1,0,0) is doubled, turned
  // to (0,0,-2) and added to (10,0,0).
  ASSERT_TRUE(local->SetParent(parent, false));
  ExpectNear(local->localPosition(), {1, 0, 0});
  ExpectNear(local->position(), {10, 0, -2});

  // A null parent makes it a root again, so its local scale must take back the parent's factor: 2
  // * 2 = 4.
  ASSERT_TRUE(kept->SetParent(nullptr, true));
  ExpectNear(kept->position(), {10, 0, 4});
  ExpectNear(kept->localScale(), {4, 4, 4});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  Transform* eye = SceneObject::Create("eye")->transform();
  Transform* target = SceneObject::Create("target")->transform();
  eye->set_position({1, 1, 1});
  target->set_position({1, 1, 11});
  eye->LookAt(*target);
  ExpectNear(eye->forward(), {0, 0, 1});
  eye->LookAt({-4, 1, 1});
  ExpectNear(eye->forward(), {-1, 0, 0});
  ExpectNear(eye->eulerAngles(), {0, 270, 0});
  // With no direction to turn to, the last rotation is kept instead of being reset to the
  // identity.
  eye->LookAt({1, 1, 1});  // its own position: nothing to look along
  ExpectNear(eye->forward(), {-1, 0, 0});
}

TEST_F(TransformTest, HierarchyOrderFindAndRefusedParenting) {
  testing_support::ConsoleCapture console;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  SceneObject* c = SceneObject::Create("c");
  SceneObject* deep = Make("deep", b);
  for (SceneObject* o : {a, b, c}) o->transform()->SetParent(root->transform());

  // Joins the child names in sibling order, so one string compare checks the whole order.
  auto names = [root] {
    std::string out;
    for (const Transform* t : root->transform()->children()) out += t->name();
    return out;
  };
  EXPECT_EQ(names(), "abc");
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  c->transform()->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(names(), "abc");
  // The index counts after the object has been taken out: "abc" without a is "bc", and a put in at
  // 1 gives "bac".
  a->transform()->SetSiblingIndex(1);
  EXPECT_EQ(names(), "bac");
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->childCount(), 3);
  EXPECT_EQ(root->GetChild(0), b);

  EXPECT_EQ(root->transform()->Find("b/deep"), deep->transform());
  EXPECT_EQ(root->FindChild("c"), c);
  // Find walks one child per path part from the root itself. A lone "deep" therefore fails, as
  // deep is a child of b, and empty parts are not skipped.
  for (const char* bad : {"", "deep", "b/", "/b", "b//deep", "x/deep"}) {
    EXPECT_EQ(root->transform()->Find(bad), nullptr) << bad;
  }

  // Accepting this would close a loop of parents, and a walk up the chain would never end. The
  // refusal leaves the old parent in place and logs one error.
  EXPECT_FALSE(root->transform()->SetParent(deep->transform()));
  EXPECT_EQ(root->transform()->parent(), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "own descendant"), 1);
  EXPECT_EQ(root->GetChild(7), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "out of range"), 1);

  // Root objects are siblings too.
  root->transform()->SetAsLastSibling();
  EXPECT_EQ(SceneObject::RootTransforms().back(), root->transform());
}

}  // namespace
