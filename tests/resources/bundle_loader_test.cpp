/*
 * Checks how the loader opens, counts, shares and closes bundles, by running it on small bundle
 * files that the fixture writes. A load takes a reference on the bundle and on what it depends on,
 * an unload gives both back, and OpenBundles() shows the counts that remain. Queued loads move
 * forward only when Frames() runs, so the async tests step through them pass by pass. The loader
 * is one shared instance, so whatever a test opens stays open until it is unloaded or released.
 */
#include <sstream>

#include "loader_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;
using Counts = std::map<std::string, int>;

class BundleLoader : public LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    // Each bundle's Item holds the bundle's own name as text, so a loaded asset tells which file
    // it came from.
    for (const char* name : {"b.bundle", "b1.bundle", "b2.bundle", "d.bundle", "l1.bundle", "l2.bundle"})
      MakeBundle(name, {{"Item.txt", name}});
    // Three bundles share d.bundle, l1 and l2 depend on each other, and missing.bundle has a
    // dependency but no file on disk.
    Loader::Instance()->ResDepend = Depends({{"b.bundle", {"d.bundle"}},
                                             {"b1.bundle", {"d.bundle"}},
                                             {"b2.bundle", {"d.bundle"}},
                                             {"missing.bundle", {"d.bundle"}},
                                             {"l1.bundle", {"l2.bundle"}},
                                             {"l2.bundle", {"l1.bundle"}}});
  }

  // "L x" loads, "U x" unloads destroying objects, "u x" keeping them, "G"/"g" sets/clears the in-game flag.
  static void Run(const std::string& script) {
    std::istringstream in(script);
    std::string op, name;
    while (in >> op) {
      // The flag operations take no bundle name, so they must skip the read below, or it would
      // swallow the next operation.
      if (op == "G" || op == "g") {
        ResourceLoader::InGame(op == "G");
        continue;
      }
      in >> name;
      if (op == "L") Loader::Instance()->LoadAssetBundle(name);
      else Loader::Instance()->UnloadAssetBundle(name, op == "U");
    }
  }
};

TEST_F(BundleLoader, ReferenceCountsFollowLoadsAndUnloads) {
  struct Case {
    const char* what;
    const char* script;
    Counts open;
  };
  // Dependencies are counted per load, so loading b.bundle twice puts d.bundle at 2 as well. In
  // game both unloads are ignored and the counts stay at 1. In "unload after close" the last
  // unload finds b.bundle closed and must not take away the reference that d.bundle got from its
  // direct load.
  const Case cases[] = {
      {"load twice", "L b.bundle L b.bundle", {{"b.bundle", 2}, {"d.bundle", 2}}},
      {"shared dependency", "L b1.bundle L b2.bundle", {{"b1.bundle", 1}, {"b2.bundle", 1}, {"d.bundle", 2}}},
      {"first of two closes", "L b1.bundle L b2.bundle U b1.bundle", {{"b2.bundle", 1}, {"d.bundle", 1}}},
      {"both close", "L b1.bundle L b2.bundle U b1.bundle U b2.bundle", {}},
      {"keeping objects", "L b.bundle u b.bundle", {}},
      {"in game", "L b.bundle G U b.bundle U b.bundle g", {{"b.bundle", 1}, {"d.bundle", 1}}},
      {"missing bundle gives its dependency back", "L missing.bundle", {}},
      {"missing bundle leaves other holders", "L b.bundle L missing.bundle U missing.bundle",
       {{"b.bundle", 1}, {"d.bundle", 1}}},
      {"unload of what is not open", "U nothing.bundle U b.bundle", {}},
      {"unload after close", "L b.bundle U b.bundle U b.bundle L d.bundle U b.bundle", {{"d.bundle", 1}}},
      {"loop loads once each", "L l1.bundle", {{"l1.bundle", 1}, {"l2.bundle", 1}}},
      {"loop unloads", "L l1.bundle U l1.bundle", {}},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    Run(c.script);
    EXPECT_EQ(OpenBundles(), c.open) << c.what;
    // Empties the shared loader and clears the flag, so that the next case counts from zero.
    Loader::Instance()->Release(true);
    ResourceLoader::InGame(false);
  }
}

