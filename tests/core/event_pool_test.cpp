/*
 * Exercises EventPool and the EventManager: what each mode allows, in which order handlers run,
 * and what happens when a handler changes the pool during a dispatch. An event's id selects the
 * handlers, and its value lets a Recorder note which event it saw, so a test can compare a list
 * such as a:1, b:1. Fire queues until Update while FireNow dispatches at once, and the arguments
 * go back to the reference pool afterwards. That pool is global, so the fixture clears it before
 * and after its tests to keep release counts separate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/collections/game_engine_exception.h"
#include "core/event/event_manager.h"
#include "core/event/event_pool.h"
#include "core/pool/reference_pool.h"

namespace {

using GameEngine::EventPool;
using GameEngine::EventPoolMode;
using GameEngine::GameEngineException;
using GameEngine::GameEventArgs;
using GameEngine::ReferencePool;
using GameEngine::ReferenceType;

// An argument class whose id is set per test (each real class reports one fixed id).
class NumberArgs : public GameEventArgs {
 public:
  static std::unique_ptr<NumberArgs> Create(int id, int value = 0) {
    // A pooled object may have been used before, so both fields are set whatever they held.
    auto e = ReferencePool::Acquire<NumberArgs>();
    e->id = id;
    e->value = value;
    return e;
  }
  int32_t Id() const override { return id; }
  void Clear() override {
    id = 0;
    value = 0;
  }
  int id = 0;
  int value = 0;
};

using Pool = EventPool<GameEventArgs>;
using Handler = Pool::Handler;

// How many NumberArgs have gone back since the last ClearAll, or 0 while the pool has no entry for
// the type. Tests use it to show that arguments return even when an event is dropped or fails.
int ArgsReleased() {
  for (const auto& info : ReferencePool::GetAllReferencePoolInfos()) {
    if (info.type() == ReferenceType::Of<NumberArgs>()) return info.ReleaseReferenceCount();
  }
  return 0;
}

// Handlers that note their name and the event's value; named handlers compare
// by (recorder, name), as a method on an object would.
class Recorder {
 public:
  std::vector<std::string> calls;
  // Must not reallocate while handlers are in use: a handler is identified by the address of its
  // element here. Growth would move the elements, and a later Make of the same name would no
  // longer equal the subscribed handler. Hence the reserve calls before the first Make.
  std::vector<std::string> names;
  std::vector<std::function<void()>> actions;  // run by the handler of the same index

  // The same name gives an equal handler.
  Handler Make(const std::string& name) {
    size_t index = 0;
    while (index < names.size() && names[index] != name) ++index;
    // A new name gets a slot in both vectors, which keeps one index valid for names and actions
    // alike.
    if (index == names.size()) {
      names.push_back(name);
      actions.emplace_back();
    }
    return Handler(this, &names[0] + index, [this, index](engine::Object*, GameEventArgs& e) {
      // The entry is written before the action runs, so it remains even if the action throws. The
      // cast relies on the tests firing nothing but NumberArgs at these handlers.
      calls.push_back(names[index] + ":" + std::to_string(static_cast<NumberArgs&>(e).value));
      if (actions[index]) actions[index]();
    });
  }
};

class EventPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReferencePool::ClearAll();
    rec.names.reserve(16);
  }
  void TearDown() override { ReferencePool::ClearAll(); }
  Recorder rec;
};

void OnFree(engine::Object*, GameEventArgs&) {}

class Listener {
 public:
  int hits = 0;
  void OnEvent(engine::Object*, GameEventArgs&) { ++hits; }
  void OnOther(engine::Object*, GameEventArgs&) {}
};

TEST(EventHandlerTest, HandlersCompareByFunctionAndTarget) {
  Listener a;
  Listener b;
  EXPECT_EQ(Handler::Of<&Listener::OnEvent>(&a), Handler::Of<&Listener::OnEvent>(&a));
  EXPECT_NE(Handler::Of<&Listener::OnEvent>(&a), Handler::Of<&Listener::OnEvent>(&b));
  EXPECT_NE(Handler::Of<&Listener::OnEvent>(&a), Handler::Of<&Listener::OnOther>(&a));
  EXPECT_EQ(Handler::Of<&OnFree>(), Handler::Of<&OnFree>());
  EXPECT_NE(Handler::Of<&OnFree>(), Handler());
  // An empty handler equals nothing, not even another empty one.
  EXPECT_NE(Handler(), Handler());
}

TEST_F(EventPoolTest, ModesDecideWhatASecondSubscriptionDoes) {
  struct Case {
    EventPoolMode mode;
    int sameTwice;
    int twoDifferent;
  };
  // sameTwice is the count after one handler subscribes twice under id 1, twoDifferent the count
  // after two handlers subscribe under id 2. The last row shows that allowing duplicates has no
  // effect unless several handlers are allowed too.
  const std::vector<Case> cases = {
      {EventPoolMode::Default, 1, 1},
      {EventPoolMode::AllowMultiHandler, 1, 2},
      {EventPoolMode::AllowMultiHandler | EventPoolMode::AllowDuplicateHandler, 2, 2},
      {EventPoolMode::AllowDuplicateHandler, 1, 1},
  };
  for (const Case& c : cases) {
    Pool pool(c.mode);
    Listener l;
    pool.Subscribe(1, Handler::Of<&Listener::OnEvent>(&l));
    pool.Subscribe(1, Handler::Of<&Listener::OnEvent>(&l));
    pool.Subscribe(2, Handler::Of<&Listener::OnEvent>(&l));
    pool.Subscribe(2, Handler::Of<&Listener::OnOther>(&l));
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(pool.Count(1), c.sameTwice) << mode;
    EXPECT_EQ(pool.Count(2), c.twoDifferent) << mode;
    pool.FireNow(nullptr, NumberArgs::Create(1));
    // A handler runs once per subscription, so a permitted duplicate brings hits to 2.
    EXPECT_EQ(l.hits, c.sameTwice) << mode;
  }
}

TEST_F(EventPoolTest, ManagerCallsDistinctHandlersInSubscriptionOrder) {
  GameEngine::EventManager manager;
  EXPECT_EQ(manager.Priority(), 7);
  manager.Subscribe(3, rec.Make("a"));
  manager.Subscribe(3, rec.Make("b"));
  manager.Subscribe(3, rec.Make("a"));  // the same handler again
  EXPECT_EQ(manager.Count(3), 2);
  EXPECT_TRUE(manager.Check(3, rec.Make("b")));
  EXPECT_FALSE(manager.Check(4, rec.Make("b")));
  manager.FireNow(nullptr, NumberArgs::Create(3, 1));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"a:1", "b:1"}));
  manager.FireNow(nullptr, NumberArgs::Create(99));  // nobody listens: dropped
  // Both events count, the handled one and the one nobody listened to.
  EXPECT_EQ(ArgsReleased(), 2);
}

TEST_F(EventPoolTest, HandlerCountCountsIdsNotHandlers) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  pool.Subscribe(5, rec.Make("a"));
  pool.Subscribe(5, rec.Make("b"));
  pool.Subscribe(9, rec.Make("c"));
  // Three handlers under ids 5 and 9 make 2. An id drops out of the count when it loses its last
  // handler, as 9 does below.
  EXPECT_EQ(pool.EventHandlerCount(), 2);
  EXPECT_EQ(pool.Count(7), 0);
  pool.Unsubscribe(9, rec.Make("c"));
  EXPECT_EQ(pool.Count(9), 0);
  EXPECT_EQ(pool.EventHandlerCount(), 1);
  pool.Unsubscribe(9, rec.Make("c"));  // not subscribed: nothing
  EXPECT_EQ(pool.EventHandlerCount(), 1);
}

TEST_F(EventPoolTest, UnhandledEventFailsAfterItsArgumentsWentBack) {
  Pool pool(EventPoolMode::Default);
  try {
    // Default mode insists on a handler, so this throws, yet the release count of 1 below shows
    // that the arguments were returned first.
    pool.FireNow(nullptr, NumberArgs::Create(42));
    ADD_FAILURE() << "no error";
  } catch (const GameEngineException& e) {
    EXPECT_STREQ(e.what(), "Event '42' not allow no handler.");
  }
  EXPECT_EQ(ArgsReleased(), 1);

  pool.SetDefaultHandler(rec.Make("default"));
  pool.FireNow(nullptr, NumberArgs::Create(42, 8));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"default:8"}));
  // Once the id has a handler of its own, the default handler is no longer called for it.
  pool.Subscribe(42, rec.Make("own"));
  pool.FireNow(nullptr, NumberArgs::Create(42, 9));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"default:8", "own:9"}));
}

TEST_F(EventPoolTest, MissingArgumentsAndHandlersAreRefused) {
  // With AllowNoHandler an event without listeners is no error, so the exceptions below can only
  // stem from the null arguments or the empty handler.
  Pool pool(EventPoolMode::AllowNoHandler);
  // The unary plus turns each captureless lambda into a function pointer, which gives the two a
  // common type to loop over.
  for (auto call : {+[](Pool& p) { p.Fire(nullptr, nullptr); }, +[](Pool& p) { p.FireNow(nullptr, nullptr); }}) {
    try {
      call(pool);
      ADD_FAILURE() << "no error";
    } catch (const GameEngineException& e) {
      EXPECT_STREQ(e.what(), "Event is invalid.");
    }
  }
  EXPECT_EQ(pool.EventCount(), 0);
  EXPECT_THROW(pool.Subscribe(1, Handler()), GameEngineException);
  EXPECT_EQ(pool.Count(1), 0);
}

TEST_F(EventPoolTest, QueuedEventsAreHandledInFiringOrderAtUpdate) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  pool.Subscribe(1, rec.Make("h"));
  for (int v : {1, 2, 3}) pool.Fire(nullptr, NumberArgs::Create(1, v));
  EXPECT_EQ(pool.EventCount(), 3);
  EXPECT_TRUE(rec.calls.empty());
  pool.Update(0.f, 0.f);
  EXPECT_EQ(pool.EventCount(), 0);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"h:1", "h:2", "h:3"}));
  EXPECT_EQ(ArgsReleased(), 3);
}

TEST_F(EventPoolTest, EventFiredByAHandlerDuringUpdateIsHandledInTheSameUpdate) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  pool.Subscribe(1, rec.Make("first"));
  pool.Subscribe(2, rec.Make("second"));
  // Each event 1 appends an event 2 behind whatever is already queued. With 10 and 11 waiting, the
  // order becomes 10, 11, 20, 20, and Update goes on until the queue is empty.
  rec.actions[0] = [&] { pool.Fire(nullptr, NumberArgs::Create(2, 20)); };
  pool.Fire(nullptr, NumberArgs::Create(1, 10));
  pool.Fire(nullptr, NumberArgs::Create(1, 11));
  pool.Update(0.f, 0.f);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first:10", "first:11", "second:20", "second:20"}));
  EXPECT_EQ(pool.EventCount(), 0);
}

TEST_F(EventPoolTest, UnsubscribingWhileAnEventIsBeingHandled) {
  struct Case {
    const char* what;
    int remover;                     // index of the handler that acts
    std::vector<int> removed;        // handlers it unsubscribes
    std::vector<std::string> calls;  // of the event being handled
  };
  // A handler removed before its turn is skipped, and the others still run in order. Removing one
  // that has run or is running does not alter the current event: when C removes A, all three are
  // heard.
  const std::vector<Case> cases = {
      {"A removes B", 0, {1}, {"A:0", "C:0"}},
      {"A removes itself", 0, {0}, {"A:0", "B:0", "C:0"}},
      {"B removes C, the last", 1, {2}, {"A:0", "B:0"}},
      {"A removes B and C", 0, {1, 2}, {"A:0"}},
      {"A removes every handler", 0, {0, 1, 2}, {"A:0"}},
      {"C removes A", 2, {0}, {"A:0", "B:0", "C:0"}},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.names.reserve(8);
    Pool pool(EventPoolMode::AllowMultiHandler);
    // Kept in a vector so that the action can unsubscribe by index with handlers equal to the
    // subscribed ones.
    const std::vector<Handler> h = {r.Make("A"), r.Make("B"), r.Make("C")};
    for (const Handler& each : h) pool.Subscribe(1, each);
    r.actions[static_cast<size_t>(c.remover)] = [&] {
      for (int i : c.removed) pool.Unsubscribe(1, h[static_cast<size_t>(i)]);
    };
    pool.FireNow(nullptr, NumberArgs::Create(1));
    EXPECT_EQ(r.calls, c.calls) << c.what;
    EXPECT_EQ(pool.Count(1), 3 - static_cast<int>(c.removed.size())) << c.what;
  }
}

TEST_F(EventPoolTest, HandlerSubscribedDuringDispatchRunsOnlyWhenNotAfterTheLast) {
  for (const bool fromLast : {false, true}) {
    Recorder r;
    r.names.reserve(8);
    Pool pool(EventPoolMode::AllowMultiHandler);
    pool.Subscribe(1, r.Make("A"));
    pool.Subscribe(1, r.Make("B"));
    const Handler late = r.Make("late");
    // Index 0 is A and index 1 is B. When A subscribes late, B is still to come and late follows
    // it in the same event. When B does so, nothing was left to follow, and late has to wait for
    // another event.
    r.actions[fromLast ? 1 : 0] = [&] { pool.Subscribe(1, late); };
    pool.FireNow(nullptr, NumberArgs::Create(1));
    const std::vector<std::string> expected =
        fromLast ? std::vector<std::string>{"A:0", "B:0"} : std::vector<std::string>{"A:0", "B:0", "late:0"};
    EXPECT_EQ(r.calls, expected) << fromLast;
  }
}

TEST_F(EventPoolTest, NestedDispatchesEachSkipAHandlerRemovedFromUnderThem) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  const Handler a = rec.Make("A");
  const Handler b = rec.Make("B");
  const Handler c = rec.Make("C");
  pool.Subscribe(1, a);
  pool.Subscribe(1, b);
  pool.Subscribe(2, c);
  pool.Subscribe(2, b);
  // While event 1 runs A, event 2 is handled now; its C removes B from id 1
  // and id 2's dispatch, which was about to call its own B, moves on too.
  rec.actions[0] = [&] { pool.FireNow(nullptr, NumberArgs::Create(2, 2)); };
  // Index 2 is C, the third name made. B leaves id 1 only, so Count(2) stays 2, yet B:2 is not
  // called either: the skip goes by the handler, whichever id the running dispatch belongs to.
  rec.actions[2] = [&] {
    pool.Unsubscribe(1, b);
  };
  pool.FireNow(nullptr, NumberArgs::Create(1, 1));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"A:1", "C:2"}));
  EXPECT_EQ(pool.Count(2), 2);
}

TEST_F(EventPoolTest, HandlerErrorEndsTheEventAndLeavesLaterEventsQueued) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  pool.Subscribe(1, rec.Make("throws"));
  pool.Subscribe(1, rec.Make("after"));
  rec.actions[0] = [&] {
    // The recorder has already added its entry, so the size is 1 on the first call and 2 on the
    // second. Only the first event fails.
    if (rec.calls.size() == 1) throw std::runtime_error("boom");
  };
  pool.Fire(nullptr, NumberArgs::Create(1, 1));
  pool.Fire(nullptr, NumberArgs::Create(1, 2));
  EXPECT_THROW(pool.Update(0.f, 0.f), std::runtime_error);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"throws:1"}));
  // The failed event has left the queue without reaching the second handler; the other one waits
  // for the next Update.
  EXPECT_EQ(pool.EventCount(), 1);
  // The failed dispatch left no record behind: unsubscribing is unaffected.
  pool.Unsubscribe(1, rec.Make("after"));
  pool.Subscribe(1, rec.Make("after"));
  pool.Update(0.f, 0.f);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"throws:1", "throws:2", "after:2"}));
}

TEST_F(EventPoolTest, ClearDropsQueuedEventsAndShutdownEmptiesThePool) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  pool.Subscribe(1, rec.Make("h"));
  pool.SetDefaultHandler(rec.Make("default"));
  pool.Fire(nullptr, NumberArgs::Create(1));
  pool.Fire(nullptr, NumberArgs::Create(1));
  pool.Clear();
  EXPECT_EQ(pool.EventCount(), 0);
  // The subscription still stands, so an event that survived Clear would show up in calls here.
  pool.Update(0.f, 0.f);
  EXPECT_TRUE(rec.calls.empty());

  pool.Fire(nullptr, NumberArgs::Create(1));
  pool.Shutdown();
  EXPECT_EQ(pool.EventCount(), 0);
  EXPECT_EQ(pool.EventHandlerCount(), 0);
  EXPECT_THROW(pool.FireNow(nullptr, NumberArgs::Create(1)), std::exception);  // mode kept, no default handler
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(EventPoolTest, ShutdownFromAHandlerEndsTheDispatchAfterIt) {
  // AllowNoHandler lets the second FireNow pass quietly once Shutdown has removed the handlers;
  // without it that call would throw.
  Pool pool(EventPoolMode::AllowMultiHandler | EventPoolMode::AllowNoHandler);
  pool.Subscribe(1, rec.Make("A"));
  pool.Subscribe(1, rec.Make("B"));
  rec.actions[0] = [&] { pool.Shutdown(); };
  pool.FireNow(nullptr, NumberArgs::Create(1));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"A:0"}));
  pool.FireNow(nullptr, NumberArgs::Create(1));
  EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(EventPoolTest, SenderIsPassedAndReadsNullOnceDestroyedBeforeTheUpdate) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  std::vector<engine::Object*> senders;
  pool.Subscribe(1, Handler(nullptr, &senders, [&](engine::Object* s, GameEventArgs&) { senders.push_back(s); }));
  auto alive = std::make_unique<NumberArgs>();  // any engine object serves as a sender
  auto gone = std::make_unique<NumberArgs>();
  pool.FireNow(alive.get(), NumberArgs::Create(1));
  pool.Fire(alive.get(), NumberArgs::Create(1));
  pool.Fire(gone.get(), NumberArgs::Create(1));
  // Destroyed between Fire and Update. The queued event does not keep its sender alive, so the
  // handler gets null for it and must be ready for that.
  gone.reset();
  pool.Update(0.f, 0.f);
  EXPECT_EQ(senders, (std::vector<engine::Object*>{alive.get(), alive.get(), nullptr}));
}

TEST_F(EventPoolTest, EventsFiredFromOtherThreadsAreAllHandledOnTheUpdatingThread) {
  Pool pool(EventPoolMode::AllowMultiHandler);
  int handled = 0;
  const std::thread::id main = std::this_thread::get_id();
  bool otherThread = false;
  // Plain variables are enough for handled and otherThread as long as handlers run on the thread
  // that calls Update, which is what otherThread checks.
  pool.Subscribe(1, Handler(nullptr, &handled, [&](engine::Object*, GameEventArgs&) {
    ++handled;
    otherThread = otherThread || std::this_thread::get_id() != main;
  }));
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Create runs on the workers too, so arguments are acquired on several threads while Update
      // returns others.
      for (int i = 0; i < kEach; ++i) pool.Fire(nullptr, NumberArgs::Create(1));
    });
  }
  // Updates while the workers are still firing, until 4 x 500 = 2000 events are handled. A lost
  // event would keep this loop from ending.
  while (handled < kThreads * kEach) {
    pool.Update(0.f, 0.f);
    if (handled < kThreads * kEach) std::this_thread::yield();
  }
  for (std::thread& t : threads) t.join();
  // A last pass after the join would push the count above 2000 if an event had been queued twice.
  pool.Update(0.f, 0.f);
  EXPECT_EQ(handled, kThreads * kEach);
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(pool.EventCount(), 0);
}

}  // namespace
