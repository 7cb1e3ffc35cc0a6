// A component with an enabled switch and the engine's callbacks.
//
// Lifecycle, as the frame loop runs it:
// - Awake once, when the component is on an object active in the hierarchy
//   (at once when added to one, else at the object's first activation), even
//   if the behaviour itself is disabled.
// - OnEnable / OnDisable whenever "enabled and object active in hierarchy"
//   turns on / off, activation cascades and destroy included.
// - Start once, at the beginning of the first frame in which the behaviour is
//   enabled (one added during a frame starts in the next), before its first
//   FixedUpdate or Update.
// - FixedUpdate per fixed step, Update, LateUpdate per frame while enabled.
// - OnDestroy when destroyed, after OnDisable, only if Awake ran.
// Overrides of Update, LateUpdate and FixedUpdate must not call this class's
// own versions: those mark the callback as unused so the frame loop stops
// calling it on this behaviour.
//
// Routines stop when the object leaves the active hierarchy or the behaviour
// is destroyed; disabling the behaviour alone leaves them running, as engines
// do. Invokes run on scaled time whatever the enabled state, until destroyed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/object/component.h"

namespace engine {

class Behaviour : public Component {
 public:
  static void RegisterType();
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  // Runs `routine` to its first wait now, then on as its waits allow.
  // Refused (logged, empty reference) when the object is inactive.
  RoutineRef StartRoutine(Routine routine);
  void StopRoutine(RoutineRef routine);
  void StopAllRoutines();

  // Calls the method registered under `method` for this class (NOX_INVOKABLE)
  // once `delay` seconds of scaled time have passed.
  void Invoke(std::string_view method, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

  // Brings the frame callbacks marked unused back into the frame loop, for a
  // behaviour that learns at run time which ones it has (the Lua-forwarding
  // components, whose functions scripts set). From the next walk on they
  // take their turn after the others.
  void ResumeFrameCallbacks();

 private:
  friend class World;
  friend class Engine;

  enum UnusedCallback : uint8_t { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };

  int32_t start_index_ = -1;
  int32_t update_index_ = -1;
  int32_t late_index_ = -1;
  int32_t fixed_index_ = -1;
  bool enabled_ = true;
  bool live_ = false;  // OnEnable was the last of OnEnable/OnDisable to run
  bool awoken_ = false;
  bool started_ = false;
  uint8_t unused_ = 0;
};

}  // namespace engine
