// Raises the lifecycle events from the engine's callbacks, counts frames and
// logs the average frame rate of every minute; once the scripts switch the
// watchdog on, calls the low-frame-rate listeners when the mean over a window
// of whole minutes is at or below a threshold. One lives on the persistent
// "Diagnostic" object; a second removes its own component when it wakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/lifecycle/fixed_size_queue.h"
#include "platform/engine/routine.h"
#include "platform/object/behaviour.h"

namespace Kesh::Engine::Diagnostics {

class LifecycleManager : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  enum class AndroidMemoryWarningLevel {
    TRIM_MEMORY_RUNNING_MODERATE = 5,
    TRIM_MEMORY_RUNNING_LOW = 10,
    TRIM_MEMORY_RUNNING_CRITICAL = 15,
    TRIM_MEMORY_UI_HIDDEN = 20,
    TRIM_MEMORY_BACKGROUND = 40,
    TRIM_MEMORY_MODERATE = 60,
    TRIM_MEMORY_COMPLETE = 80,
  };

  // The live manager, null before the first one wakes.
  static LifecycleManager* Instance();
  static bool IsQuitting();

  // An interval below one minute is taken as one: the window must hold an average.
  void EnableFpsMonitor(float fpsThreshold, int32_t interval);
  void DisableFpsMonitor();
  void DidReceiveMemoryWarning(const std::string& message);

  float averageFps() const { return _averageFps; }
  bool isMonitoringFps() const { return _isMonitoringFps; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine AverageFpsRoutine();

  float _averageFps = 0.0f;
  int32_t _frameCount = 0;
  float _elapsedTime = 0.0f;
  float _fpsThreshold = 30.0f;
  std::unique_ptr<FixedSizeQueue<float>> _fpsQueue;
  bool _isMonitoringFps = false;
  int32_t _monitoredMinutes = 0;
  int32_t _monitorInterval = 0;
  engine::WaitSeconds _waitForMinute{60.0f};
  int lowMemorySubscription_ = 0;
};

}  // namespace Kesh::Engine::Diagnostics
