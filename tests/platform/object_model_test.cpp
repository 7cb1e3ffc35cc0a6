/*
 * Checks the object model: the registry of component types, adding and finding components by name,
 * cloning, searches by path and hierarchy, and state kept per object. The fixture registers the
 * test components before each test, and those registrations decide what the registry lists and
 * what a clone copies. The components also log the target they see in Awake, which shows whether
 * references were already in place at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/math/json_glm.h"
#include "platform/object/behaviour.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::ComponentRegistry;
using engine::Handle;
using engine::SceneObject;

// Filled by Mover::Awake, and emptied by SetUp and again by the clone test just before it copies.
std::vector<std::string> g_awake;

// Mixes plain values, references to a component and to an object, and one member left out of the
// registration, so a clone has to treat each kind differently.
class Mover : public engine::Behaviour {
 public:
  float speed = 1.5f;
  std::string label = "mover";
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  Handle<engine::Transform> target;
  Handle<SceneObject> buddy;
  int runtime_only = 0;  // not serialized: a copy starts from the default

 protected:
  // "none" means the reference was not set yet when Awake ran, as happens with a plain
  // AddComponent.
  void Awake() override { g_awake.push_back(name() + " target=" + (target ? target->name() : "none")); }
};

class FastMover : public Mover {
 public:
  int boost = 2;
};

// Has no registry entry: adding it by type works, but a clone leaves it out with a warning.
class Unregistered : public engine::Behaviour {};

// Runs before each test, so registering the same types again has to be tolerated. Mover goes first
// because FastMover names it as its base.
void RegisterMovers() {
  NOX_COMPONENT(Mover, "Test.Mover", engine::Behaviour)
      .Field("speed", &Mover::speed)
      .Field("label", &Mover::label)
      .Field("direction", &Mover::direction)
      .Ref("target", &Mover::target)
      .Ref("buddy", &Mover::buddy);
  NOX_COMPONENT(FastMover, "Test.FastMover", Mover).Field("boost", &FastMover::boost);
}

class ObjectModel : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterMovers();
    g_awake.clear();
  }
};

TEST_F(ObjectModel, RegistryKnowsTypesBasesFieldsAndDefaults) {
  const engine::ComponentType* mover = ComponentRegistry::Find("Test.Mover");
  const engine::ComponentType* fast = ComponentRegistry::Find("Test.FastMover");
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->base(), mover);
  EXPECT_EQ(ComponentRegistry::Of<FastMover>(), fast);

  struct IsA {
    const char* type;
    const char* base;
    bool expected;
  };
  // The relation runs from derived to base through every level, not the other way round, and an
  // unknown type name gives false instead of failing.
  for (const IsA& c : {IsA{"Test.FastMover", "Test.Mover", true}, IsA{"Test.FastMover", "Behaviour", true},
                       IsA{"Test.FastMover", "Component", true}, IsA{"Test.Mover", "Test.FastMover", false},
                       IsA{"Test.Mover", "Transform", false}, IsA{"Nope", "Component", false}}) {
    EXPECT_EQ(ComponentRegistry::IsA(c.type, c.base), c.expected) << c.type << " / " << c.base;
  }

  std::vector<std::string> names;
  for (const engine::FieldInfo* f : fast->AllFields()) names.push_back(f->name);
  // Base fields come first, in the order of registration: "enabled" from Behaviour, five from
  // Mover, then "boost". runtime_only is absent because it was not registered.
  EXPECT_EQ(names, (std::vector<std::string>{"enabled", "speed", "label", "direction", "target", "buddy", "boost"}));
  // 1.5 is exact as a float and as a double, so plain equality holds.
  EXPECT_EQ(fast->DefaultValue("speed"), 1.5);
  EXPECT_EQ(fast->DefaultValue("boost"), 2);
  EXPECT_EQ(fast->DefaultValue("direction"), (nlohmann::json{{"x", 0.0}, {"y", 0.0}, {"z", 1.0}}));
  EXPECT_EQ(fast->DefaultValue("enabled"), true);
  EXPECT_TRUE(fast->DefaultValue("target").is_null()) << "references have no JSON default";

  // Not attached to a scene object; the field setters need just the component itself.
  FastMover m;
  const engine::FieldInfo* speed = fast->FindField("speed");
  EXPECT_TRUE(speed->set(m, 4.0));
  // The refused value leaves speed at the 4.0 set before.
  EXPECT_FALSE(speed->set(m, "fast")) << "a mismatched JSON type is refused";
  EXPECT_FLOAT_EQ(m.speed, 4.0f);
  // Replaces the whole vector: z was 1 by default and becomes 0 instead of keeping its value.
  EXPECT_TRUE(fast->FindField("direction")->set(m, nlohmann::json{{"x", 1}}));
  EXPECT_EQ(m.direction, glm::vec3(1, 0, 0)) << "missing members read 0";

  SceneObject* o = SceneObject::Create("o");
  EXPECT_FALSE(fast->FindField("target")->set_ref(m, o)) << "a scene object is not a Transform";
  EXPECT_TRUE(fast->FindField("target")->set_ref(m, o->transform()));
  EXPECT_EQ(m.target.Get(), o->transform());
}

TEST_F(ObjectModel, AddAndGetComponentsByRegisteredName) {
  testing_support::ConsoleCapture console;
  SceneObject* o = SceneObject::Create("o");
  engine::Component* added = o->AddComponent("Test.FastMover");
  ASSERT_NE(dynamic_cast<FastMover*>(added), nullptr);
  EXPECT_EQ(o->GetComponent("Test.Mover"), added) << "derived types answer for their base";
  EXPECT_EQ(o->GetComponent("Behaviour"), added);
  EXPECT_EQ(o->GetComponent("Transform"), o->transform());
  EXPECT_EQ(o->GetComponent("Unknown.Type"), nullptr);

  EXPECT_EQ(o->AddComponent("Unknown.Type"), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "no component type named 'Unknown.Type'"), 1);
  // The object already has its transform, so a second one is refused.
  EXPECT_EQ(o->AddComponent("Transform"), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "exactly one"), 1);
  // The transform and the FastMover; neither refused call left anything behind.
  EXPECT_EQ(o->components().size(), 2u);

  // A FastMover counts as a Mover, so the existing component is returned and none is added.
  EXPECT_EQ(o->GetOrAddComponent<Mover>(), added);
  EXPECT_NE(o->GetOrAddComponent<Unregistered>(), nullptr);
  EXPECT_EQ(o->GetComponents<engine::Behaviour>().size(), 2u);
}

TEST_F(ObjectModel, CloneCopiesTheTreeFieldsAndRemapsInnerReferences) {
  testing_support::ConsoleCapture console;
  SceneObject* outside = SceneObject::Create("outside");
  SceneObject* root = SceneObject::Create("Launcher");
  SceneObject* arm = Make("arm", root);
  SceneObject* hidden = Make("hidden", root);
  hidden->SetActive(false);
  arm->set_tag("Arm");
  arm->set_layer(7);
  root->transform()->set_localPosition({1, 2, 3});
  arm->transform()->set_localPosition({0, 1, 0});

  auto* m = root->AddComponent<FastMover>();
  m->speed = 9.0f;
  m->label = "custom";
  m->boost = 5;
  m->runtime_only = 42;
  m->target = arm->transform();  // inside the tree: the copy points at its own arm
  m->buddy = outside;            // outside: the copy shares it
  // "enabled" is a registered field, so the copy starts disabled too. Its Awake still runs, as the
  // object is active.
  m->set_enabled(false);
  arm->AddComponent<Unregistered>();
  // Drops the line that the original logged when its component was added.
  g_awake.clear();

  SceneObject* copy = SceneObject::Instantiate(root);
  ASSERT_NE(copy, nullptr);
  // Only the root of the copy gets the suffix; "arm" below keeps its name.
  EXPECT_EQ(copy->name(), "Launcher(Clone)");
  ASSERT_EQ(copy->childCount(), 2);
  SceneObject* arm2 = copy->GetChild(0);
  EXPECT_EQ(arm2->name(), "arm");
  EXPECT_NE(arm2, arm);
  EXPECT_EQ(arm2->tag(), "Arm");
  EXPECT_EQ(arm2->layer(), 7);
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());
  EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
  // World position adds up along the parents: (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
  EXPECT_EQ(arm2->transform()->position(), glm::vec3(1, 3, 3));

  auto* m2 = copy->GetComponent<FastMover>();
  ASSERT_NE(m2, nullptr);
  EXPECT_NE(m2, m);
  EXPECT_FLOAT_EQ(m2->speed, 9.0f);
  EXPECT_EQ(m2->label, "custom");
  EXPECT_EQ(m2->boost, 5);
  EXPECT_EQ(m2->runtime_only, 0);
  EXPECT_FALSE(m2->enabled());
  EXPECT_EQ(m2->target.Get(), arm2->transform());
  EXPECT_EQ(m2->buddy.Get(), outside);
  // Awake ran once the copy was whole, so the remapped reference was visible.
  EXPECT_EQ(g_awake, (std::vector<std::string>{"Launcher(Clone) target=arm"}));

  // A component that cannot be copied is skipped with one warning, and the rest of the clone goes
  // ahead.
  EXPECT_EQ(arm2->GetComponent<Unregistered>(), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "Unregistered"), 1);

  m2->speed = 1.0f;  // independent
  EXPECT_FLOAT_EQ(m->speed, 9.0f);
}

TEST_F(ObjectModel, CloneUnderAParentKeepsLocalValuesOrTheWorldPose) {
  SceneObject* original = SceneObject::Create("thing");
  original->transform()->set_localPosition({5, 0, 0});
  SceneObject* parent = SceneObject::Create("parent");
  parent->transform()->set_localPosition({0, 10, 0});

  // By default the local position is kept, so this clone ends up at (5, 10, 0) in the world.
  SceneObject* local = SceneObject::Instantiate(original, parent->transform());
  EXPECT_EQ(local->transform()->parent(), parent->transform());
  EXPECT_EQ(local->transform()->localPosition(), glm::vec3(5, 0, 0));

  // With true the world position is kept instead, which makes the local one (0, -10, 0) under this
  // parent.
  SceneObject* world = SceneObject::Instantiate(original, parent->transform(), true);
  EXPECT_EQ(world->transform()->position(), glm::vec3(5, 0, 0));

  parent->SetActive(false);
  // The clone's own flag is on, but the inactive parent keeps it inactive in the hierarchy.
  SceneObject* dormant = SceneObject::Instantiate(original, parent->transform());
  EXPECT_FALSE(dormant->activeInHierarchy());

  testing_support::ConsoleCapture console;
  EXPECT_EQ(SceneObject::Instantiate(nullptr), nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error, "Instantiate failed"), 1);
}

TEST_F(ObjectModel, FindByNameAndPathSeesActiveObjectsOnly) {
  SceneObject* app = SceneObject::Create("Application");
  SceneObject* splash_canvas = Make("SplashCanvas", app);
  SceneObject* splash = Make("splash", splash_canvas);
  SceneObject* canvas = SceneObject::Create("Canvas");
  SceneObject* ui_root = Make("UIRoot", canvas);
  SceneObject* nested_canvas = Make("Canvas", app);  // not a root
  SceneObject* off = Make("off", app);
  off->SetActive(false);

  struct Case {
    const char* query;
    SceneObject* expected;
  };
  // A bare name matches at any depth, and a path may begin below a root unless a leading slash
  // ties it to one. That slash separates the two objects called "Canvas". A trailing slash finds
  // nothing, even behind a valid name.
  const Case cases[] = {
      {"Application", app},
      {"splash", splash},
      {"Application/SplashCanvas/splash", splash},
      {"SplashCanvas/splash", splash},  // starts below a root
      {"/Canvas/UIRoot", ui_root},
      {"/Canvas", canvas},
      {"/SplashCanvas/splash", nullptr},  // not a root
      {"Application/Canvas", nested_canvas},
      {"off", nullptr},  // inactive
      {"Application/off", nullptr},
      {"", nullptr},
      {"/", nullptr},
      {"Application/", nullptr},
      {"missing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneObject::Find(c.query), c.expected) << c.query;
}

TEST_F(ObjectModel, ComponentSearchesFollowHierarchyOrderAndActivity) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = Make("a", root);
  SceneObject* a1 = Make("a1", a);
  SceneObject* b = Make("b", root);
  // Added in the order a1, b, root, so the expected lists below can only come from the hierarchy
  // and not from creation order.
  auto* ma1 = a1->AddComponent<FastMover>();
  auto* mb = b->AddComponent<Mover>();
  auto* mroot = root->AddComponent<Mover>();

  EXPECT_EQ(root->GetComponentInChildren<Mover>(), mroot) << "self first";
  EXPECT_EQ(a->GetComponentInChildren<Mover>(), ma1);
  EXPECT_EQ(root->GetComponentsInChildren<Mover>(), (std::vector<Mover*>{mroot, ma1, mb})) << "depth first";
  EXPECT_EQ(a1->GetComponentInParent<Mover>(), ma1);
  EXPECT_EQ(a1->GetComponentsInParent<Mover>(), (std::vector<Mover*>{ma1, mroot}));
  // The search goes up from b to root, which has a plain Mover; the FastMover sits in a sibling
  // branch.
  EXPECT_EQ(mb->GetComponentInParent<FastMover>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren("Test.FastMover"), ma1);

  // Makes a1 inactive as well, although its own flag stays on, so its component drops out of
  // searches that do not pass true.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Mover>(), (std::vector<Mover*>{mroot, mb}));
  EXPECT_EQ(root->GetComponentsInChildren<Mover>(true), (std::vector<Mover*>{mroot, ma1, mb}));
  EXPECT_EQ(a1->GetComponentInParent<Mover>(), mroot) << "inactive objects are passed over";
  EXPECT_EQ(a1->GetComponentInParent<Mover>(true), ma1);
  EXPECT_EQ(root->GetComponentInChildren("Test.FastMover"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren("Test.FastMover", true), ma1);
}

TEST_F(ObjectModel, ObjectStateAndSceneMembership) {
  testing_support::ConsoleCapture console;
  // Made-up addresses that serve as distinct identities. They are compared and must never be
  // dereferenced.
  auto* scene_a = reinterpret_cast<engine::Scene*>(0x10);
  auto* scene_b = reinterpret_cast<engine::Scene*>(0x20);
  SceneObject::SetDefaultScene(scene_a);
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = Make("child", root);
  EXPECT_EQ(child->scene(), scene_a);
  child->set_scene(scene_b);  // belongs to the root
  EXPECT_EQ(root->scene(), scene_b);
  // The scene is kept by the root, so on leaving it the child has to take over scene_b and not
  // fall back to the default scene_a.
  child->transform()->SetParent(nullptr);
  EXPECT_EQ(child->scene(), scene_b) << "a new root stays in its scene";

  child->set_layer(31);
  // 32 and -1 are each refused with an error and leave the layer at 31.
  child->set_layer(32);
  child->set_layer(-1);
  EXPECT_EQ(child->layer(), 31);
  EXPECT_EQ(console.Count(engine::LogType::Error, "out of range"), 2);

  // Tag, name and transform belong to the object: setting them through the component changes the
  // object, and reading them there gives the object's values.
  auto* m = child->AddComponent<Mover>();
  EXPECT_EQ(m->tag(), "Untagged");
  m->set_tag("Player");
  EXPECT_TRUE(child->CompareTag("Player"));
  m->set_name("renamed");
  EXPECT_EQ(child->name(), "renamed");
  EXPECT_EQ(m->transform(), child->transform());
  EXPECT_FALSE(child->surviveSceneLoad());
  child->set_surviveSceneLoad(true);
  EXPECT_TRUE(child->surviveSceneLoad());
}

}  // namespace
