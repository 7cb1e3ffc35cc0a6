/*
 * Loads assets from bytes in memory and checks how the path and the content decide the result.
 * Text endings keep their bytes as they are, a PNG becomes a texture, and a JSON file names a type
 * whose FromJson builds the asset. The type registry lasts for the whole process, so each test
 * that loads a CountAsset registers it first, and BigCountAsset is left unregistered on purpose.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_file.h"
#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "support/console_capture.h"

namespace {

using namespace engine;
using testing_support::ConsoleCapture;

// A view without ownership: the text must outlive the call. A std::string passes its full length,
// while a C string ends at its first zero byte.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A data asset as the game declares them: fields with defaults in code.
class CountAsset : public Asset {
 public:
  NOX_ASSET_CLASS();
  int count = 3;
  std::string label = "none";
  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext&) {
    auto asset = std::make_shared<CountAsset>();
    // A missing key keeps the default set in the class, but a key of the wrong type makes value()
    // throw. The "many" row below relies on that to have its body refused.
    asset->count = json.value("count", asset->count);
    asset->label = json.value("label", asset->label);
    return asset;
  }
};
NOX_ASSET_TYPE(CountAsset, Asset, "CountAsset")

class BigCountAsset : public CountAsset {
 public:
  NOX_ASSET_CLASS();
};
// This gives the class its type and base, which is enough for Is, but Find does not see it until
// Register has been called.
NOX_ASSET_TYPE(BigCountAsset, CountAsset, "BigCountAsset")

TEST(AssetType, IsTestsTheTypeAndItsBases) {
  struct Case {
    const AssetType& type;
    const AssetType& other;
    bool is;
  };
  // Is looks from a type up to its bases and never down: BigCountAsset is a CountAsset and an
  // Asset, yet CountAsset is not a BigCountAsset.
  const Case cases[] = {
      {BigCountAsset::StaticType(), CountAsset::StaticType(), true},
      {BigCountAsset::StaticType(), Asset::StaticType(), true},
      {CountAsset::StaticType(), BigCountAsset::StaticType(), false},
      {TextAsset::StaticType(), Texture2D::StaticType(), false},
      {Texture2D::StaticType(), Texture2D::StaticType(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type.Is(c.other), c.is) << c.type.name << " is " << c.other.name;
  EXPECT_EQ(AssetTypes::Find("TextAsset"), &TextAsset::StaticType());
  EXPECT_EQ(AssetTypes::Find("BigCountAsset"), nullptr);  // the game never registered it
  AssetTypes::Register<CountAsset>();
  EXPECT_EQ(AssetTypes::Find("CountAsset"), &CountAsset::StaticType());
}

TEST(AssetFile, TextEndingsGiveTheirBytesAndNamesDropTheLastEnding) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Only the last ending goes, so "main.lua.txt" is named "main.lua". "D.TXT" shows that the case
  // of the ending does not matter.
  const Case cases[] = {
      {"nox/main.lua.txt", "main.lua"}, {"a/b.bytes", "b"}, {"c.json", "c"}, {"D.TXT", "D"},
  };
  // The length is given because the text holds a zero byte: 3 bytes of byte order mark, 4 of
  // "line", 1 zero and 3 of "two" make 11. Without it the string would stop at 7.
  const std::string body("\xef\xbb\xbfline\0two", 11);
  for (const Case& c : cases) {
    auto text = AssetCast<TextAsset>(LoadAssetFromBytes(c.path, Bytes(body)));
    ASSERT_TRUE(text) << c.path;
    EXPECT_EQ(text->text(), body) << c.path;
    EXPECT_EQ(text->bytes().size(), body.size());
    EXPECT_EQ(text->name(), c.name);
  }
}

TEST(AssetFile, JsonAssetsKeepCodeDefaultsForUnsetFields) {
  AssetTypes::Register<CountAsset>();
  auto asset = AssetCast<CountAsset>(LoadAssetFromBytes("res/cfg.asset", Bytes(R"({"type":"CountAsset","count":9})")));
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->count, 9);
  EXPECT_EQ(asset->label, "none");
  EXPECT_EQ(asset->name(), "cfg");
}

TEST(AssetFile, BadFilesAreRefusedWithTheReason) {
  AssetTypes::Register<CountAsset>();
  struct Case {
    const char* path;
    const char* body;
    const char* reason;
  };
  // The rows follow the load from syntax to top-level kind, type member, type lookup and body. A
  // "type" that is a number counts as missing.
  const Case cases[] = {
      {"x.asset", "{\"type\":", "not valid JSON"},
      {"x.asset", "[1,2]", "not a JSON object"},
      {"x.mat", "{\"count\":1}", "no \"type\" member"},
      {"x.asset", "{\"type\":7}", "no \"type\" member"},
      {"x.asset", "{\"type\":\"Nope\"}", "unknown asset type \"Nope\""},
      {"x.asset", "{\"type\":\"TextAsset\"}", "is not read from JSON"},
      {"x.asset", "{\"type\":\"CountAsset\",\"count\":\"many\"}", "body is not valid"},
      {"x.png", "not a png", "not a PNG image"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(LoadAssetFromBytes(c.path, Bytes(c.body)), nullptr) << c.body;
    EXPECT_EQ(capture.Count(LogType::Error, c.reason), 1) << c.body;
    EXPECT_TRUE(capture.Contains(c.path));
  }
}

TEST(Texture2D, PngRoundTripKeepsPixelsWithRowZeroAtTheBottom) {
  Texture2D texture(3, 2);
  // With row zero at the bottom, this is the lower left pixel and the next one the upper right, so
  // a flipped image cannot pass.
  texture.SetPixel(0, 0, {255, 0, 0, 255});
  texture.SetPixel(2, 1, {0, 0, 255, 128});
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  ASSERT_FALSE(png.empty());

  // Read the file as PNG stores it (top row first): the red pixel is in the last row.
  png_image image;
  // libpng requires the struct to be zeroed and its version set before reading begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // Set after the header is read, since that step fills in the file's own format. The buffer size
  // depends on it: 3 x 2 pixels of 4 bytes make 24.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> top_down(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, top_down.data(), 0, nullptr));
  // Rows are 12 bytes long, so index 12 is the red byte of the lower left pixel, and index 10 is
  // the blue byte of the third pixel in the top row.
  EXPECT_EQ(top_down[3 * 4 + 0], 255);  // row 1 from the top = bottom row, x = 0
  EXPECT_EQ(top_down[2 * 4 + 2], 255);  // top row, x = 2: blue

  auto loaded = AssetCast<Texture2D>(LoadAssetFromBytes("ui/logo.png", png));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->height(), 2);
  EXPECT_EQ(loaded->pixels(), texture.pixels());
  EXPECT_EQ(loaded->name(), "logo");
}

TEST(Texture2D, UndecodableBytesLeaveTheTextureAsItWas) {
  ConsoleCapture capture;
  Texture2D texture(2, 2);
  texture.SetPixel(1, 1, {1, 2, 3, 4});
  std::vector<uint8_t> png = texture.EncodeToPNG();
  // Half of the file is missing its end, so decoding cannot complete.
  png.resize(png.size() / 2);
  // Its size differs from the 2 x 2 source, so a resize made before the decoding failed would show
  // in the checks below.
  Texture2D target(1, 1);
  EXPECT_FALSE(target.LoadImage(png));
  EXPECT_EQ(target.width(), 1);
  EXPECT_EQ(target.pixels().size(), 1u);
  EXPECT_GE(capture.Count(LogType::Error, "cannot decode"), 1);
}

}  // namespace
