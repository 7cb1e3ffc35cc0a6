// PngSuite through the texture loader: every good image at its header's
// size, the corrupt ones refused with one error each, the decoded samples as
// stored (no gamma conversion), interlaced images equal to their twins.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_file.h"
#include "platform/assets/texture2d.h"
#include "support/conformance_data.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/png_bytes.h"

namespace {

namespace fs = std::filesystem;
using engine::Texture2D;
using testing_support::ConsoleCapture;
using Bytes = std::vector<std::uint8_t>;

// Reads four bytes as a big-endian number, the byte order PNG uses for its integers: 00 00 01 00
// gives 256. The caller must make sure that at + 3 lies inside b.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
// The image's pixels top row first, as the suite's JSON lists them.
std::vector<int> TopDownSamples(const Texture2D& t) {
  std::vector<int> out;
  // GetPixel counts y from the bottom row, so the walk starts at height - 1 to give the top row
  // first.
  for (int y = t.height() - 1; y >= 0; --y)
    for (int x = 0; x < t.width(); ++x) {
      const engine::Color32 c = t.GetPixel(x, y);
      out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
  return out;
}

class PngSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dir = testing_support::ConformanceDir("pngsuite");
    // A skip returns from SetUp and keeps the test body from running, so a body that does run can
    // count on dir_ being set.
    if (!dir) GTEST_SKIP() << "shared/testdata/conformance/pngsuite is not beside the source tree";
    dir_ = *dir;
    // The tests loop over whatever files they find, so a folder with most of its images missing
    // would otherwise pass with little checked.
    ASSERT_GT(testing_support::ConformanceFiles(dir_ / "png", "").size(), 170u);
  }
  // Returns null when the image is refused, so callers assert on the result before they use it.
  std::unique_ptr<Texture2D> Load(const std::string& name) const {
    auto texture = std::make_unique<Texture2D>(0, 0);
    if (!texture->LoadImage(testing_support::ReadFileBytes(dir_ / "png" / (name + ".png")), name)) return nullptr;
    return texture;
  }
  fs::path dir_;
};

TEST_F(PngSuite, GoodImagesLoadAtTheirSizeAndCorruptOnesLogOneError) {
  int good = 0;
  for (const fs::path& file : testing_support::ConformanceFiles(dir_ / "png", "")) {
    const Bytes bytes = testing_support::ReadFileBytes(file);
    const std::string name = file.filename().string();
    ConsoleCapture capture;
    const auto asset = engine::LoadAssetFromBytes("suite/" + name, bytes, {});
    // A leading x marks the suite's corrupt files. For these a null asset and one logged error is
    // the pass, and they stay out of the count of good images.
    if (name[0] == 'x') {
      EXPECT_EQ(asset, nullptr) << name;
      EXPECT_EQ(capture.Count(engine::LogType::Error), 1) << name;
      continue;
    }
    const auto texture = engine::AssetCast<Texture2D>(asset);
    ASSERT_TRUE(texture) << name;
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, which puts the width at byte 16 and the height at byte 20.
    EXPECT_EQ(texture->width(), static_cast<int>(Be32(bytes, 16))) << name;
    EXPECT_EQ(texture->height(), static_cast<int>(Be32(bytes, 20))) << name;
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0) << name;
    ++good;
  }
  EXPECT_EQ(good, 161);
}

TEST_F(PngSuite, SamplesMatchTheSuitesDecodedPixels) {
  int compared = 0;
  for (const fs::path& file : testing_support::ConformanceFiles(dir_ / "json", "")) {
    if (file.extension() != ".json") continue;
    const std::string name = file.stem().string();
    const auto texture = Load(name);
    ASSERT_TRUE(texture) << name;
    // The JSON is one flat list with four numbers per pixel, so comparing the vectors checks the
    // pixel count as well as the values.
    const auto expected = nlohmann::json::parse(testing_support::ReadFileText(file)).get<std::vector<int>>();
    EXPECT_EQ(TopDownSamples(*texture), expected) << name;
    ++compared;
  }
  EXPECT_GE(compared, 17);
}

