// The performance overlay. The application hub adds one to its object, turns
// it off at once and afterwards only switches it (ApplicationHelper::EnableFPS).
// While enabled it records the profiler stats it shows and listens to the
// three device monitors; three times a second it rebuilds its text, which
// every GUI pass draws at the top left of the safe area.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "diagnostics/frame_timing_capture.h"
#include "platform/device/battery_provider.h"
#include "platform/device/reachability_provider.h"
#include "platform/engine/frame_statistics.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/profiling/profiler_recorder.h"

class Fps : public engine::GuiBehaviour {
 public:
  static void RegisterType();
  // The stats behind the lines that name no stat of the engine's own.
  static constexpr const char* kUiParticleRefreshStat = "UIParticleRenderer.Refresh";
  static constexpr const char* kUiParticleCountStat = "UIParticleRenderer.ParticleCount";
  static constexpr const char* kUiSkeletonUpdateStat = "UISkeleton.Update";
  static constexpr const char* kUiSkeletonLateUpdateStat = "UISkeleton.LateUpdate";
  static constexpr const char* kWorldSkeletonUpdateStat = "WorldSkeleton.Update";
  static constexpr const char* kWorldSkeletonLateUpdateStat = "WorldSkeleton.LateUpdate";
  static constexpr const char* kCameraRenderStat = engine::FrameStatistics::kCameraRenderStat;

  const std::string& networkStatus() const { return networkStatus_; }
  const std::string& pingStatus() const { return pingStatus_; }
  const std::string& batteryStatus() const { return batteryStatus_; }
  const std::string& batteryVal() const { return batteryVal_; }
  const std::string& showInfo() const { return showInfo_; }
  const FrameTimingCapture& frameTimings() const { return timings_; }

  // What the listeners write, for a reachability and a battery reading.
  static std::string NetworkText(engine::NetworkReachability reachability);
  static void BatteryTexts(engine::BatteryStatus status, float level, std::string& statusText,
                           std::string& levelText);
  // A byte count in B, KB, MB or GB.
  static std::string FriendlySize(int64_t bytes);

  void OnGUI() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum Recorder {
    kMainThread, kSystemMemory, kGcMemory, kDrawCalls, kVerts, kTris, kBatches, kSavedBatches,
    kSkinnedMesh, kSetPassCalls, kShadowCasters, kParticleRefresh, kParticleCount,
    kUiSkeletonUpdate, kUiSkeletonLateUpdate, kWorldSkeletonUpdate, kWorldSkeletonLateUpdate,
    kCameraRender, kRecorderCount
  };
  static constexpr int kMainThreadSamples = 4;

  void RebuildInfo();
  double MainThreadAverage() const;
  int64_t Last(Recorder r) const { return recorders_[r].LastValue(); }

  float updateInterval = 0.33333f;
  float passed = 0.0f;
  std::array<engine::ProfilerRecorder, kRecorderCount> recorders_;
  std::string deviceModel_, deviceName_, graphicsMemorySize_, graphicsName_, maxTextureSize_,
      systemMemorySize_, graphicsDeviceType_, graphicsDeviceVendor_;
  std::string networkStatus_;
  std::string pingStatus_;
  std::string batteryStatus_;
  std::string batteryVal_;
  uint64_t networkId_ = 0;
  uint64_t pingId_ = 0;
  uint64_t batteryId_ = 0;
  std::string showInfo_;
  FrameTimingCapture timings_;
  bool safeAreaRead_ = false;
  glm::vec2 vecSA{0.0f};
};
