/*
 * Polls battery, ping and network reachability and passes the results to registered listeners.
 * Each kind has a map of listeners keyed by an id from a counter, and one routine on the main
 * behaviour whose handle is kept. An Add call stores the listener and starts the routine when the
 * handle is empty; the routine reads the device and calls the listeners one by one through Report
 * and Guarded. Battery and reachability polls report only a changed reading, while ping reports
 * the outcome of each round. A Stop call clears the map and ends the routine, and a later Add
 * starts a new one.
 */
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/config/env_helper.h"
#include "core/timer/yielders.h"
#include "core/utility/utility.h"
#include "platform/console/console.h"
#include "platform/device/device_services.h"
#include "platform/engine/time.h"

namespace {

// A listener that fails is logged and the monitor goes on.
template <class Fn>
void Guarded(const char* monitor, uint64_t id, const Fn& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Console::Exception(std::string("Utility: ") + monitor + " listener " + std::to_string(id) +
                               " failed: " + e.what() + "; the monitor goes on");
  } catch (...) {
    engine::Console::Exception(std::string("Utility: ") + monitor + " listener " + std::to_string(id) +
                               " failed; the monitor goes on");
  }
}

// Each report walks a snapshot of the ids, so listeners may add or remove
// listeners (themselves included) while it runs; one added meanwhile hears
// the next report, one removed meanwhile hears nothing more.
template <class Map, class Call>
void Report(const char* monitor, const Map& listeners, const Call& call) {
  std::vector<uint64_t> ids;
  ids.reserve(listeners.size());
  for (const auto& entry : listeners) ids.push_back(entry.first);
  for (uint64_t id : ids) {
    auto it = listeners.find(id);
    if (it == listeners.end()) continue;
    const auto listener = it->second;  // a copy outlives its own removal
    Guarded(monitor, id, [&] { call(listener); });
  }
}

