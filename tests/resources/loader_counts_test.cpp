/*
 * Runs the loader facade against small bundles on disk and checks two tallies after each step: the
 * counter per asset path and the reference count per open bundle. Scripted cases go through Run,
 * which turns short commands into facade calls, while the later tests call the facade directly to
 * check its log lines, handles and queries. Asynchronous loads advance when Frames calls Update,
 * so a test has to run frames before it can expect a delivery. Facade and bundle loader are shared
 * static state, which is why cases end with a release and a new Init.
 */
#include <sstream>

#include "loader_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;
using Counts = std::map<std::string, int>;

// The catalogue is built for the edge cases: A and C share one bundle, that bundle depends on
// shared/d.bundle, and gone.bundle is listed with a dependency although no such file is made.
class LoaderCounts : public LoaderFixture {
 protected:
  void SetUp() override {
    // The base goes first because it selects the game "fish", whose folder receives the catalogue.
    LoaderFixture::SetUp();
    MakeBundle("ui/b.bundle", {{"A.txt", "a"}, {"C.txt", "c"}});
    MakeBundle("shared/d.bundle", {{"S.txt", "s"}});
    WriteCatalogue(*Map({{"UI/A.txt", "A", "ui/b.bundle"},
                         {"UI/C.txt", "C", "ui/b.bundle"},
                         {"Shared/S.txt", "S", "shared/d.bundle"},
                         {"Gone/X.txt", "X", "gone.bundle"}}),
                   *Depends({{"ui/b.bundle", {"shared/d.bundle"}}, {"gone.bundle", {"shared/d.bundle"}}}));
    // Init reads the catalogue files, so it has to follow WriteCatalogue.
    ResourceLoader::Init();
    // A fatal failure in SetUp makes the test framework skip the test body, so no scenario runs
    // without a table.
    ASSERT_NE(ResourceLoader::GetResMap(), nullptr);
  }

  // "L p" loads, "A p" loads asynchronously, "U p" unloads, "F n" runs n frames,
  // "X" unloads all, "I" initialises again.
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string op, arg;
    while (in >> op) {
      // "X" and "I" take no argument. Without the continue, the read below would swallow the next
      // command: in "A UI/A.txt I F 3" the "F" would be taken as the argument of "I".
      if (op == "X") { ResourceLoader::UnloadAll(); continue; }
      if (op == "I") { ResourceLoader::Init(); continue; }
      in >> arg;
      if (op == "L") ResourceLoader::LoadObj(arg);
      else if (op == "A") ResourceLoader::LoadObjAsync(arg, [this](const auto& a) { delivered.push_back(a); });
      else if (op == "U") ResourceLoader::UnloadObj(arg);
      else if (op == "F") Frames(std::stoi(arg));
    }
  }
  // Filled by the callbacks of "A" commands, which capture the fixture. Null results are kept too,
  // so that they show up as "-".
  std::vector<std::shared_ptr<engine::Asset>> delivered;
};

