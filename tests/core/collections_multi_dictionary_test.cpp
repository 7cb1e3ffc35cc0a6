/*
 * Checks a dictionary that maps one key to many values while storing all values in a single linked
 * list. A key owns an unbroken run of nodes closed by a sentinel, and looking the key up returns a
 * range over that run. The tests compare the whole list layout with the per-key ranges, and use
 * the cached node count to show that values and sentinels are both recycled.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/collections/game_engine_multi_dictionary.h"

namespace {

using Dictionary = GameEngine::GameEngineMultiDictionary<int, std::string>;

std::vector<std::string> Values(const Dictionary::Range& range) { return {range.begin(), range.end()}; }

// The whole shared list, sentinels read as "|".
std::vector<std::string> Layout(const Dictionary& d) {
  // An empty value is read as a sentinel, so tests using this helper store only non-empty strings.
  std::vector<std::string> out;
  for (const std::string& v : d.LinkedList()) out.push_back(v.empty() ? "|" : v);
  return out;
}

TEST(MultiDictionaryTest, EachKeyOwnsARunEndedBySentinel) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.Add(1, "c");
  // "c" was added after key 2 existed, yet it lands before key 1's sentinel and not at the end of
  // the list. Count below gives 2 because it counts keys, not the three values.
  EXPECT_EQ(Layout(d), (std::vector<std::string>{"a", "c", "|", "b", "|"}));
  EXPECT_EQ(Values(d[1]), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Values(d[2]), (std::vector<std::string>{"b"}));
  EXPECT_EQ(d.Count(), 2);
  EXPECT_TRUE(d.Contains(1));
  EXPECT_TRUE(d.Contains(1, "c"));
  EXPECT_FALSE(d.Contains(2, "c"));
  EXPECT_FALSE(d.Contains(3));
}

TEST(MultiDictionaryTest, RemovingValuesMovesTheRangeAndDropsAnEmptiedKey) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.Add(1, "c");
  // "a" is the node the range starts at, so removing it must move the start to "c".
  EXPECT_TRUE(d.Remove(1, "a"));
  EXPECT_EQ(d[1].First()->Value(), "c");
  EXPECT_EQ(Values(d[1]), (std::vector<std::string>{"c"}));
  EXPECT_TRUE(d.Remove(1, "c"));
  EXPECT_FALSE(d.Contains(1));
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(Layout(d), (std::vector<std::string>{"b", "|"}));
  // The three cached nodes are a, c and the sentinel of key 1, which went when its last value did.
  EXPECT_EQ(d.LinkedList().CachedNodeCount(), 3);
}

TEST(MultiDictionaryTest, RemovingAMiddleValueKeepsTheOthersInOrder) {
  Dictionary d;
  for (const char* v : {"a", "b", "c", "b"}) d.Add(7, v);
  EXPECT_TRUE(d.Remove(7, "b"));
  EXPECT_EQ(Values(d[7]), (std::vector<std::string>{"a", "c", "b"}));
}

TEST(MultiDictionaryTest, MissesAnswerFalseAndChangeNothing) {
  Dictionary d;
  d.Add(1, "a");
  const std::vector<std::string> before = Layout(d);
  EXPECT_FALSE(d.Remove(1, "x"));
  EXPECT_FALSE(d.Remove(3, "a"));
  EXPECT_FALSE(d.RemoveAll(3));
  EXPECT_EQ(Layout(d), before);
  EXPECT_EQ(d.LinkedList().CachedNodeCount(), 0);

  // Indexing an absent key gives an invalid, empty range and does not add the key: TryGetValue
  // still misses it below.
  const Dictionary::Range absent = d[3];
  EXPECT_FALSE(absent.IsValid());
  EXPECT_EQ(absent.Count(), 0);
  Dictionary::Range out;
  EXPECT_FALSE(d.TryGetValue(3, out));
  EXPECT_TRUE(d.TryGetValue(1, out));
  EXPECT_EQ(Values(out), (std::vector<std::string>{"a"}));
}

TEST(MultiDictionaryTest, RemoveAllUnlinksTheRunAndItsSentinelOnly) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.Add(1, "c");
  d.Add(3, "e");
  // Key 2's run lies between two others, so this shows the neighbours' runs surviving; removing
  // key 1 next does the same at the head of the list.
  EXPECT_TRUE(d.RemoveAll(2));
  EXPECT_EQ(Layout(d), (std::vector<std::string>{"a", "c", "|", "e", "|"}));
  EXPECT_TRUE(d.RemoveAll(1));
  EXPECT_EQ(Layout(d), (std::vector<std::string>{"e", "|"}));
  EXPECT_EQ(d.Count(), 1);
}

TEST(MultiDictionaryTest, ClearLeavesEveryNodeInTheCacheForReuse) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.Add(1, "c");
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_EQ(d.LinkedList().Count(), 0);
  // Three values and two sentinels make 5. Adding a new key then takes two nodes, one for the
  // value and one for its sentinel, leaving 3.
  EXPECT_EQ(d.LinkedList().CachedNodeCount(), 5);
  d.Add(4, "x");
  EXPECT_EQ(d.LinkedList().CachedNodeCount(), 3);
}

TEST(MultiDictionaryTest, EnumeratesEveryKeyWithItsRange) {
  Dictionary d;
  d.Add(1, "a");
  d.Add(2, "b");
  d.Add(1, "c");
  // Collecting into an ordered map keeps the comparison independent of the order in which the
  // dictionary yields its keys.
  std::map<int, std::vector<std::string>> seen;
  for (const auto& [key, range] : d) seen[key] = Values(range);
  EXPECT_EQ(seen, (std::map<int, std::vector<std::string>>{{1, {"a", "c"}}, {2, {"b"}}}));
}

}  // namespace
