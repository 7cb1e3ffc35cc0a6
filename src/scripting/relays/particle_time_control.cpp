#include "scripting/relays/particle_time_control.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void ParticleTimeControl::RegisterType() {
  NOX_COMPONENT(ParticleTimeControl, "ParticleTimeControl", engine::Behaviour)
      .Field("duration", &ParticleTimeControl::duration)
      .Field("startOnBegin", &ParticleTimeControl::startOnBegin);
}

void ParticleTimeControl::Awake() {
  if (!startOnBegin) return;
  // By the objects' own switches below this one: while a whole tree wakes,
  // the objects under this one may not read active in the hierarchy yet.
  const engine::Transform* top = transform();
  for (engine::ParticleSystem* p : sceneObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    bool active = true;
    for (const engine::Transform* t = p->transform(); active && t != top; t = t->parent()) {
      active = t->sceneObject()->activeSelf();
    }
    if (active) particles.emplace_back(p);
  }
}

void ParticleTimeControl::OnEnable() {
  if (!startOnBegin) return;
  time = 0.0f;
  for (const auto& handle : particles) {
    if (engine::ParticleSystem* p = handle.Get()) {
      p->Simulate(0.0f, false, true);
      p->Play(false);
    }
  }
}

void ParticleTimeControl::Update() {
  time += engine::Time::deltaTime();
  if (time < duration) return;
  time = 0.0f;
  if (!onComplete) return;
  // Held for the call: the callback may replace itself.
  const ParticleCompleteDelegate held = onComplete;
  held();
}
