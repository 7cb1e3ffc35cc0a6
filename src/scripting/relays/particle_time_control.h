// Restarts the particle systems under it whenever it is enabled (when asked
// to) and calls a completion callback every `duration` seconds of scaled time
// while it is enabled.
#pragma once

#include <vector>

#include "platform/object/behaviour.h"
#include "platform/particles/particle_system.h"
#include "scripting/relays/script_delegate.h"

class ParticleTimeControl : public engine::Behaviour {
 public:
  static void RegisterType();
  using ParticleCompleteDelegate = ScriptDelegate<>;

  float duration = 0.0f;
  float time = 0.0f;
  // Read when the component wakes: only then are the particle systems collected.
  bool startOnBegin = false;
  ParticleCompleteDelegate onComplete;
  // Collected at wake-up when `startOnBegin`; empty otherwise.
  std::vector<engine::Handle<engine::ParticleSystem>> particles;

  void OnComplete(ParticleCompleteDelegate callback) { onComplete = std::move(callback); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
