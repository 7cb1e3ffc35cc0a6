/*
 * Loads JSON prefab files as Template assets, instantiates them and inspects the objects that come
 * out. Resources reads and checks the file, Instantiate creates the object tree and resolves its
 * references, and each Probe adds a note to a static list as it wakes, which lets a test see the
 * state at that moment. Problems in a file fall into two groups: a malformed structure makes the
 * load fail with an error, while a field or component that does not fit gives a warning and the
 * rest is built.
 */
#include <gtest/gtest.h>

#include "assets_test_types.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/engine/engine.h"
#include "support/app_package.h"
#include "support/console_capture.h"

namespace {

using namespace engine;
using assets_test::Probe;
using testing_support::ConsoleCapture;

// A launcher-like template: a root with a probe whose references point at a
// grandchild, at a component of a child and at a text asset.
constexpr const char* kLauncher = R"({
  "type": "Template",
  "root": {
    "name": "Launcher", "tag": "Player", "layer": 5,
    "components": [
      {"type": "Transform", "fields": {"localPosition": {"x": 1, "y": 2, "z": 3}}},
      {"type": "Test.Probe", "fields": {
        "count": 2,
        "target": {"object": "Arm/Hand"},
        "hand": {"object": "Arm/Hand"},
        "peer": {"object": "Arm", "component": "Test.Probe"},
        "text": {"asset": "texts/startup.bytes"}}}
    ],
    "children": [
      {"name": "Arm", "components": [{"type": "Test.Probe", "fields": {"label": "arm", "peer": {"object": ""}}}],
       "children": [{"name": "Hand", "active": false}]}
    ]
  }
})";

class TemplateTest : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    // The list is static and outlives a test, so without this the first entries could be notes
    // from an earlier one.
    Probe::Awakes().clear();
    // The launcher's "text" field refers to this file, so it has to exist for the reference to
    // resolve.
    Write("texts/startup.bytes", "script bytes");
    Write("HotUpdateLauncher.prefab", kLauncher);
  }
};

TEST_F(TemplateTest, InstancesAreIndependentWithFieldsDefaultsAndReferencesOfTheirOwn) {
  auto launcher = Resources::Load<Template>("HotUpdateLauncher");
  ASSERT_TRUE(launcher);
  SceneObject* a = launcher->Instantiate();
  SceneObject* b = launcher->Instantiate();
  ASSERT_TRUE(a && b);

  // Pointers are compared with objects found under the same root, so a reference wired into the
  // other instance would fail for one of the two.
  for (SceneObject* root : {a, b}) {
    EXPECT_EQ(root->name(), "Launcher(Clone)");
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform()->localPosition(), glm::vec3(1, 2, 3));
    SceneObject* arm = root->FindChild("Arm");
    SceneObject* hand = root->FindChild("Arm/Hand");
    ASSERT_TRUE(arm && hand);
    EXPECT_FALSE(hand->activeSelf());
    auto* probe = root->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    // The file says 2 and the default in code is 7, so this value can only come from the file.
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->speed, 1.5f);         // unset: the default in code
    EXPECT_EQ(probe->label, "default");
    EXPECT_EQ(probe->target.Get(), hand);  // inside this instance
    // "hand" and "target" name the same path in the file; the field's own type decides whether the
    // object or its Transform is stored.
    EXPECT_EQ(probe->hand.Get(), hand->transform());
    EXPECT_EQ(probe->peer.Get(), arm->GetComponent<Probe>());
    // Arm's "peer" names no component, so the Probe on the root is picked by the field's type.
    EXPECT_EQ(arm->GetComponent<Probe>()->peer.Get(), probe);  // "" is the root
    ASSERT_TRUE(probe->text);
    EXPECT_EQ(probe->text->text(), "script bytes");
  }
  EXPECT_EQ(a->GetComponent<Probe>()->text.Get(), b->GetComponent<Probe>()->text.Get());  // assets are shared

  a->GetComponent<Probe>()->count = 99;
  Object::DestroyImmediate(a->FindChild("Arm"));
  EXPECT_EQ(b->GetComponent<Probe>()->count, 2);
  EXPECT_TRUE(b->FindChild("Arm/Hand"));
  // A further instance still gets 2, so changing an instance does not write back into the
  // template.
  EXPECT_EQ(launcher->Instantiate()->GetComponent<Probe>()->count, 2);

  // Every field and the "(Clone)" name were in place before anything woke.
  ASSERT_GE(Probe::Awakes().size(), 2u);
  // A note holds the root's name, the object's own name, the count and whether target was set. The
  // root wakes before its child, and the first instance's notes come first. Arm sets no count, so
  // it shows the default 7, and it has no target.
  EXPECT_EQ(Probe::Awakes()[0], "Launcher(Clone)/Launcher(Clone) count=2 target");
  EXPECT_EQ(Probe::Awakes()[1], "Launcher(Clone)/Arm count=7");
}