TEST_F(BundleLoader, EventIsRaisedForTheBundleThenItsDependencies) {
  std::vector<std::string> seen;
  const int id = Loader::AddLoadAssetBundleEvent([&](const std::string& name) { seen.push_back(name); });
  Run("L b.bundle L b.bundle");
  Loader::RemoveLoadAssetBundleEvent(id);
  Run("L b.bundle");
  // The event comes with every load, even of a bundle already open: two loads give four names. The
  // third load ran after the handler was removed and adds none.
  EXPECT_EQ(seen, (std::vector<std::string>{"b.bundle", "d.bundle", "b.bundle", "d.bundle"}));
}

TEST_F(BundleLoader, ALoopIsRefusedWithOneErrorPerLoad) {
  ConsoleCapture capture;
  // Only the step back to l1.bundle is refused; the load itself still succeeds, with the full path
  // of the loop in the error.
  EXPECT_NE(Loader::Instance()->LoadAssetBundle("l1.bundle"), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "dependency loop l1.bundle -> l2.bundle -> l1.bundle"), 1);
}

TEST_F(BundleLoader, MissingAndDamagedBundlesGiveNullWithOneLine) {
  // A file that exists but is no archive must fail just as a missing one does, with the same error
  // and warning.
  WriteFile(Local() / "bad.bundle", "not a zip");
  for (const char* name : {"missing.bundle", "bad.bundle"}) {
    ConsoleCapture capture;
    EXPECT_EQ(Loader::Instance()->LoadAsset(name, "Item", engine::TextAsset::StaticType()), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error, "failed to open bundle"), 1) << name;
    // The warning joins the name on without a space, and so does the expected text.
    EXPECT_EQ(capture.Count(LogType::Warning, std::string("LoadAsset be Empty") + name), 1);
  }
  ConsoleCapture capture;
  EXPECT_EQ(Loader::Instance()->LoadAsset<engine::TextAsset>("", "Item"), nullptr);
  EXPECT_EQ(capture.Count(LogType::Warning, "assetBundleName Can not be Empty"), 1);
}

TEST_F(BundleLoader, BundleNamesThatLeaveTheFoldersAreRefused) {
  ConsoleCapture capture;
  EXPECT_EQ(Loader::Instance()->LoadAssetBundle("../../outside.bundle"), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "refused bundle name '../../outside.bundle'"), 1);
}

TEST_F(BundleLoader, ShippedCopyIsUsedWhenTheWritableFolderLacksTheBundle) {
  MakeBundle("only/shipped.bundle", {{"Item.txt", "shipped"}}, Shipped());
  // This bundle now exists in both folders with different text; the last expectation reads
  // "b.bundle", so the writable copy wins.
  MakeBundle("b.bundle", {{"Item.txt", "from shipped"}}, Shipped());
  EXPECT_EQ(Loader::Instance()->LoadAsset<engine::TextAsset>("only/shipped.bundle", "Item")->text(), "shipped");
  EXPECT_EQ(Loader::Instance()->LoadAsset<engine::TextAsset>("b.bundle", "Item")->text(), "b.bundle");
}

TEST_F(BundleLoader, CachedObjectsAreHandedOutOnlyAsTheAskedType) {
  MakeBundle("mixed.bundle", {{"One.txt", "one"}, {"Two.txt", "two"}});
  auto* loader = Loader::Instance().get();
  auto one = loader->LoadAsset<engine::TextAsset>("mixed.bundle", "One");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(loader->LoadAsset("mixed.bundle", "One", engine::Asset::StaticType()), one);
  // The asset is cached as text, so asking for a texture gives null, while asking for the base
  // type above gave the same object.
  EXPECT_EQ(loader->LoadAsset("mixed.bundle", "One", engine::Texture2D::StaticType()), nullptr);
  // LoadAll after a single get leaves the cache as it is.
  const auto* cache = loader->LoadAllAsset("mixed.bundle");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->size(), 1u);
  // Four calls, four references: the request with the wrong type returned null but took one too.
  EXPECT_EQ(OpenBundles(), (Counts{{"mixed.bundle", 4}}));
}

