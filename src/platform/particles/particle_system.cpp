#include "platform/particles/particle_system.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {

void ParticleSystem::RegisterType() {
  NOX_COMPONENT(ParticleSystem, "ParticleSystem", Component).Field("duration", &ParticleSystem::duration);
}
void ParticleSystemRenderer::RegisterType() {
  NOX_COMPONENT(ParticleSystemRenderer, "ParticleSystemRenderer", Component)
      .Field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
}

template <class F>
void ParticleSystem::Apply(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : sceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  Apply(withChildren, [&](ParticleSystem& p) {
    p.time_ = restart ? t : p.time_ + t;
    p.playing_ = false;
    if (restart) ++p.restart_count_;
  });
}

void ParticleSystem::Play(bool withChildren) {
  Apply(withChildren, [](ParticleSystem& p) {
    p.playing_ = true;
    ++p.play_count_;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  Apply(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

ParticleSystemRenderer* ParticleSystem::renderer() const { return GetComponent<ParticleSystemRenderer>(); }

}  // namespace engine
