/*
 * Turns engine callbacks on one scene-surviving component into lifecycle events, and watches the
 * frame rate. Update counts frames and seconds, which a routine begun in Start averages and resets
 * after each wait. While monitoring is on, the averages also enter a queue whose mean is compared
 * with a threshold once per interval. EnableFpsMonitor creates that queue, and the monitoring flag
 * keeps the routine away from it until then.
 */
#include "core/lifecycle/lifecycle_manager.h"

#include <algorithm>

#include "core/lifecycle/lifecycle_manager_events.h"
#include "platform/console/console.h"
#include "platform/device/low_memory_notice.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/text/format.h"


namespace Kesh::Engine::Diagnostics {
namespace {
engine::Handle<LifecycleManager> g_instance;
bool g_isQuitting = false;
}  // namespace

LifecycleManager* LifecycleManager::Instance() { return g_instance.Get(); }
bool LifecycleManager::IsQuitting() { return g_isQuitting; }

void LifecycleManager::Awake() {
  if (LifecycleManager* first = g_instance.Get(); first && first != this) {
    // Disabled too, so it never starts or ticks before the deferred destroy.
    set_enabled(false);
    Destroy(this);
    return;
  }
  sceneObject()->set_surviveSceneLoad(true);
  g_instance = this;
  engine::Handle<LifecycleManager> self(this);
  // Captures a handle instead of this, so a notice that finds the manager gone does nothing.
  lowMemorySubscription_ = engine::LowMemoryNotice::Subscribe([self] {
    if (LifecycleManager* manager = self.Get()) manager->DidReceiveMemoryWarning("low memory");
  });
}

void LifecycleManager::OnDestroy() {
  // A duplicate leaves Awake before subscribing, so it has nothing to remove here.
  if (lowMemorySubscription_) engine::LowMemoryNotice::Unsubscribe(lowMemorySubscription_);
}

void LifecycleManager::Start() { StartRoutine(AverageFpsRoutine()); }

void LifecycleManager::Update() {
  LifecycleManagerEvents::TriggerLifecycleUpdateEvent();
  ++_frameCount;
  _elapsedTime += engine::Time::deltaTime();
}

engine::Routine LifecycleManager::AverageFpsRoutine() {
  for (;;) {
    co_await _waitForMinute;
    _averageFps = static_cast<float>(_frameCount) / _elapsedTime;
    engine::Console::Log(engine::Format("Average FPS: {0}", _averageFps));
    // Reset before the monitoring test, so unmonitored minutes do not run into the next average.
    _frameCount = 0;
    _elapsedTime = 0.0f;
    if (!_isMonitoringFps) continue;
    ++_monitoredMinutes;
    _fpsQueue->Enqueue(_averageFps);
    // With an interval of 3 and averages 20, 25 and 30, the third minute tests a mean of 25, and a
    // threshold of 25 triggers the event. The queue is not emptied, but three more minutes replace
    // all its values before the next test.
    if (_monitoredMinutes >= _monitorInterval) {
      _monitoredMinutes = 0;
      // A mean that is not a number fails this test and never triggers.
      if (FixedSizeQueueExtensions::Average(*_fpsQueue) <= _fpsThreshold) {
        LifecycleManagerEvents::TriggerLowFramerateEvent();
      }
    }
  }
}

void LifecycleManager::EnableFpsMonitor(float fpsThreshold, int32_t interval) {
  _fpsThreshold = fpsThreshold;
  // An interval of 0 or -5 becomes 1, which also keeps the queue's capacity above zero; a queue of
  // capacity 0 would drop every average.
  _monitorInterval = std::max(1, interval);
  _monitoredMinutes = 0;
  _isMonitoringFps = true;
  _fpsQueue = std::make_unique<FixedSizeQueue<float>>(_monitorInterval);
}

void LifecycleManager::DisableFpsMonitor() { _isMonitoringFps = false; }

void LifecycleManager::DidReceiveMemoryWarning(const std::string&) {
  LifecycleManagerEvents::TriggerDidReceiveMemoryWarningEvent();
}

void LifecycleManager::OnApplicationQuit() {
  // Set before the event, so quit handlers that read IsQuitting already see true.
  g_isQuitting = true;
  LifecycleManagerEvents::TriggerLifecycleQuitEvent();
}

void LifecycleManager::OnApplicationPause(bool paused) { LifecycleManagerEvents::TriggerApplicationPauseEvent(paused); }

}  // namespace Kesh::Engine::Diagnostics

void Kesh::Engine::Diagnostics::LifecycleManager::RegisterType() {
  NOX_COMPONENT(Kesh::Engine::Diagnostics::LifecycleManager, "Kesh.Engine.Diagnostics.LifecycleManager",
                engine::Behaviour);
}
