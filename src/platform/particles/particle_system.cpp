/*
 * Keeps playback state and a particle list for a system, with nothing simulated behind them.
 * Simulate, Play and Stop hand a small change to Apply, which runs it on this system alone or on
 * those its child search finds. GetParticles and SetParticles copy by value, so a script's edits
 * count only once it hands them back.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {

void ParticleSystem::RegisterType() {
  NOX_COMPONENT(ParticleSystem, "ParticleSystem", Component).Field("duration", &ParticleSystem::duration);
}
void ParticleSystemRenderer::RegisterType() {
  NOX_COMPONENT(ParticleSystemRenderer, "ParticleSystemRenderer", MaterialRenderer)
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
    // From a time of 2, Simulate with t = 0.5 gives 2.5, or 0.5 when restarting.
    p.time_ = restart ? t : p.time_ + t;
    p.playing_ = false;
    if (restart) {
      ++p.restart_count_;
      p.particles_.clear();
    }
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

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  // The size of out is the limit: with 10 slots and 3 live particles, the last 7 slots keep their
  // old contents.
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
  particles_.clear();
  for (const Particle& p : particles) {
    if (p.remainingLifetime > 0.0f) particles_.push_back(p);
  }
}

ParticleSystemRenderer* ParticleSystem::renderer() const { return GetComponent<ParticleSystemRenderer>(); }

}  // namespace engine
