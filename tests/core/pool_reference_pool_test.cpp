/*
 * Exercises the reference pool through its public calls and compares counter snapshots after short
 * sequences of acquire, release, add and remove. The pool is static state shared by all the tests,
 * so the fixture empties it before and after each one. Emptying drops the per-class collections
 * but keeps the names registered with NOX_REFERENCE. A snapshot is six numbers for one class, or
 * an empty vector when the pool holds no collection for it, and the tests rely on that difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/console_capture.h"
#include "core/collections/game_engine_exception.h"
#include "core/pool/reference_pool.h"

namespace {

using GameEngine::GameEngineException;
using GameEngine::IReference;
using GameEngine::ReferencePool;
using GameEngine::ReferencePoolInfo;
using GameEngine::ReferenceType;

// Clear resets value but raises clears, so the count survives reuse and tells a recycled object
// from a new one.
class Probe : public IReference {
 public:
  int clears = 0;
  int value = 0;
  void Clear() override {
    ++clears;
    value = 0;
  }
};

class DerivedProbe : public Probe {};

class Unregistered : public IReference {
 public:
  void Clear() override {}
};

// The pure virtual method means no instance can exist, yet the class still gets a registered name.
// That reaches the path where creation fails.
class AbstractReference : public IReference {
 public:
  virtual void Must() = 0;
};

// DerivedProbe and Unregistered are not named here. The typed calls still work on them, because
// ReferenceType::Of describes a class without registration.
void RegisterProbes() {
  NOX_REFERENCE(Probe, "Tests.Probe");
  NOX_REFERENCE(AbstractReference, "Tests.AbstractReference");
}

// The result points into infos, so it is valid only while that vector lives unchanged.
const ReferencePoolInfo* InfoOf(const std::vector<ReferencePoolInfo>& infos, const ReferenceType* type) {
  for (const ReferencePoolInfo& info : infos) {
    if (info.type() == type) return &info;
  }
  return nullptr;
}

// Counters of a class's collection: unused, using, acquire, release, add, remove.
std::vector<int> Counters(const ReferenceType* type) {
  // Kept in a local because the pointer found next refers to an element of it; passing the call's
  // result straight to InfoOf would leave that pointer dangling.
  const auto infos = ReferencePool::GetAllReferencePoolInfos();
  const ReferencePoolInfo* i = InfoOf(infos, type);
  // An empty vector means no collection exists. A collection that exists but is unused gives six
  // zeros instead.
  if (!i) return {};
  return {i->UnusedReferenceCount(), i->UsingReferenceCount(),   i->AcquireReferenceCount(),
          i->ReleaseReferenceCount(), i->AddReferenceCount(), i->RemoveReferenceCount()};
}

class ReferencePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    ReferencePool::ClearAll();
    // The strict-check test leaves this static flag on, so every test has to start by switching it
    // off.
    ReferencePool::set_EnableStrictCheck(false);
  }
  void TearDown() override { ReferencePool::ClearAll(); }
  const ReferenceType* probe = ReferenceType::Of<Probe>();
};

TEST_F(ReferencePoolTest, AcquireOnAnEmptyCollectionMakesAnObject) {
  auto a = ReferencePool::Acquire<Probe>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->clears, 0);
  // With nothing free, the pool makes the object itself, and that counts as an add as well as an
  // acquire.
  EXPECT_EQ(Counters(probe), (std::vector<int>{0, 1, 1, 0, 1, 0}));
}

TEST_F(ReferencePoolTest, ReleasedObjectIsClearedOnceAndHandedOutAgain) {
  auto a = ReferencePool::Acquire<Probe>();
  // Release takes ownership and empties the smart pointer, so the address is saved first for the
  // comparison below.
  Probe* raw = a.get();
  a->value = 5;
  ReferencePool::Release(std::move(a));
  auto again = ReferencePool::Acquire<Probe>();
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->clears, 1);
  EXPECT_EQ(again->value, 0);
  // Two acquires but a single add: the second acquire took the object from the queue and made
  // nothing.
  EXPECT_EQ(Counters(probe), (std::vector<int>{0, 1, 2, 1, 1, 0}));
}

TEST_F(ReferencePoolTest, FreeObjectsAreReusedOldestFirst) {
  auto a = ReferencePool::Acquire<Probe>();
  auto b = ReferencePool::Acquire<Probe>();
  Probe* ra = a.get();
  Probe* rb = b.get();
  ReferencePool::Release(std::move(a));
  ReferencePool::Release(std::move(b));
  // The returned pointer is a temporary that deletes its object at the end of the statement, so ra
  // never goes back to the queue and the next acquire can only find rb.
  EXPECT_EQ(ReferencePool::Acquire<Probe>().get(), ra);
  EXPECT_EQ(ReferencePool::Acquire<Probe>().get(), rb);
}

TEST_F(ReferencePoolTest, AddAndRemoveCountOnlyWhatTheyDid) {
  struct Step {
    const char* what;
    void (*run)();
    std::vector<int> after;  // unused, using, acquire, release, add, remove
  };
  // Each step starts from the state the previous one left, so the order matters. Add(0) already
  // creates the collection, giving six zeros. Remove(5) finds three objects and raises the remove
  // count by 3, not 5. The later Add(2) and RemoveAll bring both totals to 3 + 2 = 5.
  const std::vector<Step> steps = {
      {"Add(0)", [] { ReferencePool::Add<Probe>(0); }, {0, 0, 0, 0, 0, 0}},
      {"Add(3)", [] { ReferencePool::Add<Probe>(3); }, {3, 0, 0, 0, 3, 0}},
      {"Remove(0)", [] { ReferencePool::Remove<Probe>(0); }, {3, 0, 0, 0, 3, 0}},
      {"Remove(5) takes the 3 there are", [] { ReferencePool::Remove<Probe>(5); }, {0, 0, 0, 0, 3, 3}},
      {"untyped Add(2)", [] { ReferencePool::Add(ReferenceType::Find("Tests.Probe"), 2); }, {2, 0, 0, 0, 5, 3}},
      {"RemoveAll", [] { ReferencePool::RemoveAll<Probe>(); }, {0, 0, 0, 0, 5, 5}},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(Counters(probe), s.after) << s.what;
  }
}

TEST_F(ReferencePoolTest, ObjectsReturnToTheCollectionOfTheirOwnClass) {
  // The static type is now the base class, so the pool has to pick the collection by the object's
  // dynamic class.
  std::unique_ptr<Probe> asBase = ReferencePool::Acquire<DerivedProbe>();
  ReferencePool::Release(std::move(asBase));
  EXPECT_EQ(Counters(ReferenceType::Of<DerivedProbe>()), (std::vector<int>{1, 0, 1, 1, 1, 0}));
  EXPECT_TRUE(Counters(probe).empty());
}

TEST_F(ReferencePoolTest, CountRisesWhenAnyOperationNamesANewClass) {
  EXPECT_EQ(ReferencePool::Count(), 0);
  // The object is destroyed at once because nobody keeps it, but its class's collection remains
  // and is counted.
  ReferencePool::Acquire<Probe>();
  EXPECT_EQ(ReferencePool::Count(), 1);
  ReferencePool::Release(std::make_unique<Unregistered>());
  EXPECT_EQ(ReferencePool::Count(), 2);
  // This object was made outside the pool, so its release has no acquire or add to match: using
  // goes from 0 to -1 and is not held at zero.
  EXPECT_EQ(Counters(ReferenceType::Of<Unregistered>()), (std::vector<int>{1, -1, 0, 1, 0, 0}));
  // Removing from a class never seen before takes nothing, yet still creates its collection.
  ReferencePool::Remove<DerivedProbe>(1);
  EXPECT_EQ(ReferencePool::Count(), 3);
  // Records follow the order the classes were first used.
  const auto infos = ReferencePool::GetAllReferencePoolInfos();
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].type(), probe);
  EXPECT_EQ(infos[1].type(), ReferenceType::Of<Unregistered>());
  EXPECT_EQ(infos[2].type(), ReferenceType::Of<DerivedProbe>());
}

TEST_F(ReferencePoolTest, ObjectAcquiredBeforeClearAllGoesToAFreshCollection) {
  auto kept = ReferencePool::Acquire<Probe>();
  ReferencePool::Add<Probe>(2);
  // Drops the collection and its counters, but not the object the caller still owns.
  ReferencePool::ClearAll();
  EXPECT_EQ(ReferencePool::Count(), 0);
  EXPECT_TRUE(ReferencePool::GetAllReferencePoolInfos().empty());
  ReferencePool::Release(std::move(kept));
  EXPECT_EQ(ReferencePool::Count(), 1);
  // The acquire was counted in the collection that is gone, so the new one sees only a release and
  // using becomes -1.
  EXPECT_EQ(Counters(probe), (std::vector<int>{1, -1, 0, 1, 0, 0}));
}

TEST_F(ReferencePoolTest, UntypedFormsFindTheClassByItsRegisteredName) {
  const ReferenceType* named = ReferenceType::Find("Tests.Probe");
  ASSERT_EQ(named, probe);
  EXPECT_EQ(probe->name(), "Tests.Probe");
  EXPECT_EQ(ReferenceType::Find("Tests.Nothing"), nullptr);
  std::unique_ptr<IReference> made = ReferencePool::Acquire(named);
  // The untyped call returns the base interface; the cast proves that a real Probe was built
  // behind it.
  EXPECT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
  ReferencePool::Release(std::move(made));
  EXPECT_EQ(Counters(probe), (std::vector<int>{1, 0, 1, 1, 1, 0}));
  // An unregistered class is still described, under its C++ name.
  EXPECT_NE(ReferenceType::Of<Unregistered>()->name().find("Unregistered"), std::string::npos);
}

TEST_F(ReferencePoolTest, MisuseFailsWithAFixedMessageBeforeAnythingChanges) {
  struct Case {
    const char* what;
    void (*run)();
    const char* message;
  };
  const std::vector<Case> cases = {
      {"release null", [] { ReferencePool::Release(nullptr); }, "Reference is invalid."},
      {"acquire null type", [] { ReferencePool::Acquire(nullptr); }, "Reference type is invalid."},
      {"add null type", [] { ReferencePool::Add(nullptr, 1); }, "Reference type is invalid."},
      {"remove null type", [] { ReferencePool::Remove(nullptr, 1); }, "Reference type is invalid."},
      {"remove all null type", [] { ReferencePool::RemoveAll(nullptr); }, "Reference type is invalid."},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const GameEngineException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    // Even naming a class creates a collection, so a count of zero shows the argument is checked
    // before that happens.
    EXPECT_EQ(ReferencePool::Count(), 0) << c.what;
  }
}

TEST_F(ReferencePoolTest, AClassThatCannotBeMadeFailsTheCreatingCallWithItsCountersRaised) {
  const ReferenceType* abstract = ReferenceType::Find("Tests.AbstractReference");
  ASSERT_NE(abstract, nullptr);
  EXPECT_FALSE(abstract->CanCreate());
  try {
    ReferencePool::Acquire(abstract);
    ADD_FAILURE() << "no error";
  } catch (const GameEngineException& e) {
    EXPECT_STREQ(e.what(), "Reference type 'Tests.AbstractReference' can not be created.");
  }
  // Using, acquire and add are raised before creation is tried and are not rolled back when it
  // throws.
  EXPECT_EQ(Counters(abstract), (std::vector<int>{0, 1, 1, 0, 1, 0}));
  EXPECT_THROW(ReferencePool::Add(abstract, 1), GameEngineException);
}

TEST_F(ReferencePoolTest, StrictCheckReportsWithoutChangingWhatHappens) {
  const ReferenceType* abstract = ReferenceType::Find("Tests.AbstractReference");
  testing_support::ConsoleCapture capture;
  ReferencePool::Remove(abstract, 1);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);
  ReferencePool::set_EnableStrictCheck(true);
  ReferencePool::Remove(abstract, 1);
  // Adds no warning, as Probe can be created; the total below stays at 1.
  ReferencePool::Remove(probe, 1);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "Tests.AbstractReference"), 1);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
  EXPECT_EQ(Counters(abstract), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(ReferencePoolTest, CountersAndQueueStayExactUnderConcurrentUse) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kRounds; ++i) {
        auto a = ReferencePool::Acquire<Probe>();
        auto b = ReferencePool::Acquire<Probe>();
        ReferencePool::Release(std::move(a));
        ReferencePool::Release(std::move(b));
      }
    });
  }
  // All threads must finish before the counters are read, or the exact comparisons below would
  // race with them.
  for (std::thread& t : threads) t.join();
  const std::vector<int> c = Counters(probe);
  // Counters may return an empty vector, so its size is checked before it is indexed.
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[1], 0);
  // 4 threads times 2000 rounds times 2 objects gives 16000 acquires, matched by as many releases.
  EXPECT_EQ(c[2], kThreads * kRounds * 2);
  EXPECT_EQ(c[3], kThreads * kRounds * 2);
  EXPECT_EQ(c[0], c[4]);  // every object made is back in the queue
  // A thread holds at most two objects at a time and a new one is made only when the queue is
  // empty, so four threads never need more than 8.
  EXPECT_LE(c[4], kThreads * 2);
}

}  // namespace
