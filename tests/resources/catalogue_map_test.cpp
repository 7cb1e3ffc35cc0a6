/*
 * Checks the table that maps asset paths to their names and bundles, both in memory and as bytes.
 * The helpers build records and serialise them behind a count the test chooses, so a file can
 * claim more or fewer records than it holds. The tests then cover key folding, the write and read
 * round trip, duplicates, damaged input and merging. Console output is captured wherever the
 * outcome includes a warning or a logged exception.
 */
#include <gtest/gtest.h>

#include "resources/catalogue/asset_bundle_map.h"
#include "support/console_capture.h"

namespace {

using AssetManager::AssetBundleMap;
using AssetManager::AssetEntity;
using engine::LogType;
using testing_support::ConsoleCapture;

// AssetEntity uses one name for setter and getter: with an argument the call stores, without one
// it reads.
std::shared_ptr<AssetEntity> Entity(std::string path, std::string asset, std::string bundle) {
  auto e = std::make_shared<AssetEntity>();
  e->Path(std::move(path));
  e->AssetName(std::move(asset));
  e->AssetBundleName(std::move(bundle));
  return e;
}

// Lays out a map file as a 32-bit count followed by the records. The count is passed separately
// from the list so that it can disagree with it.
std::vector<uint8_t> MapBytes(const std::vector<std::array<std::string, 3>>& records, int32_t count) {
  nox::BinaryWriter w;
  w.WriteInt32(count);
  for (const auto& r : records) Entity(r[0], r[1], r[2])->Write(w);
  return w.Take();
}

std::shared_ptr<AssetBundleMap> ReadMap(const std::vector<uint8_t>& bytes) {
  nox::BinaryReader r(bytes);
  return AssetBundleMap::Read(r);
}

TEST(CatalogueMap, LookupIgnoresLetterCaseAndKeepsTheStoredPath) {
  AssetBundleMap map;
  map.AddAssetEntity(Entity("Ui/Panel/Main.asset", "Main", "ui/panel.bundle"));
  // The spellings all fold to "ui/panel/main.asset", yet the entity returns the path as it was
  // added.
  for (const char* asked : {"ui/panel/main.asset", "UI/PANEL/MAIN.ASSET", "Ui/Panel/Main.asset"}) {
    auto found = map.GetEntity(asked);
    ASSERT_NE(found, nullptr) << asked;
    EXPECT_EQ(found->Path(), "Ui/Panel/Main.asset");
  }
  // No normalisation beyond letter case.
  for (const char* asked : {"/ui/panel/main.asset", "ui\\panel\\main.asset", "ui/panel/main"})
    EXPECT_EQ(map.GetEntity(asked), nullptr) << asked;
}

TEST(CatalogueMap, WriteThenReadGivesTheSameRecordsInOrder) {
  AssetBundleMap map;
  map.AddAssetEntity(Entity("Nox/Res/B.asset", "B", "nox/res.bundle"));
  map.AddAssetEntity(Entity("a.png", "", ""));
  map.AddAssetEntity(Entity("长/名字.prefab", "名字", "ui/长.bundle"));
  // A length byte carries seven bits, so 127 is the most that fits in one. 300 is 2 * 128 + 44 and
  // needs a second byte.
  map.AddAssetEntity(Entity(std::string(300, 'x'), "long", "l.bundle"));  // two-byte length prefix
  nox::BinaryWriter w;
  map.Write(w);
  auto back = ReadMap(w.bytes());
  ASSERT_NE(back, nullptr);
  // The sizes must match before the loop, because it advances the second iterator without checking
  // for the end.
  ASSERT_EQ(back->AssetNameDict().size(), 4u);
  auto it = back->AssetNameDict().begin();
  for (const auto& [key, entity] : map.AssetNameDict()) {
    EXPECT_EQ(it->first, key);
    EXPECT_EQ(it->second->Path(), entity->Path());
    EXPECT_EQ(it->second->AssetName(), entity->AssetName());
    EXPECT_EQ(it->second->AssetBundleName(), entity->AssetBundleName());
    ++it;
  }
  // The written path is the record's own, not the lower-cased key.
  EXPECT_EQ(back->GetEntity("nox/res/b.asset")->Path(), "Nox/Res/B.asset");
}

TEST(CatalogueMap, DuplicatePathsKeepTheFirstWithOneWarningEach) {
  ConsoleCapture capture;
  // All three paths fold to the key "a/b.png". The first record stays, and each later one is
  // dropped with a warning that shows its own spelling.
  auto map = ReadMap(MapBytes({{"a/b.png", "first", "x"}, {"A/B.png", "second", "y"}, {"a/B.PNG", "third", "z"}}, 3));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->AssetNameDict().size(), 1u);
  EXPECT_EQ(map->GetEntity("a/b.png")->AssetName(), "first");
  EXPECT_EQ(capture.Count(LogType::Warning, "AddAssetEntity has exists A/B.png"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AddAssetEntity has exists a/B.PNG"), 1);
}

TEST(CatalogueMap, CountOfZeroOrLessIsAnEmptyTable) {
  // The bytes still hold a full record after the count, so an empty result shows that it is left
  // unread. A negative count is treated like zero and is not a failure.
  for (int32_t count : {0, -1, INT32_MIN}) {
    auto map = ReadMap(MapBytes({{"a", "b", "c"}}, count));
    ASSERT_NE(map, nullptr) << count;
    EXPECT_TRUE(map->AssetNameDict().empty());
    EXPECT_EQ(map->GetEntity("a"), nullptr);
  }
}

TEST(CatalogueMap, DamagedFilesGiveNoTableAndALoggedFailure) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto full = MapBytes({{"a", "b", "c"}, {"d", "e", "f"}}, 3);  // says 3, holds 2
  auto cut = MapBytes({{"path", "name", "bundle"}}, 1);
  // The length prefix still promises the full string, but its last three bytes are gone.
  cut.resize(cut.size() - 3);  // ends inside the last string
  // The count is 1, stored low byte first. The string length then has five bytes with the
  // continuation bit set and ends only at the sixth.
  std::vector<uint8_t> long_prefix = {1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  // The count is 0x7FFFFFFF, or 2147483647, while the three zero bytes are enough for one record
  // of three empty strings. Reading has to fail at the second record.
  std::vector<uint8_t> huge_count = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0};
  const Case cases[] = {
      {"count beyond the records", full},
      {"string runs past the end", cut},
      {"length prefix longer than 5 bytes", long_prefix},
      {"count far beyond the bytes", huge_count},
      {"shorter than the count", {1, 0}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an exception logged by an earlier case from satisfying
    // this one.
    ConsoleCapture capture;
    EXPECT_EQ(ReadMap(c.bytes), nullptr) << c.what;
    EXPECT_GE(capture.Count(LogType::Exception, "AssetBundleMap.Read"), 1) << c.what;
  }
}

TEST(CatalogueMap, InvalidUtf8DecodesToReplacementCharacters) {
  nox::BinaryWriter w;
  w.WriteInt32(1);
  // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would
  // read the b as part of the escape. The same holds for the c after \xBD.
  w.WriteString("a\xFF" "b\xE4\xBD" "c");  // a lone bad byte and a cut three-byte sequence
  w.WriteString("");
  w.WriteString("");
  auto map = ReadMap(w.bytes());
  ASSERT_NE(map, nullptr);
  // EF BF BD is U+FFFD in UTF-8. The lone byte gives one replacement, and the two bytes of the cut
  // sequence together give one, not two.
  EXPECT_EQ(map->AssetNameDict().begin()->second->Path(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c");
}

TEST(CatalogueMap, MergeKeepsOwnRecordsAndWarnsOnSharedKeys) {
  AssetBundleMap mine, other;
  mine.AddAssetEntity(Entity("A", "mine", "1"));
  other.AddAssetEntity(Entity("a", "theirs", "2"));
  other.AddAssetEntity(Entity("B", "theirs", "3"));
  ConsoleCapture capture;
  // "A" and "a" share the key "a", so the record already in the table wins and a warning is
  // logged. "B" has no match and is taken over.
  mine.MergeFrom(&other);
  // A null source changes nothing and only logs the second warning counted below.
  mine.MergeFrom(nullptr);
  EXPECT_EQ(mine.GetEntity("a")->AssetName(), "mine");
  EXPECT_EQ(mine.GetEntity("b")->AssetName(), "theirs");
  EXPECT_EQ(mine.GetEntity("b"), other.GetEntity("b"));  // shared, not copied
  EXPECT_EQ(capture.Count(LogType::Warning, "AssetBundleMap:other.AssetNameDict has same key:a"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AssetBundleMap:can't merge from others"), 1);
}

}  // namespace