TEST_F(PngSuite, InterlacedImagesEqualTheirTwins) {
  std::vector<std::pair<std::string, std::string>> twins;
  for (const char* kind : {"0g01", "0g02", "0g04", "0g08", "0g16", "2c08", "2c16", "3p01", "3p02", "3p04", "3p08",
                           "4a08", "4a16", "6a08", "6a16"})
    twins.emplace_back(std::string("basi") + kind, std::string("basn") + kind);
  for (const char* size : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "32", "33", "34", "35", "36", "37",
                           "38", "39", "40"}) {
    // The bit depth in the name follows from the size: 03 gives p01, 07 gives p02 and 32 gives
    // p04, so "s03i3p01" is paired with "s03n3p01".
    const std::string depth = std::stoi(size) < 5 ? "p01" : std::stoi(size) < 10 ? "p02" : "p04";
    twins.emplace_back(std::string("s") + size + "i3" + depth, std::string("s") + size + "n3" + depth);
  }
  // These pairs differ in how the image data is split into chunks, not in interlacing: "oi4n0g16"
  // must decode to the same pixels as "basn0g16".
  for (const char* split : {"oi1", "oi2", "oi4", "oi9"}) {
    twins.emplace_back(std::string(split) + "n0g16", "basn0g16");
    twins.emplace_back(std::string(split) + "n2c16", "basn2c16");
  }
  for (const auto& [a, b] : twins) {
    const auto first = Load(a);
    const auto second = Load(b);
    ASSERT_TRUE(first && second) << a << " / " << b;
    EXPECT_EQ(first->pixels(), second->pixels()) << a << " differs from " << b;
  }
}

// The gamma an image declares changes nothing: the same file without its gAMA chunk decodes the same.
TEST_F(PngSuite, StoredSamplesIgnoreTheGammaChunk) {
  int stripped = 0;
  for (const fs::path& file : testing_support::ConformanceFiles(dir_ / "png", "g")) {
    const Bytes bytes = testing_support::ReadFileBytes(file);
    Bytes without(bytes.begin(), bytes.begin() + 8);
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
      // A chunk is its data plus 12 bytes: 4 of length, 4 of type and 4 of checksum. A gAMA chunk
      // with 4 bytes of data therefore spans 16.
      const std::size_t length = Be32(bytes, at) + 12;
      if (std::string(bytes.begin() + at + 4, bytes.begin() + at + 8) != "gAMA")
        without.insert(without.end(), bytes.begin() + at, bytes.begin() + at + length);
      at += length;
    }
    // A shorter copy proves that a chunk was really dropped; otherwise the comparison below would
    // set a file against itself.
    ASSERT_LT(without.size(), bytes.size()) << file;
    Texture2D with_gamma(0, 0), plain(0, 0);
    ASSERT_TRUE(with_gamma.LoadImage(bytes) && plain.LoadImage(without)) << file;
    EXPECT_EQ(with_gamma.pixels(), plain.pixels()) << file;
    ++stripped;
  }
  EXPECT_GE(stripped, 18);
}

// A header's size is judged before anything is allocated for it.
TEST(PngLimits, ImpossibleSizesAreRefusedFromTheHeader) {
  using testing_support::PngClaimingSize;
  // One texture serves all the attempts. It first loads a 1 x 1 image, so the width check in the
  // loop shows that a refused load leaves the earlier image's size in place.
  Texture2D texture(0, 0);
  ASSERT_TRUE(texture.LoadImage(PngClaimingSize(1, 1)));
  for (const auto& [w, h] : {std::pair{16384u, 16384u}, std::pair{8192u, 8192u}, std::pair{100000u, 1u},
                             std::pair{1u, 100000u}}) {
    ConsoleCapture capture;
    EXPECT_FALSE(texture.LoadImage(PngClaimingSize(w, h))) << w << "x" << h;
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);
    EXPECT_EQ(texture.width(), 1);
  }
}

}  // namespace
