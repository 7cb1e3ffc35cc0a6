/*
 * Covers the loads that return a scene object copied from a template instead of the cached asset,
 * both synchronous and asynchronous. The bundle holds one template and one plain text, so success
 * and "nothing to copy" can be told apart. Results are checked together with the counters, because
 * a copy must not add to the count of the load that made it. Asynchronous results need Frames
 * before they arrive.
 */
#include "platform/assets/template.h"
#include "platform/object/scene_object.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

class LoaderInstantiate : public SceneFixture {
 protected:
  // The template has a child, so a test can see that the whole tree is copied and not just its
  // root.
  void SetUp() override {
    SceneFixture::SetUp();
    MakeBundle("ui/panel.bundle", {{"Panel.prefab", R"({"type": "Template", "root": {"name": "Panel",
                                       "children": [{"name": "Title"}]}})"},
                                   {"note.txt", "hello"}});
    WriteCatalogue(*Map({{"UI/Panel.prefab", "Panel", "ui/panel.bundle"}, {"UI/note.txt", "note", "ui/panel.bundle"}}),
                   *Depends({}));
    ResourceLoader::Init();
  }
};

TEST_F(LoaderInstantiate, InstantiateGivesAFreshTreeAndTheAssetStaysCachedAndCountedOnce) {
  std::vector<std::string> events;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { events.push_back(s); });
  engine::Object* first = ResourceLoader::LoadObj("UI/Panel.prefab", true);
  engine::Object* second = ResourceLoader::LoadObj("UI/Panel.prefab", true);
  // Passing false returns the cached template itself, after two copies have been made from it.
  engine::Object* asset = ResourceLoader::LoadObj("UI/Panel.prefab", false);
  ResourceLoader::RemoveLoadAssetEvent(id);

  auto* a = dynamic_cast<engine::SceneObject*>(first);
  auto* b = dynamic_cast<engine::SceneObject*>(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two loads of one path give two separate trees, so changing one leaves the other as it was.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Panel(Clone)");
  EXPECT_NE(a->FindChild("Title"), nullptr);
  ASSERT_NE(dynamic_cast<engine::Template*>(asset), nullptr);
  // Listeners get the path as the caller wrote it, whereas the counters below are keyed in lower
  // case.
  EXPECT_EQ(events, (std::vector<std::string>(3, "UI/Panel.prefab")));
  // Three loads, three counts: copying or not makes no difference, so each of these calls needs
  // its own unload.
  EXPECT_EQ(Counters(), (std::map<std::string, int>{{"ui/panel.prefab", 3}}));
}

TEST_F(LoaderInstantiate, APathThatLoadsNothingLogsAndAnswersNull) {
  ConsoleCapture capture;
  std::vector<std::string> events;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { events.push_back(s); });
  EXPECT_EQ(ResourceLoader::LoadObj("UI/None.prefab", true), nullptr);
  ResourceLoader::RemoveLoadAssetEvent(id);
  // Asking for an instance logs this error, and the load event has still fired for the path.
  EXPECT_EQ(capture.Count(LogType::Error, "load obj null :UI/None.prefab"), 1);
  EXPECT_EQ(events, std::vector<std::string>{"UI/None.prefab"});
  EXPECT_TRUE(Counters().empty());
}

TEST_F(LoaderInstantiate, AnAssetWithNothingToInstantiateAnswersNull) {
  ConsoleCapture capture;
  // The text loads, but it has no tree to copy, so the caller gets null and a warning instead of
  // the asset.
  EXPECT_EQ(ResourceLoader::LoadObj("UI/note.txt", true), nullptr);
  EXPECT_EQ(capture.Count(LogType::Warning, "has no instance to make"), 1);
}

TEST_F(LoaderInstantiate, AsyncInstantiateHandsTheCallbackACopyAndCountsOnce) {
  std::vector<engine::Object*> got;
  ResourceLoader::LoadObjAsync("UI/Panel.prefab", [&](engine::Object* o) { got.push_back(o); }, true);
  ResourceLoader::LoadObjAsync("UI/None.prefab", [&](engine::Object* o) { got.push_back(o); }, true);
  // The panel was requested first, yet the null comes first: it does not wait for a frame.
  ASSERT_EQ(got.size(), 1u);  // the unknown path calls back at once, with null
  EXPECT_EQ(got[0], nullptr);
  Frames(4);
  ASSERT_EQ(got.size(), 2u);
  auto* copy = dynamic_cast<engine::SceneObject*>(got[1]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Panel(Clone)");
  // Loading and then copying counts once, and the unknown path adds no entry.
  EXPECT_EQ(Counters(), (std::map<std::string, int>{{"ui/panel.prefab", 1}}));

  // Without copying, the callback gets the cached asset itself; a null callback is fine.
  ResourceLoader::LoadObjAsync("UI/Panel.prefab", [&](engine::Object* o) { got.push_back(o); }, false);
  // The empty callback is skipped, but its load still counts: 1 from before, 1 for the load
  // without a copy and 1 here make 3.
  ResourceLoader::LoadObjAsync("UI/Panel.prefab", ResourceLoader::InstanceCallback{}, true);
  Frames(4);
  // Two more loads but one more result, since the empty callback had nowhere to deliver.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(dynamic_cast<engine::Template*>(got[2]), nullptr);
  EXPECT_EQ(Counters(), (std::map<std::string, int>{{"ui/panel.prefab", 3}}));
}

}  // namespace
