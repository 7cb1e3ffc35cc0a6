/*
 * Pins down how UI finds objects, transforms and components below a parent, by name or by path.
 * The shared tree holds the names X and Y twice, so the result tells which match a search prefers.
 * A name search descends through each child's subtree in turn, while a path walk takes one child
 * step per element. Component look-ups first settle on an object that way and then look on that
 * object alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/ui.h"
#include "platform/object/behaviour.h"
#include "support/engine_fixture.h"

using engine::SceneObject;
using engine::Transform;

namespace {

class Marker : public engine::Behaviour {};
class SpecialMarker : public Marker {};

void RegisterMarkers() {
  NOX_COMPONENT(Marker, "Test.Find.Marker", engine::Behaviour);
  // Marker is given as the base type, so a look-up for Marker also accepts a SpecialMarker.
  NOX_COMPONENT(SpecialMarker, "Test.Find.SpecialMarker", Marker);
}

// p ── A ── A1 ── X(deep)
//   │        └─ Z
//   └─ B ── X(shallow)
//        └─ Y ── Y (inactive)
class FindByNameTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterMarkers();
    p = Make("p");
    a = Make("A", p);
    a1 = Make("A1", a);
    deepX = Make("X", a1);
    z = Make("Z", a1);
    b = Make("B", p);
    shallowX = Make("X", b);
    y = Make("Y", b);
    innerY = Make("Y", y);
    innerY->SetActive(false);
  }
  SceneObject *p, *a, *a1, *deepX, *z, *b, *shallowX, *y, *innerY;
};

TEST_F(FindByNameTest, NameSearchOrder) {
  const std::vector<std::pair<std::string, SceneObject*>> cases = {
      {"X", deepX},       // the earlier child's subtree wins over a later, shallower match
      {"Y", y},           // a direct child wins over its own child of the same name
      {"Z", z},
      {"A1/X", deepX},    // a name with "/" is walked by the child look-up
      {"B/Y/Y", innerY},  // inactive objects are found like active ones
      {"p", nullptr},     // the parent itself never matches
      {"missing", nullptr},
      {"", nullptr},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(UI::FindSceneObject(p, name), expected);
    // The transform variant must agree with the object variant, including null for no match.
    EXPECT_EQ(UI::FindTransform(p->transform(), name), expected ? expected->transform() : nullptr);
  }
}

TEST_F(FindByNameTest, OwnNameFoundOnlyBelow) {
  // This second p hangs below Z, so the match is a descendant and not the parent the search began
  // at.
  SceneObject* self = Make("p", z);
  EXPECT_EQ(UI::FindSceneObject(p, "p"), self);
}

TEST_F(FindByNameTest, PathWalkLooksAtDirectChildrenOnly) {
  // a1Only fails because A1 is a grandchild of p, and broken ends at its second element. An empty
  // path stays at the parent, while slashed shows that one element may hold several steps.
  const UI::Path aA1{"A", "A1"}, a1Only{"A1"}, empty{}, slashed{"A/A1", "X"}, broken{"A", "nope", "X"};
  EXPECT_EQ(UI::FindSceneObjectByPath(p, &aA1), a1);
  EXPECT_EQ(UI::FindSceneObjectByPath(p, &a1Only), nullptr);
  EXPECT_EQ(UI::FindSceneObjectByPath(p, &empty), p);
  EXPECT_EQ(UI::FindSceneObjectByPath(p, &slashed), deepX);
  EXPECT_EQ(UI::FindTransformByPath(p->transform(), &broken), nullptr);
  // A null path gives null, unlike the empty path, which gives the parent.
  EXPECT_EQ(UI::FindTransformByPath(p, nullptr), nullptr);
}

TEST_F(FindByNameTest, GoneParentsAnswerNull) {
  const UI::Path path{"A"};
  const SceneObject* noObject = nullptr;
  const Transform* noTransform = nullptr;
  EXPECT_EQ(UI::FindSceneObject(noObject, "A"), nullptr);
  EXPECT_EQ(UI::FindSceneObject(noTransform, "A"), nullptr);
  EXPECT_EQ(UI::FindTransformByPath(noObject, &path), nullptr);
  EXPECT_EQ(UI::FindComponentByType(noObject, "A", engine::ComponentRegistry::Of<Marker>()), nullptr);
  EXPECT_EQ(UI::FindComponentByTypeName(noTransform, "A", "Test.Find.Marker"), nullptr);

  // A destroyed parent reaches these operations as null through its handle.
  engine::Handle<SceneObject> held(p);
  engine::Object::DestroyImmediate(p);
  // The handle reads null once p is destroyed, so the look-up gets a null parent and not a
  // dangling pointer.
  EXPECT_EQ(UI::FindComponentByType(held.Get(), "A", engine::ComponentRegistry::Of<Marker>()), nullptr);
}

TEST_F(FindByNameTest, ComponentLookups) {
  // The name X leads to deepX and the path B, X to shallowX, so the two markers show which object
  // a look-up reached.
  auto* special = shallowX->AddComponent<SpecialMarker>();
  auto* plain = deepX->AddComponent<Marker>();
  const UI::Path bx{"B", "X"};
  const engine::ComponentType* markerType = engine::ComponentRegistry::Of<Marker>();
  const engine::ComponentType* specialType = engine::ComponentRegistry::Of<SpecialMarker>();

  EXPECT_EQ(UI::FindComponent<Marker>(p, "X"), plain);
  EXPECT_EQ(UI::FindComponent<Marker>(p, &bx), special);
  EXPECT_EQ(UI::FindComponentByType(p, "X", markerType), plain);
  // deepX has a plain Marker only. The search stops at that first X and does not go on to
  // shallowX, which would have matched.
  EXPECT_EQ(UI::FindComponentByType(p, "X", specialType), nullptr);
  EXPECT_EQ(UI::FindComponentByType(p, "X", nullptr), nullptr);
  EXPECT_EQ(UI::FindComponentByPathAndType(p->transform(), &bx, markerType), special);
  EXPECT_EQ(UI::FindComponentByTypeName(p, "X", "Test.Find.Marker"), plain);
  EXPECT_EQ(UI::FindComponentByTypeName(p, "X", "No.Such.Type"), nullptr);
  EXPECT_EQ(UI::FindComponentByPathAndTypeName(p, &bx, "Test.Find.SpecialMarker"), special);
  // Transform was not added by the test, yet it can be found by its type name like the markers.
  EXPECT_EQ(UI::FindComponentByPathAndTypeName(p, &bx, "Transform"), shallowX->transform());
}

}  // namespace