TEST_F(TemplateTest, InstancesUnderAParentKeepTheTemplatesLocalPose) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform()->set_localPosition({10, 0, 0});
  SceneObject* child = Resources::Load<Template>("HotUpdateLauncher")->Instantiate(parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), glm::vec3(1, 2, 3));
  // The parent is only moved, not turned or scaled, so world x is 10 + 1 = 11 while y and z stay 2
  // and 3.
  EXPECT_EQ(child->transform()->position(), glm::vec3(11, 2, 3));
}

TEST_F(TemplateTest, MalformedTemplatesAreRefusedWithTheReason) {
  struct Case {
    const char* body;
    const char* reason;
  };
  // Each body breaks one rule. Layer 32 is the first value past the top of the range. In the last
  // case the nameless root and its child "a" give the location "/a", because the faulty grandchild
  // has no usable name of its own.
  const Case cases[] = {
      {R"({"type":"Template"})", "no \"root\" object"},
      {R"({"type":"Template","root":[]})", "an object must be a JSON object"},
      {R"({"type":"Template","root":{"layer":32}})", "\"layer\" must be a whole number from 0 to 31"},
      {R"({"type":"Template","root":{"active":"yes"}})", "\"active\" must be true or false"},
      {R"({"type":"Template","root":{"components":{}}})", "\"components\" must be a list"},
      {R"({"type":"Template","root":{"components":[{"fields":{}}]}})", "each component needs a \"type\" text"},
      {R"({"type":"Template","root":{"children":[{"name":"a","children":[{"name":3}]}]}})", "/a: \"name\" must be text"},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each body gets a file name of its own, bad0 to bad6, so no load can meet the result of an
    // earlier one.
    const std::string name = "bad" + std::to_string(i++);
    Write(name + ".prefab", c.body);
    ConsoleCapture capture;
    // Instantiate is not called here: the structure is checked during the load, so a bad template
    // never reaches a caller.
    EXPECT_FALSE(Resources::Load<Template>(name)) << c.body;
    EXPECT_EQ(capture.Count(LogType::Error, c.reason), 1) << c.body;
  }
}

TEST_F(TemplateTest, FieldsThatDoNotFitKeepTheirDefaultsAndTheRestIsBuilt) {
  // The picture exists, so "text" fails on its type, whereas "peer" names a file that is not
  // there; the two give different warnings.
  WritePng("pic.png");
  Write("odd.prefab", R"({"type":"Template","root":{"name":"Odd","components":[
    {"type":"Nope.Missing"},
    {"type":"Test.Probe","fields":{
      "speed":"fast", "colour":1, "count":4,
      "target":{"object":"No/Such"}, "text":{"asset":"pic.png"}, "peer":{"asset":"gone.asset"}, "hand":5}}]}})");
  struct Case {
    LogType type;
    const char* needle;
  };
  const Case expected[] = {
      {LogType::Warning, "unknown component type 'Nope.Missing'"},
      {LogType::Warning, "field 'speed' of Test.Probe on 'Odd' does not take \"fast\""},
      {LogType::Warning, "field 'colour' of Test.Probe on 'Odd' is not a serialized field"},
      {LogType::Warning, "references the missing object \"No/Such\""},
      {LogType::Warning, "does not take the Texture2D \"pic.png\""},
      {LogType::Warning, "references the missing asset \"gone.asset\""},
      {LogType::Warning, "needs {\"asset\": path} or {\"object\": path}, not 5"},
  };
  // One capture spans both the load and Instantiate, so it does not matter which of the two steps
  // gives a warning.
  ConsoleCapture capture;
  auto odd = Resources::Load<Template>("odd");
  ASSERT_TRUE(odd);
  SceneObject* object = odd->Instantiate();
  for (const Case& c : expected) EXPECT_EQ(capture.Count(c.type, c.needle), 1) << c.needle;
  auto* probe = object->GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->speed, 1.5f);
  // "count" stands between fields that do not fit and is still applied, so one bad field does not
  // stop those after it.
  EXPECT_EQ(probe->count, 4);
  EXPECT_FALSE(probe->text);
}

TEST_F(TemplateTest, AssetsThatLiveObjectsReferenceOutliveTheirTemplate) {
  SceneObject* object = Resources::Load<Template>("HotUpdateLauncher")->Instantiate();
  Handle<Asset> text = object->GetComponent<Probe>()->text.Get();
  // The template is no longer held by the test, but the Probe on the live object still refers to
  // the text. That handle counts as use even though it is not a shared pointer.
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(text);
  EXPECT_TRUE(object->GetComponent<Probe>()->text);
  // The object must be gone before the next unload, or its Probe would still count as a user of
  // the text.
  Object::DestroyImmediate(object);
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(text);
}

}  // namespace