TEST_F(LoaderCounts, CountsAndOpenBundlesAfterEachScenario) {
  struct Case {
    const char* what;
    const char* script;
    Counts counters;
    Counts open;
    // What each finish action received, in call order: "a" an asset, "-" nothing.
    std::string delivered;
  };
  // A bundle is referenced once however many of its assets are loaded: the case that loads A and C
  // and unloads A still ends with 1 for ui/b.bundle and 1 for its dependency.
  const Counts both = {{"ui/b.bundle", 1}, {"shared/d.bundle", 1}};
  // Counters add up over synchronous and asynchronous loads: "L A U" on one path gives 1 + 1 - 1 =
  // 1, and the pending load still delivers. An unload that takes the count to 0 before delivery
  // cancels the callback. A path whose bundle is missing is counted all the same, but leaves its
  // dependency closed.
  const Case cases[] = {
      {"load", "L UI/A.txt", {{"ui/a.txt", 1}}, both, ""},
      {"load load unload", "L UI/A.txt L UI/A.txt U ui/a.txt", {{"ui/a.txt", 1}}, both, ""},
      {"balanced", "L UI/A.txt L ui/A.TXT U ui/a.txt U UI/A.TXT", {}, {}, ""},
      {"unload all", "L UI/A.txt L UI/A.txt L UI/A.txt X", {}, {}, ""},
      {"two paths one bundle", "L UI/A.txt L UI/C.txt U UI/A.txt", {{"ui/c.txt", 1}}, both, ""},
      {"dependency loaded itself", "L UI/A.txt L Shared/S.txt U UI/A.txt", {{"shared/s.txt", 1}},
       {{"shared/d.bundle", 1}}, ""},
      {"async", "A UI/A.txt F 3", {{"ui/a.txt", 1}}, both, "a"},
      {"async then unload at once", "A UI/A.txt U UI/A.txt F 3", {}, {}, ""},
      {"async then unload after its first frame", "A UI/A.txt F 1 U UI/A.txt F 3", {}, {}, ""},
      {"async then unload after it took its bundle", "A UI/A.txt F 2 U UI/A.txt F 2", {}, {}, ""},
      {"two async one unload", "A UI/A.txt A UI/A.txt U UI/A.txt F 3", {{"ui/a.txt", 1}}, both, "a a"},
      {"two async one unload, the other later", "A UI/A.txt A UI/A.txt U UI/A.txt F 3 U UI/A.txt", {}, {}, "a a"},
      {"two async two unloads", "A UI/A.txt A UI/A.txt U UI/A.txt U UI/A.txt F 3", {}, {}, "a"},
      {"two async one unload after the first frame", "A UI/A.txt A UI/A.txt F 1 U UI/A.txt F 3", {{"ui/a.txt", 1}},
       both, "a a"},
      {"sync and async one unload", "L UI/A.txt A UI/A.txt U UI/A.txt F 3", {{"ui/a.txt", 1}}, both, "a"},
      {"missing bundle counted", "L Gone/X.txt", {{"gone/x.txt", 1}}, {}, ""},
      {"missing bundle unloaded", "L UI/A.txt L Gone/X.txt U Gone/X.txt", {{"ui/a.txt", 1}}, both, ""},
      {"restart releases", "L UI/A.txt A UI/C.txt F 3 I", {}, {}, "a"},
      {"restart with a load pending", "A UI/A.txt I F 3", {}, {}, ""},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    // Deliveries of the previous case would otherwise be counted in this one.
    delivered.clear();
    Run(c.script);
    EXPECT_EQ(Counters(), c.counters) << c.what;
    EXPECT_EQ(OpenBundles(), c.open) << c.what;
    std::string got;
    for (const auto& asset : delivered) {
      if (!got.empty()) got += ' ';
      got += asset ? 'a' : '-';
    }
    EXPECT_EQ(got, c.delivered) << c.what;
    // Many cases end with assets still counted, such as "load" with ui/a.txt at 1. Releasing them
    // and reading the catalogue again gives the next case empty tallies.
    ResourceLoader::Destory();
    ResourceLoader::Init();
  }
}

// The load event fires even for a path the catalogue lacks, once for the synchronous and once for
// the asynchronous call, while the unload raises none. No counter is created on the way.
TEST_F(LoaderCounts, UnknownPathsAreNotCounted) {
  ConsoleCapture capture;
  std::vector<std::string> events;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& p) { events.push_back(p); });
  EXPECT_EQ(ResourceLoader::LoadObj("no/such.txt"), nullptr);
  EXPECT_EQ(capture.Count(LogType::Warning, "AssetNameCfg.GetEntity ret null no/such.txt"), 1);
  // Becomes true only if the callback runs and its argument is null, so one flag checks both.
  bool called = false;
  ResourceLoader::LoadObjAsync("no/such.txt", [&](const auto& a) { called = a == nullptr; });
  EXPECT_TRUE(called);  // already, before the call returned
  EXPECT_EQ(capture.Count(LogType::Warning, "Can not find asset in AssetNameCfg:no/such.txt"), 1);
  ResourceLoader::UnloadObj("no/such.txt");
  EXPECT_EQ(capture.Count(LogType::Warning, "asset 未缓存?!no/such.txt"), 1);
  // The listener refers to the local vector, so it must be gone before the test returns; the
  // fixture's TearDown still calls the facade.
  ResourceLoader::RemoveLoadAssetEvent(id);
  EXPECT_EQ(events, (std::vector<std::string>{"no/such.txt", "no/such.txt"}));
  EXPECT_TRUE(Counters().empty());
}

