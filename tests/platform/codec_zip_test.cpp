// Archives whose central directory gives an entry a size its data does not
// have: every reader reports a damaged archive instead of short or long data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/assets/text_asset.h"
#include "platform/bundle/asset_bundle.h"
#include "platform/codec/zip_reader.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// The archive of one text entry with its central directory's uncompressed size set to `size`.
fs::path ZipClaimingSize(const fs::path& dir, std::uint32_t size) {
  const fs::path path = dir / ("claims" + std::to_string(size) + ".zip");
  testing_support::WriteZip(path, {{"note.txt", std::string(1200, 'n')}});
  std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(path);
  const std::uint8_t signature[] = {'P', 'K', 1, 2};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
  EXPECT_NE(at, bytes.end());
  std::memcpy(&*(at + 24), &size, 4);  // little-endian host
  testing_support::WriteFileBytes(path, bytes);
  return path;
}

TEST(ZipSizes, AnEntryLongerOrShorterThanItsHeaderIsDamage) {
  testing_support::TempDir dir;
  for (const std::uint32_t claimed : {5u, 5000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(claimed);
    const fs::path path = ZipClaimingSize(dir.path(), claimed);
    std::string error;
    auto reader = engine::ZipReader::Open(path, &error);
    ASSERT_TRUE(reader) << error;
    engine::Bytes bytes;
    EXPECT_FALSE(reader->Read(0, bytes, &error));
    EXPECT_NE(error.find("the archive is damaged"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(reader->ExtractTo(0, dir.path() / "out.txt", &error));
    EXPECT_NE(error.find("the archive is damaged"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));

    testing_support::ConsoleCapture capture;
    auto bundle = engine::AssetBundle::LoadFromFile(path.string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("note"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "damaged archive"), 1);
    bundle->Unload(true);
  }
  std::string error;
  EXPECT_FALSE(engine::ZipReader::Open(dir.path() / "missing.zip", &error));
  EXPECT_EQ(error.find("damaged"), std::string::npos) << "a missing file is not damage: " << error;
}

}  // namespace
