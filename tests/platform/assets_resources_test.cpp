/*
 * Writes small files into an app package and loads them back through Resources, checking which
 * file an ending-free path picks, which paths are refused, how one asset pulls in another and what
 * unloading frees. LinkAsset supplies the links between assets: its FromJson asks the load context
 * for the target while the outer asset is still loading, which is how a cycle can arise. Loaded
 * assets are shared, so several checks compare pointers instead of contents.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/safe_relative_path.h"
#include "platform/assets/asset_load_context.h"
#include "platform/assets/resources.h"
#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "support/app_package.h"
#include "support/console_capture.h"

namespace {

using namespace engine;
using testing_support::ConsoleCapture;

// A data asset that references another asset by path.
class LinkAsset : public Asset {
 public:
  NOX_ASSET_CLASS();
  std::shared_ptr<Asset> target;
  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context) {
    auto asset = std::make_shared<LinkAsset>();
    // The two keys differ in the type they ask for: "target" accepts a TextAsset, "link" another
    // LinkAsset. With both present, "link" wins because it is assigned last, even when its result
    // is null.
    if (json.contains("target")) asset->target = context.LoadReference<TextAsset>(json["target"].get<std::string>());
    if (json.contains("link")) asset->target = context.LoadReference<LinkAsset>(json["link"].get<std::string>());
    return asset;
  }
};
NOX_ASSET_TYPE(LinkAsset, Asset, "LinkAsset")

class ResourcesTest : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    // Files whose "type" is "LinkAsset" can only be built once the type is known, so this comes
    // before a test writes or loads any.
    AssetTypes::Register<LinkAsset>();
  }
};

TEST_F(ResourcesTest, PathsWithoutEndingPickTheFirstFileOfTheAskedType) {
  WritePng("ui/logo.png");
  Write("ui/logo.txt", "words");
  Write("nox/main.lua.txt", "return 1");
  Write("ui/logo_big.txt", "other");

  EXPECT_TRUE(Resources::Load<Texture2D>("ui/logo"));
  auto text = Resources::Load<TextAsset>("ui/logo");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "words");
  EXPECT_EQ(Resources::Load("ui/logo")->type().name, "Texture2D");  // name order: .png before .txt
  ASSERT_TRUE(Resources::Load<TextAsset>("nox/main.lua"));
  EXPECT_EQ(Resources::Load<TextAsset>("nox/main.lua")->text(), "return 1");
  // Just the last ending may be left off: nox/main.lua.txt answers to "nox/main.lua", not to
  // "nox/main".
  EXPECT_FALSE(Resources::Load<TextAsset>("nox/main"));
  EXPECT_FALSE(Resources::Load<LinkAsset>("ui/logo"));
  EXPECT_EQ(Resources::Load<TextAsset>("ui/logo"), text);  // the same asset, not a copy
}

TEST_F(ResourcesTest, PathsLeavingTheBuiltinFolderAreRefused) {
  // This file exists one level above the folder the other files go to, so "../outside" has
  // something to find and a null result is not a plain miss.
  Write("../outside.txt", "secret");
  for (const char* path : {"../outside", "/etc/passwd", "ui/../../outside", "C:/x", "..\\outside"}) {
    ConsoleCapture capture;
    EXPECT_FALSE(Resources::Load(path)) << path;
    EXPECT_FALSE(Resources::LoadFile(std::string(path) + ".txt")) << path;
    EXPECT_TRUE(Resources::LoadAll(path).empty()) << path;
    // The capture is new for each path, so 3 means one error each from Load, LoadFile and LoadAll.
    EXPECT_EQ(capture.Count(LogType::Error, "leaves the built-in resources"), 3) << path;
  }
  ConsoleCapture capture;
  EXPECT_FALSE(Resources::Load("missing/thing"));
  EXPECT_TRUE(capture.Entries().empty());  // a miss is an answer, not a failure
}

TEST(SafeRelativePath, NormalisesInsideAndRefusesEscapes) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  // An empty string is a valid answer, the base folder itself, and differs from nullopt. "a/.."
  // goes one down and one up and gives "", while "a/../../b" goes up once more than down and is
  // refused.
  const Case cases[] = {
      {"a/./b//c", "a/b/c"}, {"a/../b", "b"}, {"a\\b", "a/b"}, {"", ""}, {"a/..", ""},
      {"..", std::nullopt}, {"a/../../b", std::nullopt}, {"/abs", std::nullopt},
      {"\\\\server\\x", std::nullopt}, {"file://x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeRelativePath(c.in), c.out) << c.in;
}

TEST_F(ResourcesTest, ReferencesLoadTheirTargetsAndRefuseWrongTypesAndCycles) {
  Write("texts/a.txt", "alpha");
  WritePng("texts/pic.png");
  Write("cfg/good.asset", R"({"type":"LinkAsset","target":"texts/a.txt"})");
  Write("cfg/wrong.asset", R"({"type":"LinkAsset","target":"texts/pic.png"})");
  Write("cfg/ping.asset", R"({"type":"LinkAsset","link":"cfg/pong.asset"})");
  Write("cfg/pong.asset", R"({"type":"LinkAsset","link":"cfg/ping.asset"})");

  auto good = Resources::Load<LinkAsset>("cfg/good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->target, Resources::Load<TextAsset>("texts/a"));

  ConsoleCapture capture;
  auto wrong = Resources::Load<LinkAsset>("cfg/wrong");
  ASSERT_TRUE(wrong);
  // A reference of the wrong type costs the asset only that reference: it still loads, with a null
  // target and a warning.
  EXPECT_FALSE(wrong->target);
  EXPECT_EQ(capture.Count(LogType::Warning, "is a Texture2D, not a TextAsset"), 1);

  // Loading ping starts pong, which asks for ping while ping is unfinished. That inner request is
  // refused with one error, so pong completes with a null target and ping then receives pong.
  auto ping = Resources::Load<LinkAsset>("cfg/ping");
  ASSERT_TRUE(ping);
  auto pong = std::static_pointer_cast<LinkAsset>(ping->target);
  ASSERT_TRUE(pong);
  EXPECT_FALSE(pong->target);
  EXPECT_EQ(capture.Count(LogType::Error, "references itself"), 1);
}

TEST_F(ResourcesTest, LoadAllWalksTheFolderInPathOrderAndFiltersByType) {
  Write("data/b.txt", "b");
  Write("data/sub/a.txt", "sub-a");
  Write("data/a.txt", "a");
  WritePng("data/c.png");
  Write("other/z.txt", "z");

  std::vector<std::string> texts;
  for (const auto& asset : Resources::LoadAll("data", TextAsset::StaticType()))
    texts.emplace_back(AssetCast<TextAsset>(asset)->text());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "sub-a"}));
  EXPECT_EQ(Resources::LoadAll("data").size(), 4u);
  // The empty path covers the whole folder: the four files under data plus other/z.txt.
  EXPECT_EQ(Resources::LoadAll("").size(), 5u);
  EXPECT_TRUE(Resources::LoadAll("nothing-here").empty());
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesWhatNobodyHolds) {
  Write("texts/a.txt", "alpha");
  Write("texts/b.txt", "beta");
  Write("cfg/good.asset", R"({"type":"LinkAsset","target":"texts/a.txt"})");
  auto held = Resources::Load<TextAsset>("texts/b");
  // A Handle does not keep its asset alive, and the shared pointer returned by Load is gone after
  // this statement, so the test itself holds neither link nor target.
  Handle<Asset> link = Resources::Load("cfg/good").get();
  Handle<Asset> target = Resources::Load("texts/a").get();
  ASSERT_TRUE(link && target);

  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(link);
  EXPECT_FALSE(target);  // freed once the asset that referenced it went
  EXPECT_EQ(Resources::Load<TextAsset>("texts/b"), held);
}

}  // namespace
