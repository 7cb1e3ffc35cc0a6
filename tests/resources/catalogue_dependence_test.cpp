/*
 * Checks the table that maps a bundle name to the names it depends on: building it, writing and
 * reading it as bytes, merging two tables and searching for loops. Table() fills one from a
 * literal list and ReadBack() parses raw bytes, so damaged input can be written by hand. Reading
 * gives either a whole table or null with one logged exception. Problems in merging, adding and
 * loop checking are reported through the console, which the tests capture.
 */
#include <gtest/gtest.h>

#include "resources/catalogue/asset_bundle_dependence.h"
#include "support/console_capture.h"

namespace {

using AssetManager::AssetBundleDependence;
using Names = AssetBundleDependence::Names;
using engine::LogType;
using testing_support::ConsoleCapture;

// Entries go in through AddDepends in the order given, and its result is ignored, so a repeated
// name in the list would silently keep its first dependencies.
AssetBundleDependence Table(const std::vector<std::pair<std::string, Names>>& entries) {
  AssetBundleDependence t;
  for (const auto& [name, deps] : entries) t.AddDepends(name, deps);
  return t;
}

std::shared_ptr<AssetBundleDependence> ReadBack(const std::vector<uint8_t>& bytes) {
  nox::BinaryReader r(bytes);
  return AssetBundleDependence::Read(r);
}

TEST(CatalogueDependence, WriteThenReadGivesTheSameEntriesInOrder) {
  auto table = Table({{"ui/main.bundle", {"shared/a.bundle", "shared/b.bundle"}}, {"shared/a.bundle", {}}, {"Z", {"Y"}}});
  nox::BinaryWriter w;
  table.Write(w);
  auto back = ReadBack(w.bytes());
  ASSERT_NE(back, nullptr);
  // Copied into vectors so that the comparison covers order as well as content. The data includes
  // an entry with no dependencies and a dependency, Y, with no entry of its own.
  std::vector<std::pair<std::string, Names>> got(back->BunldeDepends().begin(), back->BunldeDepends().end());
  std::vector<std::pair<std::string, Names>> want(table.BunldeDepends().begin(), table.BunldeDepends().end());
  EXPECT_EQ(got, want);
}

TEST(CatalogueDependence, GetDependsIsNeverNull) {
  auto table = Table({{"B", {"C", "D"}}, {"E", {}}});
  EXPECT_EQ(table.GetDepends("B"), (Names{"C", "D"}));
  EXPECT_TRUE(table.GetDepends("b").empty());  // names are case-sensitive
  EXPECT_TRUE(table.GetDepends("E").empty());
  EXPECT_TRUE(table.GetDepends("missing").empty());
  // The cast picks the entity overload; a null entity gives the empty list, and a real one is
  // looked up by its bundle name.
  EXPECT_TRUE(table.GetDepends(static_cast<const AssetManager::AssetEntity*>(nullptr)).empty());
  AssetManager::AssetEntity entity;
  entity.AssetBundleName("B");
  EXPECT_EQ(table.GetDepends(&entity), (Names{"C", "D"}));
}

TEST(CatalogueDependence, AddingANameTwiceFails) {
  AssetBundleDependence t;
  EXPECT_TRUE(t.AddDepends("A", {"B"}));
  ConsoleCapture capture;
  // The refused call leaves the first list as it was: A still depends on B and not on C.
  EXPECT_FALSE(t.AddDepends("A", {"C"}));
  EXPECT_EQ(t.GetDepends("A"), Names{"B"});
  EXPECT_EQ(capture.Count(LogType::Error, "'A'"), 1);
}

TEST(CatalogueDependence, DamagedFilesGiveNoTable) {
  auto bytes_of = [](auto fill) {
    nox::BinaryWriter w;
    fill(w);
    return w.Take();
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The layout is an entry count, then for each entry its name, a dependency count and that many
  // names. Each case breaks one of these; INT32_MAX, for instance, promises 2147483647 names where
  // a single one follows.
  const Case cases[] = {
      {"same bundle twice", bytes_of([](nox::BinaryWriter& w) {
         w.WriteInt32(2);
         w.WriteString("A"); w.WriteInt32(0);
         w.WriteString("A"); w.WriteInt32(0);
       })},
      {"negative dependency count", bytes_of([](nox::BinaryWriter& w) {
         w.WriteInt32(1);
         w.WriteString("A"); w.WriteInt32(-1);
       })},
      {"dependency count beyond the bytes", bytes_of([](nox::BinaryWriter& w) {
         w.WriteInt32(1);
         w.WriteString("A"); w.WriteInt32(INT32_MAX);
         w.WriteString("B");
       })},
      {"entry count beyond the entries", bytes_of([](nox::BinaryWriter& w) {
         w.WriteInt32(2);
         w.WriteString("A"); w.WriteInt32(1); w.WriteString("B");
       })},
      {"cut inside a name", bytes_of([](nox::BinaryWriter& w) {
         w.WriteInt32(1);
         w.WriteString("A"); w.WriteInt32(1);
         w.WriteInt32(0x20);  // a length byte claiming 32 bytes, then three bytes
       })},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(ReadBack(c.bytes), nullptr) << c.what;
    EXPECT_EQ(capture.Count(LogType::Exception, "AssetBundleDependence.Read"), 1) << c.what;
  }
}

TEST(CatalogueDependence, CountOfZeroOrLessIsAnEmptyTable) {
  // A negative count of entries is read as an empty table, whereas a negative count of
  // dependencies inside an entry makes the read fail.
  for (int32_t count : {0, -5}) {
    nox::BinaryWriter w;
    w.WriteInt32(count);
    auto t = ReadBack(w.bytes());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->BunldeDepends().empty());
  }
}

TEST(CatalogueDependence, MergeKeepsOwnEntries) {
  auto mine = Table({{"A", {"B"}}});
  auto other = Table({{"A", {"X"}}, {"C", {"D"}}});
  ConsoleCapture capture;
  // A exists on both sides, so the own list B stays and X is dropped with a warning; C is new and
  // is taken over. Merging null only logs.
  mine.MergeFrom(&other);
  mine.MergeFrom(nullptr);
  EXPECT_EQ(mine.GetDepends("A"), Names{"B"});
  EXPECT_EQ(mine.GetDepends("C"), Names{"D"});
  EXPECT_EQ(capture.Count(LogType::Warning, "AssetBundleDependence:other.BunldeDepends has same key:A"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AssetBundleDependence:can't merge from others"), 1);
}

TEST(CatalogueDependence, LoopCheckLogsEachLoopOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Names>> table;
    std::vector<std::string> errors;
  };
  // In a message the left name is the one returned to and the right name the one whose list leads
  // back. With A on B, B on C and C on B and A, the path from A is [A, B, C], giving A----C;
  // starting at B gives B----C and starting at C gives C----B. The diamond reaches D twice without
  // a loop, and Q, having no entry, ends its path.
  const Case cases[] = {
      {"two-way", {{"A", {"B"}}, {"B", {"A"}}},
       {"circular reference    A----B", "circular reference    B----A"}},
      {"self", {{"A", {"A"}}}, {"circular reference    A----A"}},
      {"diamond", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"D"}}, {"D", {}}}, {}},
      // C's array holds both A and B of the path [A, B, C]: only A, which comes first, is recorded.
      {"first on the path wins", {{"A", {"B"}}, {"B", {"C"}}, {"C", {"B", "A"}}},
       {"circular reference    A----C", "circular reference    B----C", "circular reference    C----B"}},
      {"dangling names", {{"A", {"Q"}}}, {}},
  };
  for (const Case& c : cases) {
    auto table = Table(c.table);
    ConsoleCapture capture;
    table.CheckEndlessLoop();
    std::vector<std::string> got;
    // Only errors are kept, in the order logged, so an extra, missing or reordered report fails
    // the case.
    for (const auto& e : capture.Entries())
      if (e.type == LogType::Error) got.push_back(e.message);
    EXPECT_EQ(got, c.errors) << c.what;
  }
}

}  // namespace
