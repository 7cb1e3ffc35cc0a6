// `Utility`: the framework's static helpers the scripts reach by this name:
// LZMA-alone packing (utility_compress.cpp), the device monitors
// (utility_monitors.cpp) and small helpers (utility_helpers.cpp).
//
// A monitor polls one device state on a routine of EnvHelper::MainBehaviour
// and reports to the listeners registered under ids (per monitor, from 1,
// never reused). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/memory_stream.h"
#include "platform/device/battery_provider.h"
#include "platform/device/reachability_provider.h"
#include "platform/engine/routine.h"
#include "platform/object/transform.h"
#include "platform/particles/particle_system.h"

class Utility {
 public:
  // Identical to GameEngine::Utility's pair (core/crypto/game_engine_utility.h).
  static bool Compress(engine::MemoryStream* input, engine::MemoryStream* output);
  static bool Decompress(engine::MemoryStream* input, engine::MemoryStream* output);

  using BatteryListener = std::function<void(engine::BatteryStatus status, float level)>;
  using PingListener = std::function<void(int32_t milliseconds)>;
  using TimeoutAction = std::function<void()>;
  using ReachabilityListener = std::function<void(engine::NetworkReachability reachability)>;

  // Reports status and level when either changes, polled every second.
  static uint64_t AddBatteryMon(BatteryListener listener);
  // The poll keeps running, also with no listener left.
  static void RemoveBatteryMon(uint64_t id);
  static void StopBatteryMon();

  // Pings PingWatchIP over and over; each round trip goes to every listener,
  // a ping with no answer within kPingTimeoutSeconds to every time-out action.
  static uint64_t AddPing(PingListener listener, TimeoutAction timeout);
  static void RemovePing(uint64_t id);
  static void StopPing();

  // Calls the listener at once with the current reachability, then on changes
  // (polled every second).
  static uint64_t AddTrackNetwork(ReachabilityListener listener);
  static void RemoveTrackNetwork(uint64_t id);
  static void StopTrackNetwork();

  static void RemoveAllMon();

  // Null arguments are logged and change nothing; otherwise re-parents
  // without keeping the world placement and resets the local pose.
  static void SetParent(engine::Transform* from, engine::Transform* parent);
  static bool FileExists(const std::string& path);

  // The system's live particles, as many as it has; none for a null system
  // or one without a live particle.
  static std::optional<std::vector<engine::Particle>> GetParticles(engine::ParticleSystem* ps);
  // Hands the particles to the system; nothing for a null system or an
  // empty list.
  static void SetParticles(engine::ParticleSystem* ps, const std::vector<engine::Particle>* particles);

  // The address the ping loop pings (IP address or host name).
  static inline std::string PingWatchIP;

  static constexpr float kPingTimeoutSeconds = 2.0f;

 private:
  static engine::Routine ItorBattery();
  static engine::Routine ItorPing();
  static engine::Routine TrackNetwork();
  static void ReportPing(int32_t milliseconds);
  static void ReportPingTimeout();

  static inline uint64_t batteryPos = 0;
  static inline engine::BatteryStatus oldBatteryStatus = engine::BatteryStatus::Unknown;
  static inline float oldBatteryLevel = 0.0f;
  static inline engine::RoutineRef corBattery;
  static inline std::map<uint64_t, BatteryListener> dictBatteryFunc;
  static inline engine::RoutineRef corPing;
  static inline uint64_t pingPos = 0;
  static inline std::map<uint64_t, std::pair<PingListener, TimeoutAction>> dictPingFunc;
  static inline engine::NetworkReachability curReachability = engine::NetworkReachability::NotReachable;
  static inline engine::RoutineRef corNetworkingCheck;
  static inline std::map<uint64_t, ReachabilityListener> dictNetworkStatus;
  static inline uint64_t curTrackNetworkPos = 0;
};