TEST_F(LoaderCounts, AnUnloadAfterAFinishedAsyncLoadClearsItsHandle) {
  auto* loader = ResourceLoader::AssetLoader();
  // Calls the loader itself rather than the facade because the test needs the handle that this
  // call returns.
  auto handle = loader->LoadAssetAsync<engine::TextAsset>("UI/A.txt", [](const auto&) {});
  Frames(3);
  ASSERT_NE(handle->asset, nullptr);
  ResourceLoader::UnloadObj("UI/A.txt");
  // Keeping the handle does not keep the asset reachable through it: the unload that brings the
  // counter from 1 to 0 also empties the handle.
  EXPECT_EQ(handle->asset, nullptr);
}

TEST_F(LoaderCounts, InGameUnloadsKeepBundlesOpen) {
  ResourceLoader::LoadObj("UI/A.txt");
  // Set between load and unload, so it is the unload alone that behaves differently: the counter
  // goes, but both bundles keep the reference they got from the load. The fixture switches the
  // flag off again in TearDown.
  ResourceLoader::InGame(true);
  ResourceLoader::UnloadObj("UI/A.txt");
  EXPECT_TRUE(Counters().empty());
  EXPECT_EQ(OpenBundles(), (Counts{{"ui/b.bundle", 1}, {"shared/d.bundle", 1}}));
}

TEST_F(LoaderCounts, FacadeQueries) {
  // The lookup ignores case, and the asset's own bundle comes before its dependencies.
  EXPECT_EQ(ResourceLoader::GetAssetAllBundleName("ui/a.TXT"),
            (std::vector<std::string>{"ui/b.bundle", "shared/d.bundle"}));
  EXPECT_TRUE(ResourceLoader::GetAssetAllBundleName("nothing").empty());
  ResourceLoader::SetBundleUnloadFalse("UI/A.txt");  // nothing loaded yet: nothing marked
  ResourceLoader::LoadObj("UI/A.txt");
  auto* loader = Loader::Instance().get();
  // Marking a bundle before it is open leaves no trace that a later load would pick up, so the
  // mark has to follow the load.
  EXPECT_FALSE(loader->GetAssetBundleLoader("ui/b.bundle")->UnloadFalse);
  ResourceLoader::SetBundleUnloadFalse("UI/A.txt");
  EXPECT_TRUE(loader->GetAssetBundleLoader("ui/b.bundle")->UnloadFalse);
  // The mark reaches the dependencies as well as the asset's own bundle.
  EXPECT_TRUE(loader->GetAssetBundleLoader("shared/d.bundle")->UnloadFalse);

  auto all = ResourceLoader::LoadAllAssets("ui/b.bundle", engine::TextAsset::StaticType());
  // An empty optional and an empty list are different answers; the two calls below give a list
  // with nothing in it.
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 1u);  // the cache already held A, so it is left as it is
  EXPECT_TRUE(ResourceLoader::LoadAllAssets("gone.bundle", engine::Asset::StaticType())->empty());
  // This bundle holds one text asset, so asking for textures filters it out.
  EXPECT_TRUE(ResourceLoader::LoadAllAssets("shared/d.bundle", engine::Texture2D::StaticType())->empty());
}

TEST_F(LoaderCounts, DestoryTwiceAndTheLiteReleaseReachBothSides) {
  ResourceLoader::LoadObj("UI/A.txt");
  ResourceLoader_Lite::Init();
  // Both facades use the same bundle loader, so releasing the launcher side also closes what the
  // other facade opened.
  ResourceLoader_Lite::Destory();
  EXPECT_TRUE(OpenBundles().empty());
  // Has to cope with bundles that are already closed, and the second call with a facade that is
  // already released.
  ResourceLoader::Destory();
  ResourceLoader::Destory();
  EXPECT_EQ(ResourceLoader::AssetLoader(), nullptr);
  EXPECT_EQ(ResourceLoader::GetResMap(), nullptr);
  // After release, loads and queries answer null or empty instead of requiring a new Init.
  EXPECT_EQ(ResourceLoader::LoadObj("UI/A.txt"), nullptr);
  EXPECT_TRUE(ResourceLoader::GetAssetAllBundleName("UI/A.txt").empty());
}

}  // namespace
