/*
 * Exercises the static registry of lifecycle handlers without an engine: handlers append a word to
 * a shared list, a trigger runs them, and the list is compared for both content and order.
 * Ordinary events identify a handler by an owner address, and low framerate listeners by a string
 * key. The two differ on a repeated add, which moves an ordinary handler to the end but replaces a
 * listener where it stands. Changes made by handlers while a trigger is running are covered for
 * both kinds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/lifecycle/lifecycle_manager_events.h"
#include "support/console_capture.h"

using Kesh::Engine::Diagnostics::LifecycleManagerEvents;

namespace {

class LifecycleEventsTest : public ::testing::Test {
 protected:
  // The registry is static and the handlers capture this fixture, so any left registered would
  // point at a destroyed object in the next test.
  void TearDown() override { LifecycleManagerEvents::ResetForTests(); }
  std::vector<std::string> calls;
  int a = 0, b = 0, c = 0;  // their addresses name the handlers
};

TEST_F(LifecycleEventsTest, SubscribingTwiceKeepsOneSubscriptionAtTheEnd) {
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&a, [&] { calls.push_back("a"); });
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&b, [&] { calls.push_back("b"); });
  // The address is already known, so the old subscription is dropped and the new one appended: a,
  // b, a ends as b, a.
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&a, [&] { calls.push_back("a"); });
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
  LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(&b);
  // This address was never subscribed, and removing it must change nothing.
  LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(&c);
  calls.clear();
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// One address serves three events here, which works because each event keeps a list of its own.
// The update trigger at the end finds no handler and adds nothing to the list.
TEST_F(LifecycleEventsTest, EachEventReachesOnlyItsOwnHandlers) {
  LifecycleManagerEvents::AddLifecycleQuitEvent(&a, [&] { calls.push_back("quit"); });
  LifecycleManagerEvents::AddApplicationPauseEvent(&a, [&](bool p) { calls.push_back(p ? "pause" : "resume"); });
  LifecycleManagerEvents::AddDidReceiveMemoryWarningEvent(&a, [&] { calls.push_back("memory"); });
  LifecycleManagerEvents::TriggerApplicationPauseEvent(true);
  LifecycleManagerEvents::TriggerApplicationPauseEvent(false);
  LifecycleManagerEvents::TriggerDidReceiveMemoryWarningEvent();
  LifecycleManagerEvents::TriggerLifecycleQuitEvent();
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "memory", "quit"}));
}

TEST_F(LifecycleEventsTest, HandlersChangingTheListDuringACallAreSafe) {
  // While it runs, this handler removes itself, removes b, which is still waiting its turn, and
  // adds c. The removal takes effect at once, so b is skipped, whereas c waits for the next
  // trigger. The running function must outlive its own removal, since it goes on to add c.
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&a, [&] {
    calls.push_back("a");
    LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(&a);
    LifecycleManagerEvents::RemoveLifecycleUpdatedEvent(&b);
    LifecycleManagerEvents::AddLifecycleUpdatedEvent(&c, [&] { calls.push_back("c"); });
  });
  LifecycleManagerEvents::AddLifecycleUpdatedEvent(&b, [&] { calls.push_back("b"); });
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << "a handler removed during the call does not run";
  calls.clear();
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST_F(LifecycleEventsTest, AFailingHandlerIsReportedAndTheOthersStillRun) {
  testing_support::ConsoleCapture capture;
  // The failing handler is registered first, so b runs only if the exception is caught around the
  // single handler and not around the whole loop.
  LifecycleManagerEvents::AddLifecycleQuitEvent(&a, [] { throw std::runtime_error("boom"); });
  LifecycleManagerEvents::AddLifecycleQuitEvent(&b, [&] { calls.push_back("b"); });
  LifecycleManagerEvents::TriggerLifecycleQuitEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(capture.Count(engine::LogType::Error, "LifecycleQuitEvent: a handler failed: boom"), 1);
}

TEST_F(LifecycleEventsTest, LowFramerateListenersAreKeyedAndReplacedInPlace) {
  EXPECT_EQ(LifecycleManagerEvents::AddLowFramerateEventListener("function: 1", [&] { calls.push_back("1"); }),
            "function: 1");
  LifecycleManagerEvents::AddLowFramerateEventListener("function: 2", [&] { calls.push_back("2"); });
  // Reusing the key swaps the function but keeps its place, so the result is 1b, 2 and not 2, 1b.
  LifecycleManagerEvents::AddLowFramerateEventListener("function: 1", [&] { calls.push_back("1b"); });
  LifecycleManagerEvents::TriggerLowFramerateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"1b", "2"}));
  LifecycleManagerEvents::RemoveLowFramerateEventListener("function: 1");
  // The second removal finds no such key and must be harmless.
  LifecycleManagerEvents::RemoveLowFramerateEventListener("function: 1");
  calls.clear();
  LifecycleManagerEvents::TriggerLowFramerateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"2"}));
}

TEST_F(LifecycleEventsTest, ListenerAddingAnotherDuringTheCallIsSafe) {
  LifecycleManagerEvents::AddLowFramerateEventListener("k1", [&] {
    calls.push_back("k1");
    LifecycleManagerEvents::AddLowFramerateEventListener("k2", [&] { calls.push_back("k2"); });
    LifecycleManagerEvents::RemoveLowFramerateEventListener("k1");
  });
  // The first trigger runs k1 alone, although k2 is added during it, and the second runs k2 alone
  // because k1 has removed itself. Had k2 joined the first pass, the list would hold it twice.
  LifecycleManagerEvents::TriggerLowFramerateEvent();
  LifecycleManagerEvents::TriggerLowFramerateEvent();
  EXPECT_EQ(calls, (std::vector<std::string>{"k1", "k2"}));
}

}  // namespace
