/*
 * Checks the life cycle of two plain singleton bases: creation on first use, sharing, and a fresh
 * object after the current one is dropped. The instance is static, so each test drops it at the
 * end to leave the next one a clean start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/singleton/nox_single.h"
#include "core/singleton/singleton.h"

namespace {

class Counter : public Singleton<Counter> {
 public:
  int value = 0;
};

TEST(Singleton, DestroyThenInstanceStartsFromTheConstructor) {
  Counter::Instance()->value = 5;
  auto held = Counter::Instance();
  EXPECT_EQ(held, Counter::Instance());
  Counter::Destroy();
  EXPECT_FALSE(Counter::Exists());
  auto fresh = Counter::Instance();
  // Because held keeps the old object alive, its address cannot be reused, and the comparison is
  // reliable.
  EXPECT_NE(fresh, held);
  EXPECT_EQ(fresh->value, 0);
  // Whoever held the dropped instance still reads it.
  EXPECT_EQ(held->value, 5);
  Counter::Destroy();
}

class Service : public Nox::Single<Service> {
 public:
  Service() { ++made; }
  static inline std::atomic<int> made{0};
};

TEST(NoxSingle, ConcurrentFirstUsesMakeOneInstance) {
  Service::made = 0;
  constexpr int kThreads = 16;
  std::vector<Service*> seen(kThreads);
  // Threads spin on this flag until all sixteen exist, which makes their first uses overlap as
  // much as possible.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Each thread writes only its own element, so the vector needs no lock.
      seen[i] = Service::Instance().get();
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(Service::made, 1);
  for (auto* s : seen) EXPECT_EQ(s, seen[0]);
  Service::Instance()->OnDispose();
}

TEST(NoxSingle, OnDisposeForgetsTheInstanceWhicheverObjectItIsCalledOn) {
  auto first = Service::Instance();
  first->OnDispose();
  auto second = Service::Instance();
  EXPECT_NE(first, second);
  // Disposing the stale object still forgets the current one.
  first->OnDispose();
  EXPECT_NE(Service::Instance(), second);
  Service::Instance()->OnDispose();
}

}  // namespace