TEST_F(BundleLoader, ReleaseClosesEverythingAndDropsQueuedLoads) {
  auto* loader = Loader::Instance().get();
  // Weak pointers, so the test itself keeps neither object alive and can see which one Release
  // destroyed.
  std::weak_ptr<engine::Asset> kept, dropped;
  kept = loader->LoadAsset("b1.bundle", "Item", engine::Asset::StaticType());
  dropped = loader->LoadAsset("b2.bundle", "Item", engine::Asset::StaticType());
  // Exempts the objects of b1.bundle from Release(true), while those of b2.bundle go. Naming a
  // bundle that was never open must change nothing.
  loader->SetBundleUnloadFalse("b1.bundle");
  loader->SetBundleUnloadFalse("never-open.bundle");
  bool called = false;
  auto handle = loader->LoadAssetAsync<engine::TextAsset>("b.bundle", "Item", [&](const auto&) { called = true; });
  loader->Release(true);
  // Three frames would be enough for the queued load to finish, so the callback staying silent
  // shows that the queue was dropped.
  Frames(3);
  EXPECT_TRUE(OpenBundles().empty());
  EXPECT_FALSE(kept.expired());
  EXPECT_TRUE(dropped.expired());
  EXPECT_FALSE(called);
  EXPECT_FALSE(handle->finish);
  // Used again as if new.
  EXPECT_NE(loader->LoadAssetBundle("b.bundle"), nullptr);
}

TEST_F(BundleLoader, AsyncLoadFinishesInTheThirdPass) {
  auto* loader = Loader::Instance().get();
  std::shared_ptr<engine::TextAsset> got;
  int calls = 0;
  auto handle = loader->LoadAssetAsync<engine::TextAsset>("b.bundle", "Item", [&](const auto& a) {
    got = a;
    ++calls;
  });
  // The first pass opens nothing, the second opens the bundle and its dependency, and the third
  // delivers the asset.
  Frames(1);
  EXPECT_TRUE(OpenBundles().empty());
  Frames(1);
  EXPECT_EQ(OpenBundles(), (Counts{{"b.bundle", 1}, {"d.bundle", 1}}));
  EXPECT_EQ(calls, 0);
  Frames(1);
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(got->text(), "b.bundle");
  EXPECT_TRUE(handle->finish);
  // Finishing or resetting a handle that is already done must not run the callback a second time.
  handle->SetAsFinish(nullptr);
  handle->Reset();
  EXPECT_EQ(calls, 1);
}

TEST_F(BundleLoader, CancelledAsyncLoadStillTakesItsReferencesButNeverCallsBack) {
  auto* loader = Loader::Instance().get();
  bool called = false;
  auto handle = loader->LoadAssetAsync("b.bundle", "Item", engine::Asset::StaticType(), [&](const auto&) { called = true; });
  Frames(1);
  // Reset falls between the first pass and the second, where the bundle would open. The references
  // are taken all the same, so the caller still has to unload the bundle.
  handle->Reset();
  Frames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(OpenBundles(), (Counts{{"b.bundle", 1}, {"d.bundle", 1}}));
}

TEST_F(BundleLoader, AsyncLoadOfAMissingBundleOrAssetFinishesEmpty) {
  auto* loader = Loader::Instance().get();
  int nulls = 0;
  auto count_null = [&](const auto& a) { nulls += a ? 0 : 1; };
  // An empty name finishes inside the call, with the callback already run and no frame needed. The
  // other two nulls arrive during the three frames below.
  auto empty = loader->LoadAssetAsync<engine::TextAsset>("", "Item", count_null);
  EXPECT_TRUE(empty->finish);
  EXPECT_EQ(empty->error, "assetBundleName Can not be Empty");
  loader->LoadAssetAsync<engine::TextAsset>("missing.bundle", "Item", count_null);
  ConsoleCapture capture;
  loader->LoadAssetAsync<engine::TextAsset>("b.bundle", "Nope", count_null);
  Frames(3);
  EXPECT_EQ(nulls, 3);
  EXPECT_EQ(capture.Count(LogType::Warning, "[ABLoader] Load Nope is null from ab b.bundle"), 1);
}

TEST_F(BundleLoader, ProgressStaysWithinZeroAndOne) {
  auto* loader = Loader::Instance().get();
  EXPECT_EQ(loader->GetProgress("b.bundle"), 0.0f);
  loader->LoadAssetBundle("b.bundle");
  // Never asked for by name, but opened as the dependency of b.bundle, so it counts as done.
  EXPECT_EQ(loader->GetProgress("d.bundle"), 1.0f);
  EXPECT_EQ(loader->GetProgress("b.bundle"), 1.0f);
  loader->LoadAssetBundle("l1.bundle");
  EXPECT_LE(loader->GetProgress("l1.bundle"), 1.0f);
}

}  // namespace
