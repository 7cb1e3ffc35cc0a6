/*
 * Pins down a doubly linked list of strings that keeps removed nodes in a cache and hands them out
 * again, and the range view over a stretch of such a list. The tests hold raw node pointers to see
 * which node comes back, and read the cached count to follow nodes between list and cache. Content
 * checks copy the values out through the iterators, so they exercise enumeration as well. A range
 * only points at nodes, so the list it was taken from has to outlive it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/game_engine_linked_list.h"
#include "core/collections/game_engine_linked_list_range.h"

namespace {

using GameEngine::GameEngineException;
using List = GameEngine::GameEngineLinkedList<std::string>;
using Node = List::Node;
using Range = GameEngine::GameEngineLinkedListRange<std::string>;

std::vector<std::string> Values(const List& list) { return {list.begin(), list.end()}; }
std::vector<std::string> Values(const Range& range) { return {range.begin(), range.end()}; }

TEST(LinkedListTest, RemovedNodeIsCachedAndReusedForTheNextValue) {
  List list;
  Node* a = list.AddLast("a");
  EXPECT_EQ(list.CachedNodeCount(), 0);
  EXPECT_TRUE(list.Remove("a"));
  EXPECT_EQ(list.CachedNodeCount(), 1);
  // Leaving the list clears both the owner link and the value. The pointer may still be read here
  // because the cache keeps the node alive.
  EXPECT_EQ(a->List(), nullptr);
  EXPECT_EQ(a->Value(), "");
  Node* b = list.AddLast("b");
  EXPECT_EQ(b, a);
  EXPECT_EQ(list.CachedNodeCount(), 0);
  EXPECT_EQ(b->Value(), "b");
}

TEST(LinkedListTest, CacheHandsOutTheOldestSpareNodeFirst) {
  List list;
  Node* x = list.AddLast("x");
  Node* y = list.AddLast("y");
  list.RemoveLast();   // y cached first
  list.RemoveFirst();  // then x
  // The cache is first in, first out: y went in before x, so "p" gets y and "q" gets x. A last-in,
  // first-out cache would swap the two.
  EXPECT_EQ(list.AddLast("p"), y);
  EXPECT_EQ(list.AddLast("q"), x);
  EXPECT_EQ(list.AddLast("r")->List(), &list);  // a fresh node
  EXPECT_EQ(Values(list), (std::vector<std::string>{"p", "q", "r"}));
}

TEST(LinkedListTest, ClearCachesEveryNodeWithoutItsValue) {
  List list;
  Node* keep = list.AddLast("x");
  list.AddLast("y");
  list.Remove(keep);
  list.AddLast("z");  // reuses the cached node
  list.AddLast("w");
  // Nothing is cached at this point: "z" took the node that "x" gave up, and "w" needed a new one.
  // The list holds y, z and w, so Clear must raise the count by exactly 3.
  const int cachedBefore = list.CachedNodeCount();
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.CachedNodeCount(), cachedBefore + 3);
  // Three additions use up the three nodes that Clear cached, which brings the count back to where
  // it was.
  for (int i = 0; i < 3; ++i) {
    Node* n = list.AddLast("");
    EXPECT_EQ(n->Value(), "");
  }
  EXPECT_EQ(list.CachedNodeCount(), cachedBefore);
  list.ClearCachedNodes();
  EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(LinkedListTest, InsertionsByPositionKeepOrderAndLinks) {
  List list;
  Node* b = list.AddLast("b");
  list.AddFirst("a");
  // The steps give a b, then a b d, then a b c d once "c" goes in before the last node; Add
  // appends "e" at the end.
  list.AddAfter(b, "d");
  list.AddBefore(list.Last(), "c");
  list.Add("e");
  EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.First()->Previous(), nullptr);
  EXPECT_EQ(list.Last()->Next(), nullptr);
  EXPECT_EQ(b->Next()->Value(), "c");
  EXPECT_EQ(b->Next()->Previous(), b);
  std::vector<std::string> reversed;
  // Walking backwards checks the Previous links on their own; the forward comparison above would
  // not notice a broken one.
  for (Node* n = list.Last(); n; n = n->Previous()) reversed.push_back(n->Value());
  EXPECT_EQ(reversed, (std::vector<std::string>{"e", "d", "c", "b", "a"}));
}

TEST(LinkedListTest, CallersNodesAreLinkedAndCachedWhenTheyLeave) {
  List list;
  auto own = std::make_unique<Node>("mine");
  // The address is taken before the move, since own is empty afterwards. Getting the same address
  // back shows that the list links the caller's node itself and does not copy it.
  Node* raw = own.get();
  EXPECT_EQ(list.AddLast(std::move(own)), raw);
  list.AddFirst(std::make_unique<Node>("first"));
  list.AddAfter(raw, std::make_unique<Node>("after"));
  list.AddBefore(raw, std::make_unique<Node>("before"));
  EXPECT_EQ(Values(list), (std::vector<std::string>{"first", "before", "mine", "after"}));
  EXPECT_EQ(list.CachedNodeCount(), 0);
  // A node the caller made ends up in the same cache as the list's own nodes, and the next AddLast
  // reuses it.
  list.Remove(raw);
  EXPECT_EQ(list.CachedNodeCount(), 1);
  EXPECT_EQ(list.AddLast("again"), raw);
}

TEST(LinkedListTest, SearchesAndRemovalsByValue) {
  List list;
  Node* first = list.AddLast("same");
  list.AddLast("other");
  Node* last = list.AddLast("same");
  // The duplicate "same" tells the two searches apart: Find gives the match nearest the front,
  // FindLast the one nearest the back.
  EXPECT_EQ(list.Find("same"), first);
  EXPECT_EQ(list.FindLast("same"), last);
  EXPECT_EQ(list.Find("none"), nullptr);
  EXPECT_TRUE(list.Contains("other"));
  EXPECT_FALSE(list.Contains("none"));

  EXPECT_FALSE(list.Remove("none"));
  EXPECT_EQ(list.CachedNodeCount(), 0);
  // The cast selects the overload that takes a node. Removing a null node is a silent no-op,
  // unlike adding one, which throws.
  list.Remove(static_cast<Node*>(nullptr));
  EXPECT_EQ(list.Count(), 3);
  // Removal by value takes out the first match only, so the later "same" stays behind "other".
  EXPECT_TRUE(list.Remove("same"));
  EXPECT_EQ(Values(list), (std::vector<std::string>{"other", "same"}));
}

TEST(LinkedListTest, CopyToWritesTheValuesFromTheIndexOn) {
  List list;
  list.AddLast("a");
  list.AddLast("b");
  std::vector<std::string> array(4, "-");
  list.CopyTo(array, 1);
  EXPECT_EQ(array, (std::vector<std::string>{"-", "a", "b", "-"}));
  // Two values starting at index 3 would need slots 3 and 4, but the array ends at 3. A negative
  // index is refused in the same way.
  EXPECT_THROW(list.CopyTo(array, 3), GameEngineException);
  EXPECT_THROW(list.CopyTo(array, -1), GameEngineException);
}

TEST(LinkedListTest, MisuseFailsAndChangesNothing) {
  List list;
  List other;
  Node* foreign = other.AddLast("foreign");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // The cases share one list that starts empty, so a call that linked or cached a node before
  // throwing would show up in the counts checked after it.
  const std::vector<Case> cases = {
      {"RemoveFirst on empty", [&] { list.RemoveFirst(); }, "Linked list is empty."},
      {"RemoveLast on empty", [&] { list.RemoveLast(); }, "Linked list is empty."},
      {"position of another list", [&] { list.AddAfter(foreign, "x"); }, "Linked list node does not belong to this list."},
      {"remove a node of another list", [&] { list.Remove(foreign); }, "Linked list node does not belong to this list."},
      {"no node", [&] { list.AddLast(std::unique_ptr<Node>()); }, "Linked list node is invalid."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally; a thrown GameEngineException goes to the
      // handler, which compares its text.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const GameEngineException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    EXPECT_EQ(list.Count(), 0) << c.what;
    EXPECT_EQ(list.CachedNodeCount(), 0) << c.what;
  }
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(foreign->List(), &other);
}

TEST(LinkedListTest, ChangingTheListDuringEnumerationFailsTheNextStep) {
  List list;
  list.AddLast("a");
  list.AddLast("b");
  auto it = list.begin();
  list.AddLast("c");
  // The error comes from the iterator's next step, not from the AddLast that changed the list
  // under it.
  EXPECT_THROW(++it, GameEngineException);
}

TEST(LinkedListRangeTest, RangeCountsSearchesAndWalksUpToItsTerminal) {
  List list;
  Node* x = list.AddLast("x");
  list.AddLast("y");
  Node* terminal = list.AddLast("t");
  list.AddLast("after");
  // The range is half open: it starts at x and stops before the terminal, so "t" is neither
  // counted, found nor walked.
  const Range range(x, terminal);
  EXPECT_TRUE(range.IsValid());
  EXPECT_EQ(range.First(), x);
  EXPECT_EQ(range.Terminal(), terminal);
  EXPECT_EQ(range.Count(), 2);
  EXPECT_TRUE(range.Contains("x"));
  EXPECT_TRUE(range.Contains("y"));
  EXPECT_FALSE(range.Contains("t"));
  EXPECT_FALSE(range.Contains("after"));
  EXPECT_EQ(Values(range), (std::vector<std::string>{"x", "y"}));
}

TEST(LinkedListRangeTest, DegenerateRangesAreEmpty) {
  List list;
  Node* a = list.AddLast("a");
  Node* b = list.AddLast("b");
  struct Case {
    const char* what;
    Range range;
    bool valid;
    int count;
    std::vector<std::string> values;
  };
  // Validity and iteration part ways when the terminal is null: the walk runs on to the end of the
  // list and yields a and b, while Count stays 0. With b as terminal, only a lies inside.
  const std::vector<Case> cases = {
      {"first is terminal", Range(a, a), false, 0, {}},
      {"no nodes", Range(), false, 0, {}},
      {"no terminal: walks to the end but is not valid", Range(a, nullptr), false, 0, {"a", "b"}},
      {"terminal is the last node", Range(a, b), true, 1, {"a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.range.IsValid(), c.valid) << c.what;
    EXPECT_EQ(c.range.Count(), c.count) << c.what;
    EXPECT_EQ(Values(c.range), c.values) << c.what;
  }
  EXPECT_FALSE(Range(a, a).Contains("a"));
}

}  // namespace
