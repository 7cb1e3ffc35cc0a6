/*
 * Drives the polls behind Utility's battery, network and ping listeners with fake devices and
 * hand-stepped frames, so that each report can be tied to a tick. A test sets what a fake will
 * answer, registers listeners, lets time pass and compares what was heard with the fakes' counters
 * of reads, started pings and released pings. The polls need EnvHelper::MainBehaviour, which the
 * fixture points at a fresh Behaviour for each test. Utility's registrations and PingWatchIP are
 * static and would outlast a test, so teardown clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/env_helper.h"
#include "core/utility/utility.h"
#include "platform/device/device_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"

namespace {

using engine::BatteryStatus;
using engine::NetworkReachability;
using testing_support::ConsoleCapture;

class DeviceMonitors : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fakes = std::make_unique<testing_support::DeviceFakes>();
    battery = fakes->battery;
    reach = fakes->reach;
    host = engine::SceneObject::Create("Application")->AddComponent<engine::Behaviour>();
    // With a null behaviour here AddBatteryMon logs a warning instead of starting a poll, see
    // WithoutAMainBehaviourTheMonitorsCannotPoll.
    EnvHelper::MainBehaviour = host;
  }
  void TearDown() override {
    // Monitors stop first, while the behaviour and the fakes still exist; the reverse order would
    // leave running polls without either.
    Utility::RemoveAllMon();
    Utility::PingWatchIP.clear();
    EnvHelper::MainBehaviour = nullptr;
    fakes.reset();
    EngineTest::TearDown();
  }

  // Frames of 0.25 s of game time.
  static void Advance(float seconds) {
    // The margin keeps a length that lands a hair above a multiple of 0.25 from costing an extra
    // frame. Advance(1) ticks at t = 0, 0.25, 0.5 and 0.75; other lengths round up to whole
    // frames, and zero ticks nothing.
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) engine::Engine::Tick(0.25f);
  }

  std::unique_ptr<testing_support::DeviceFakes> fakes;
  // Borrowed from fakes, so battery and reach must not be used once TearDown has reset it.
  testing_support::FakeBattery* battery = nullptr;
  testing_support::FakeReachability* reach = nullptr;
  testing_support::PingScript& ping() { return fakes->ping; }
  engine::Behaviour* host = nullptr;
};

// One callback's arguments as a value, so that whole report lists compare with ==. Levels are
// compared exactly, which works because the tests expect the same float literals they feed in.
struct BatteryReport {
  BatteryStatus status;
  float level;
  bool operator==(const BatteryReport&) const = default;
};

TEST_F(DeviceMonitors, BatteryReportsOnlyChangesAndKeepsPollingWithoutListeners) {
  battery->now = {BatteryStatus::Discharging, 0.37f};
  std::vector<BatteryReport> first, second;
  // No poll runs yet, so this call starts one and its first step reports before the call returns.
  const uint64_t a = Utility::AddBatteryMon([&](BatteryStatus s, float l) { first.push_back({s, l}); });
  EXPECT_EQ(first, (std::vector<BatteryReport>{{BatteryStatus::Discharging, 0.37f}}));  // within the call
  const uint64_t b = Utility::AddBatteryMon([&](BatteryStatus s, float l) { second.push_back({s, l}); });
  EXPECT_EQ(b, a + 1);
  Advance(3);
  EXPECT_TRUE(second.empty()) << "nothing changed since the last report";

  // Only the status differs from the last report, which is enough to count as a change.
  battery->now = {BatteryStatus::Charging, 0.37f};
  Advance(1);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second, (std::vector<BatteryReport>{{BatteryStatus::Charging, 0.37f}}));

  Utility::RemoveBatteryMon(a);
  Utility::RemoveBatteryMon(b);
  // Taken after both removals, so an equal count later means that no read happened in between.
  // That the poll still runs shows below, where a new listener is not served within its own call.
  const int reads = battery->reads;
  battery->now = {BatteryStatus::Full, 1.0f};
  Advance(3);
  EXPECT_EQ(battery->reads, reads) << "no listener: the poll runs without reading";

  std::vector<BatteryReport> third;
  const uint64_t c = Utility::AddBatteryMon([&](BatteryStatus s, float l) { third.push_back({s, l}); });
  EXPECT_EQ(c, b + 1);
  EXPECT_TRUE(third.empty()) << "the running poll reads at its next step";
  Advance(1);
  EXPECT_EQ(third, (std::vector<BatteryReport>{{BatteryStatus::Full, 1.0f}}));

  // Stopping ends the poll itself, so the change to 0.5 reaches nobody and third keeps its single
  // report.
  Utility::StopBatteryMon();
  battery->now = {BatteryStatus::Discharging, 0.5f};
  Advance(2);
  EXPECT_EQ(third.size(), 1u);
  // A null callback is accepted and takes an id like a real one.
  EXPECT_EQ(Utility::AddBatteryMon(nullptr), c + 1) << "ids are never reused";
}

TEST_F(DeviceMonitors, ReachabilityCallsAtOnceThenOnChanges) {
  reach->now = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<NetworkReachability> a;
  const uint64_t ida = Utility::AddTrackNetwork([&](NetworkReachability r) { a.push_back(r); });
  // At once, then from the new poll's first step (its remembered value starts at not reachable).
  EXPECT_EQ(a, (std::vector<NetworkReachability>(2, NetworkReachability::ReachableViaLocalAreaNetwork)));

  std::vector<NetworkReachability> b;
  const uint64_t idb = Utility::AddTrackNetwork([&](NetworkReachability r) { b.push_back(r); });
  EXPECT_EQ(idb, ida + 1);
  EXPECT_EQ(b.size(), 1u) << "the poll runs already: only the direct call";
  Advance(2);
  // Two seconds without a change add nothing to the two calls a already had.
  EXPECT_EQ(a.size(), 2u);

  reach->now = NetworkReachability::NotReachable;
  Advance(1);
  EXPECT_EQ(a.back(), NetworkReachability::NotReachable);
  EXPECT_EQ(b, (std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork,
                                                  NetworkReachability::NotReachable}));

  Utility::RemoveTrackNetwork(ida);
  Utility::RemoveTrackNetwork(idb);  // the last one stops the poll
  // Unlike the battery poll, which runs on without reading, this one ends with its last listener.
  // That is why the listener added below starts a new poll.
  const int reads = reach->reads;
  Advance(3);
  EXPECT_EQ(reach->reads, reads);

  std::vector<NetworkReachability> c;
  Utility::AddTrackNetwork([&](NetworkReachability r) { c.push_back(r); });
  EXPECT_EQ(c.size(), 1u) << "not reachable: the new poll's first step sees no change";
}

TEST_F(DeviceMonitors, ListenersAddedOrRemovedDuringAReportAndAFailingListener) {
  battery->now = {BatteryStatus::Discharging, 0.61f};
  int first = 0, second = 0, late = 0;
  uint64_t second_id = 0;
  ConsoleCapture capture;
  Utility::AddBatteryMon([&](BatteryStatus, float) {
    ++first;
    // The list is edited on the second call because second_id is still 0 during the first, which
    // happens inside this very registration.
    if (first == 2) {
      Utility::RemoveBatteryMon(second_id);
      Utility::AddBatteryMon([&](BatteryStatus, float) { ++late; });
    }
    // Thrown on every call and after the edits, so each report also has to get past a failure.
    throw std::runtime_error("listener bug");
  });
  second_id = Utility::AddBatteryMon([&](BatteryStatus, float) { ++second; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "listener bug"), 1);

  // Each step of 0.01 provokes one report: levels 0.61, 0.60 and 0.59 bring first to 1, 2 and 3.
  battery->now = {BatteryStatus::Discharging, 0.60f};
  Advance(1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0) << "removed by the first listener before its turn";
  EXPECT_EQ(late, 0) << "added during the report: hears the next one";

  battery->now = {BatteryStatus::Discharging, 0.59f};
  Advance(1);
  EXPECT_EQ(first, 3) << "a failing listener does not end the poll";
  EXPECT_EQ(late, 1);
}

TEST_F(DeviceMonitors, PingReportsRoundTripsAndTimesOutUnansweredPings) {
  // The address has to be in place before AddPing, which starts the first ping within the call.
  Utility::PingWatchIP = "127.0.0.1";
  std::vector<int> times;
  int timeouts = 0;
  const uint64_t id = Utility::AddPing([&](int32_t ms) { times.push_back(ms); }, [&] { ++timeouts; });
  EXPECT_EQ(ping().started, 1);
  EXPECT_EQ(ping().last_address, "127.0.0.1");
  // The ping stays open for half a second first, so the answer is found by a later step of the
  // loop and not by the call that started it.
  Advance(0.5f);
  ping().done = true;
  ping().time = 12;
  Advance(0.5f);
  EXPECT_EQ(times, (std::vector<int>{12}));
  EXPECT_EQ(ping().released, 1);
  Advance(1.5f);
  EXPECT_EQ(ping().started, 2) << "the next ping follows a second after the answer";

  // No answer: the time-out comes after 2 s and the loop goes on.
  Advance(ping().started_at + 1.75f - engine::Time::unscaledTime());
  // Unscaled time now stands about 1.75 s after the second ping began, a quarter second short of
  // the limit. Two more frames bring it to 2.25 s, past the limit.
  EXPECT_EQ(timeouts, 0);
  Advance(0.5f);
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(ping().released, 2);
  Advance(1.5f);
  EXPECT_EQ(ping().started, 3);

  // A ping that reports no answer is a time-out at once.
  ping().done = true;
  ping().time = -1;
  Advance(0.5f);
  EXPECT_EQ(timeouts, 2);
  // The -1 raised timeouts only; times still holds nothing but the 12.
  EXPECT_EQ(times.size(), 1u);

  Utility::RemovePing(id);
  // With its only pair removed the loop ends, so five seconds, enough for several pings, start
  // none.
  const int started = ping().started;
  Advance(5);
  EXPECT_EQ(ping().started, started);
}

TEST_F(DeviceMonitors, PingIdsStoppingAndReleaseOfAPingInFlight) {
  const uint64_t a = Utility::AddPing(nullptr, nullptr);
  const uint64_t b = Utility::AddPing(nullptr, nullptr);
  EXPECT_EQ(b, a + 1);
  // Both pairs share one loop, so the second AddPing starts no ping of its own.
  EXPECT_EQ(ping().started, 1);
  Utility::StopPing();
  EXPECT_EQ(ping().released, 1) << "the ping in flight goes with the loop";
  // Ids carry on across a stop, and the new loop starts its ping at once, which makes two.
  EXPECT_EQ(Utility::AddPing(nullptr, nullptr), b + 1);
  EXPECT_EQ(ping().started, 2);

  // Removing an id that is not registered still stops the loop when no pair is left.
  Utility::StopPing();
  const uint64_t c = Utility::AddPing(nullptr, nullptr);
  Utility::RemovePing(c);
  Utility::RemovePing(c + 100);
  // Read after the removals, so the ping that the last AddPing started is already counted.
  const int started = ping().started;
  Advance(5);
  EXPECT_EQ(ping().started, started);
}

TEST_F(DeviceMonitors, PausedGameTimeStretchesThePollsButNotThePingTimeOut) {
  int timeouts = 0;
  Utility::AddPing(nullptr, [&] { ++timeouts; });
  engine::Time::set_timeScale(0.0f);
  // Twelve frames at scale 0 add 12 x 0.25 = 3 s of unscaled time but no game time, which puts the
  // ping past its 2 s limit. The frame at normal scale then lets the loop act on it.
  for (int i = 0; i < 12; ++i) engine::Engine::Tick(0.25f);
  engine::Time::set_timeScale(1.0f);
  Advance(0.25f);
  EXPECT_EQ(timeouts, 1) << "three seconds of unscaled time have passed";
}

TEST_F(DeviceMonitors, RemoveAllMonStopsEveryPoll) {
  reach->now = NetworkReachability::ReachableViaCarrierDataNetwork;
  battery->now = {BatteryStatus::Charging, 0.73f};
  Utility::AddBatteryMon(nullptr);
  Utility::AddTrackNetwork(nullptr);
  Utility::AddPing(nullptr, nullptr);
  Utility::RemoveAllMon();
  // Starting the polls has already read the devices and started a ping, so the counts are taken
  // after the stop and must not be expected to be zero.
  const int b = battery->reads, r = reach->reads, p = ping().started;
  Advance(4);
  EXPECT_EQ(battery->reads, b);
  EXPECT_EQ(reach->reads, r);
  EXPECT_EQ(ping().started, p);
}

TEST_F(DeviceMonitors, WithoutAMainBehaviourTheMonitorsCannotPoll) {
  EnvHelper::MainBehaviour = nullptr;
  ConsoleCapture capture;
  Utility::AddBatteryMon(nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "no main behaviour"), 1);
  EnvHelper::MainBehaviour = host;
  battery->now = {BatteryStatus::NotCharging, 0.11f};
  int heard = 0;
  Utility::AddBatteryMon([&](BatteryStatus, float) { ++heard; });
  EXPECT_EQ(heard, 1) << "the next register call starts the poll";
}

TEST_F(DeviceMonitors, SetParentResetsTheLocalPoseAndRefusesNulls) {
  auto* parent = engine::SceneObject::Create("parent");
  auto* child = engine::SceneObject::Create("child");
  // A non-zero pose on both sides makes the reset visible: keeping the world position would have
  // given the child a local position of (-4, 2, 3) instead of zero.
  parent->transform()->set_localPosition({5, 0, 0});
  child->transform()->set_localPosition({1, 2, 3});
  child->transform()->set_localScale({2, 2, 2});
  Utility::SetParent(child->transform(), parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), glm::vec3(0));
  EXPECT_EQ(child->transform()->localScale(), glm::vec3(1));
  ConsoleCapture capture;
  // A null on either side logs its own warning and changes nothing; the child keeps the parent it
  // got above.
  Utility::SetParent(nullptr, parent->transform());
  Utility::SetParent(child->transform(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "SetParent from is null"), 1);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "SetParent parent is null"), 1);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_FALSE(Utility::FileExists(NOX_SOURCE_DIR "/no-such-file"));
  EXPECT_TRUE(Utility::FileExists(NOX_SOURCE_DIR "/CMakeLists.txt"));
  // A directory exists but is not a file, so the answer is false, as for a missing path.
  EXPECT_FALSE(Utility::FileExists(NOX_SOURCE_DIR));
}

TEST_F(DeviceMonitors, ScriptListenersFailingOrOfAClosedEnvironmentDoNotStopThePolls) {
  battery->now = {BatteryStatus::Charging, 0.42f};
  reach->now = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Cleared so that the address read back below can only have come from the script.
  Utility::PingWatchIP.clear();
  auto env = std::make_unique<engine::lua::LuaEnv>();
  // Each listener appends a marker to seen. The battery one then raises an error during its own
  // registration, so the calls after it show that the script carries on.
  ASSERT_TRUE(env->DoString(R"(
    seen = {}
    Utility.PingWatchIP = "127.0.0.1"
    battery = Utility.AddBatteryMon(function(status, level) seen[#seen + 1] = status .. "@" .. level; error("boom") end)
    net = Utility.AddTrackNetwork(function(r) seen[#seen + 1] = "net" .. r end)
    pingId = Utility.AddPing(function(ms) seen[#seen + 1] = "ping" .. ms end, function() seen[#seen + 1] = "timeout" end)
  )"));
  EXPECT_EQ(Utility::PingWatchIP, "127.0.0.1");
  ping().done = true;
  ping().time = 7;
  Advance(0.5f);
  auto seen = env->DoString("return table.concat(seen, ',')");
  ASSERT_TRUE(seen);
  // The level is 0.42f widened to a double and printed with 14 digits. net2 appears twice: once
  // from the direct call and once from the new poll's first step.
  EXPECT_EQ(seen->at(0).AsString(), "1@0.41999998688698,net2,net2,ping7");
  EXPECT_EQ(env->DoString("return battery + 1 == Utility.AddBatteryMon(nil)")->at(0).AsBool(), true);

  env.reset();  // the scripts restart; their listeners stay registered but are dead
  ConsoleCapture capture;
  battery->now = {BatteryStatus::Full, 1.0f};
  // Both values change so that the dead battery and network listeners are due a report, which must
  // not log an exception.
  reach->now = NetworkReachability::NotReachable;
  int native = 0;
  // The battery poll is already running, so native hears its one report at a later step, though
  // the dead script listeners were registered before it.
  Utility::AddBatteryMon([&](BatteryStatus, float) { ++native; });
  Advance(2.5f);
  EXPECT_EQ(native, 1);
  EXPECT_EQ(capture.Count(engine::LogType::Exception), 0);
}

}  // namespace
