/*
 * Builds small zip bundles in a temporary folder and opens them through AssetBundle, covering
 * lookup, references between entries, unloading, damaged files, repeatable builds and asynchronous
 * loads. Build writes a bundle and returns its path, and Sample supplies the four-entry bundle
 * that many tests share. Assets that outlive their bundle are tracked in static state, so the
 * fixture clears them after each test. Asynchronous requests finish only when the main thread
 * dispatcher is drained.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <zip.h>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/assets/text_asset.h"
#include "platform/bundle/asset_bundle.h"
#include "platform/bundle/asset_bundle_builder.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;
using testing_support::ConsoleCapture;

// A JSON data asset that may reference another entry of its bundle.
class NoteAsset : public Asset {
 public:
  NOX_ASSET_CLASS();
  std::shared_ptr<Asset> next;
  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context) {
    auto asset = std::make_shared<NoteAsset>();
    // The path is looked up among the entries of the same bundle while this asset is still
    // loading, so an entry that names itself asks for something unfinished.
    if (json.contains("next")) asset->next = context.LoadReference<NoteAsset>(json["next"].get<std::string>());
    return asset;
  }
};
NOX_ASSET_TYPE(NoteAsset, Asset, "NoteAsset")

BundleEntry Entry(std::string path, std::string body) { return {std::move(path), {body.begin(), body.end()}}; }

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetTypes::Register<NoteAsset>(); }
  void TearDown() override { AssetBundle::UnloadUnusedAssets(); }

  std::string Build(const std::vector<BundleEntry>& entries, const std::string& name = "b.bundle") {
    const std::string path = (dir_ / name).string();
    // A fatal ASSERT needs a function returning void, so a failed build is only noted here and the
    // path is returned all the same.
    EXPECT_TRUE(BuildAssetBundle(path, entries));
    return path;
  }
  std::string Sample() {
    // Two entries share the name "Main" but differ in type, so a lookup by name needs the type to
    // choose. The order is not alphabetical, which lets tests tell archive order from sorted
    // order.
    return Build({Entry("ui/Main.prefab", R"({"type": "NoteAsset", "next": "ui/Other.asset"})"),
                  Entry("ui/Other.asset", R"({"type": "NoteAsset"})"), Entry("ui/Main.txt", "hello"),
                  Entry("data/loop.asset", R"({"type": "NoteAsset", "next": "data/loop.asset"})")});
  }
  testing_support::TempDir dir_;
};

TEST_F(BundleTest, MissingOrDamagedFilesOpenAsNoneWithTheReason) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // bundle is opened.
  std::ofstream(dir_ / "text.bundle") << "this is not a zip archive at all";
  struct Case {
    std::string path;
    const char* what;
  } cases[] = {{(dir_ / "none.bundle").string(), "missing"}, {(dir_ / "text.bundle").string(), "not a zip"}};
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(AssetBundle::LoadFromFile(c.path), nullptr) << c.what;
    EXPECT_EQ(capture.Count(LogType::Error, "failed to open bundle '" + c.path + "'"), 1) << c.what;
  }
}

TEST_F(BundleTest, ListsEntriesAndLoadsByNameOrPathInAnyCase) {
  auto bundle = AssetBundle::LoadFromFile(Sample());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"ui/Main.prefab", "ui/Other.asset", "ui/Main.txt", "data/loop.asset"}));
  EXPECT_EQ(bundle->name(), "b.bundle");
  // The folder and the ending may be left out and case is ignored. "main" fits both ui/Main.prefab
  // and ui/Main.txt; the asked type picks the first.
  auto note = bundle->LoadAsset<NoteAsset>("main");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(bundle->LoadAsset("UI/MAIN.PREFAB", NoteAsset::StaticType()), note);  // loaded once
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main")->text(), "hello");  // same name, other type
  EXPECT_EQ(note->next, bundle->LoadAsset("Other"));  // a reference resolves inside the bundle
  // The entry exists but holds a NoteAsset, so asking for text gives null, as for an unknown name.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Other"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("nothing"), nullptr);
  EXPECT_TRUE(bundle->Contains("other"));
  EXPECT_FALSE(bundle->Contains("nothing"));
}

TEST_F(BundleTest, ASelfReferenceEndsWithoutALoop) {
  auto bundle = AssetBundle::LoadFromFile(Sample());
  auto loop = bundle->LoadAsset<NoteAsset>("loop");
  ASSERT_NE(loop, nullptr);
  // The inner request for the same entry gives null instead of loading again, and the outer asset
  // still completes.
  EXPECT_EQ(loop->next, nullptr);
}

TEST_F(BundleTest, LoadAllKeepsArchiveOrderAndFiltersByType) {
  auto bundle = AssetBundle::LoadFromFile(Sample());
  EXPECT_EQ(bundle->LoadAllAssets().size(), 4u);
  auto notes = bundle->LoadAllAssets(NoteAsset::StaticType());
  ASSERT_EQ(notes.size(), 3u);
  // Without the text entry the notes are Main.prefab, Other and loop, so index 1 is Other.
  EXPECT_EQ(notes[1], bundle->LoadAsset("Other"));
  auto texts = bundle->LoadAllAssets(TextAsset::StaticType());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0]->Is<TextAsset>());
  EXPECT_FALSE(texts[0]->Is<NoteAsset>());
}

TEST_F(BundleTest, UnloadWithObjectsDropsThemAndWithoutLeavesThemAlive) {
  for (bool with_objects : {true, false}) {
    auto bundle = AssetBundle::LoadFromFile(Sample());
    // The returned shared pointer dies with this statement and a weak pointer does not own, so the
    // test does not keep the asset alive itself.
    std::weak_ptr<Asset> weak = bundle->LoadAsset("Other");
    // The count is static, not per bundle, so the check below compares with the value taken just
    // before the unload.
    const std::size_t kept = AssetBundle::LeftBehindCount();
    bundle->Unload(with_objects);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_EQ(bundle->LoadAsset("Other"), nullptr);
    EXPECT_EQ(weak.expired(), with_objects);
    // Only "Other" was loaded, and it refers to nothing, so unloading without objects adds exactly
    // one; with objects it adds none.
    EXPECT_EQ(AssetBundle::LeftBehindCount(), kept + (with_objects ? 0 : 1));
    bundle->Unload(true);  // a second unload does nothing
  }
  // No one holds the asset left behind by the second round, so this call can free it and bring the
  // count to zero.
  AssetBundle::UnloadUnusedAssets();
  EXPECT_EQ(AssetBundle::LeftBehindCount(), 0u);
}

TEST_F(BundleTest, BuilderRefusesEntriesThatLeaveTheArchive) {
  for (const char* bad : {"../up.txt", "/abs.txt", "a/../../b.txt", ""}) {
    ConsoleCapture capture;
    EXPECT_FALSE(BuildAssetBundle((dir_ / "bad.bundle").string(), {Entry(bad, "x")})) << bad;
    // A refused build must not leave a file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.bundle"));
  }
}

TEST_F(BundleTest, TheSameEntriesMakeTheSameBytesWhenTheyAreBuilt) {
  // Entries carry a fixed time stamp instead of the build time: an unchanged
  // bundle rebuilt later keeps its digest, so updates never fetch it again.
  const std::vector<BundleEntry> entries = {Entry("a.txt", "alpha"), Entry("b/c.json", "{}")};
  ASSERT_TRUE(BuildAssetBundle((dir_ / "one.bundle").string(), entries));
  int code = 0;
  // Comparing two builds proves little alone, since both may fall into the same two-second step of
  // a zip time stamp. Reading each entry's time through libzip does not depend on when the test
  // runs.
  zip_t* zip = zip_open((dir_ / "one.bundle").c_str(), ZIP_RDONLY, &code);
  ASSERT_NE(zip, nullptr);
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
    EXPECT_EQ(st.mtime, kBundleEntryTime) << st.name;
  }
  // Closes the archive without writing anything back, so the bytes compared below are the
  // builder's own.
  zip_discard(zip);
  ASSERT_TRUE(BuildAssetBundle((dir_ / "two.bundle").string(), entries));
  auto bytes = [](const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(dir_ / "one.bundle"), bytes(dir_ / "two.bundle"));
}

TEST_F(BundleTest, AnEmptyBundleOpens) {
  auto bundle = AssetBundle::LoadFromFile(Build({}, "empty.bundle"));
  // No entries is a valid bundle, distinct from the null that a failed open gives.
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_TRUE(bundle->LoadAllAssets().empty());
}

}  // namespace

#include "platform/bundle/asset_bundle_request.h"
#include "platform/engine/main_thread_dispatcher.h"

namespace {

TEST_F(BundleTest, AsyncLoadsCompleteWhenTheDispatcherDrains) {
  // The dispatcher has to be set up before the first asynchronous load, because completion is
  // delivered through it.
  MainThreadDispatcher::Initialize();
  auto open = AssetBundle::LoadFromFileAsync(Sample());
  auto missing = AssetBundle::LoadFromFileAsync((dir_ / "none.bundle").string());
  EXPECT_FALSE(open->isDone());
  EXPECT_EQ(open->progress(), 0.0f);
  {
    // Keeps the error expected for the missing bundle out of the test's output.
    ConsoleCapture quiet;
    MainThreadDispatcher::Drain();
  }
  ASSERT_TRUE(open->isDone());
  EXPECT_EQ(open->progress(), 1.0f);
  ASSERT_NE(open->assetBundle(), nullptr);
  // A failed open also counts as done; callers must check the bundle for null, not just isDone.
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->assetBundle(), nullptr);

  auto request = open->assetBundle()->LoadAssetAsync("Main", TextAsset::StaticType());
  auto wrong = open->assetBundle()->LoadAssetAsync("Other", TextAsset::StaticType());
  EXPECT_FALSE(request->isDone());
  // These requests were made after the first drain, so they need one of their own.
  MainThreadDispatcher::Drain();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(std::static_pointer_cast<TextAsset>(request->asset())->text(), "hello");
  EXPECT_EQ(wrong->asset(), nullptr);
}

}  // namespace