// An empty handle comes back when there is no host. The listener stays registered in that case,
// and the next Add of its kind tries again because the handle is still empty.
engine::RoutineRef StartPoll(const char* monitor, engine::Routine routine) {
  engine::Behaviour* host = EnvHelper::MainBehaviour.Get();
  if (!host) {
    engine::Console::Warning(std::string("Utility: the ") + monitor +
                             " monitor cannot poll: there is no main behaviour to run it on");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

// The handle is emptied even when the host is gone; otherwise the next Add would take the poll for
// running and not start one.
void StopPoll(engine::RoutineRef& poll) {
  if (!poll) return;
  if (engine::Behaviour* host = EnvHelper::MainBehaviour.Get()) host->StopRoutine(poll);
  poll = {};
}

}  // namespace

uint64_t Utility::AddBatteryMon(BatteryListener listener) {
  const uint64_t id = ++batteryPos;
  dictBatteryFunc[id] = std::move(listener);
  if (!corBattery) corBattery = StartPoll("battery", ItorBattery());
  return id;
}

// The poll goes on with an empty map: ItorBattery then skips the reading and looks again a second
// later. StopBatteryMon is what ends it.
void Utility::RemoveBatteryMon(uint64_t id) { dictBatteryFunc.erase(id); }

void Utility::StopBatteryMon() {
  dictBatteryFunc.clear();
  StopPoll(corBattery);
}

engine::Routine Utility::ItorBattery() {
  while (true) {
    if (!dictBatteryFunc.empty()) {
      const engine::BatteryReading now = engine::DeviceServices::Battery().Read();
      // A change in either value is enough. StopBatteryMon leaves the last reading in place, so a
      // restarted poll stays quiet until a reading differs from it.
      if (now.status != oldBatteryStatus || now.level != oldBatteryLevel) {
        oldBatteryStatus = now.status;
        oldBatteryLevel = now.level;
        Report("battery", dictBatteryFunc, [&](const BatteryListener& f) {
          if (f) f(now.status, now.level);
        });
      }
    }
    co_await Yielders::WaitForSeconds(1.0f);
  }
}

uint64_t Utility::AddPing(PingListener listener, TimeoutAction timeout) {
  const uint64_t id = ++pingPos;
  dictPingFunc[id] = {std::move(listener), std::move(timeout)};
  if (!corPing) corPing = StartPoll("ping", ItorPing());
  return id;
}

void Utility::RemovePing(uint64_t id) {
  dictPingFunc.erase(id);
  if (dictPingFunc.empty()) StopPing();
}

void Utility::StopPing() {
  dictPingFunc.clear();
  StopPoll(corPing);
}

void Utility::ReportPing(int32_t milliseconds) {
  Report("ping", dictPingFunc, [&](const std::pair<PingListener, TimeoutAction>& pair) {
    if (pair.first) pair.first(milliseconds);
  });
}

void Utility::ReportPingTimeout() {
  Report("ping time-out", dictPingFunc, [](const std::pair<PingListener, TimeoutAction>& pair) {
    if (pair.second) pair.second();
  });
}

engine::Routine Utility::ItorPing() {
  while (true) {
    while (dictPingFunc.empty()) co_await Yielders::WaitForSeconds(1.0f);
    // A local of the routine: stopping the loop releases a ping in flight.
    std::unique_ptr<engine::PingRequest> ping = engine::DeviceServices::Ping().Start(PingWatchIP);
    const float started = engine::Time::unscaledTime();
    co_await engine::NextFrame{};
    while (true) {
      // Tested before the time-out, so an answer found on the same step as the deadline still
      // counts as an answer.
      if (ping->IsDone()) {
        const int time = ping->Time();
        // A finished request with a negative time is reported as a time-out; 0 is a valid answer.
        if (time >= 0) {
          ReportPing(time);
        } else {
          ReportPingTimeout();
        }
        co_await engine::NextFrame{};
        break;
      }
      // Unscaled: an unanswered ping is measured against the clock the
      // player sees, not the game's slowed or paused time.
      if (engine::Time::unscaledTime() - started >= kPingTimeoutSeconds) {
        ReportPingTimeout();
        break;
      }
      co_await Yielders::WaitForSeconds(0.1f);
    }
    // Released before the pause, so a finished or abandoned ping is not held for the second until
    // the next round.
    ping.reset();
    co_await Yielders::WaitForSeconds(1.0f);
  }
}

// A newcomer hears the current state at once, without waiting for a change. Guarded keeps a throw
// from that call away from the caller, so the listener is stored either way.
uint64_t Utility::AddTrackNetwork(ReachabilityListener listener) {
  const uint64_t id = ++curTrackNetworkPos;
  if (listener) {
    const engine::NetworkReachability now = engine::DeviceServices::Reachability().Read();
    Guarded("reachability", id, [&] { listener(now); });
  }
  dictNetworkStatus[id] = std::move(listener);
  if (!corNetworkingCheck) {
    // A new poll compares against NotReachable: if the device is online, its first reading is
    // reported, also to the listener just told above; if it is offline, nothing is reported until
    // that changes.
    curReachability = engine::NetworkReachability::NotReachable;
    corNetworkingCheck = StartPoll("reachability", TrackNetwork());
  }
  return id;
}

void Utility::RemoveTrackNetwork(uint64_t id) {
  dictNetworkStatus.erase(id);
  if (dictNetworkStatus.empty()) StopTrackNetwork();
}

void Utility::StopTrackNetwork() {
  dictNetworkStatus.clear();
  StopPoll(corNetworkingCheck);
}

engine::Routine Utility::TrackNetwork() {
  while (true) {
    if (!dictNetworkStatus.empty()) {
      const engine::NetworkReachability now = engine::DeviceServices::Reachability().Read();
      if (now != curReachability) {
        Report("reachability", dictNetworkStatus, [&](const ReachabilityListener& f) {
          if (f) f(now);
        });
        // Report catches what the listeners throw, so a failing one cannot skip this line and have
        // the same change reported again a second later.
        curReachability = now;
      }
    }
    co_await Yielders::WaitForSeconds(1.0f);
  }
}

void Utility::RemoveAllMon() {
  StopBatteryMon();
  StopPing();
  StopTrackNetwork();
}
