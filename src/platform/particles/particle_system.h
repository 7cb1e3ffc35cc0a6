// Particle systems as far as the game drives them: restart, play, stop, the
// sorting order of their renderer and the list of live particles that
// scripts read and write. Headless, no particle is emitted or moved; the
// playback time only advances when simulated to a time.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/component.h"
#include "platform/render/material_renderer.h"

namespace engine {

// One particle of a system.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
  float startSize = 0.0f;
  float rotation = 0.0f;
};

// Draws the particles of the particle system on the same object.
class ParticleSystemRenderer : public MaterialRenderer {
 public:
  static void RegisterType();
  int sortingOrder = 0;
};

class ParticleSystem : public Component {
 public:
  static void RegisterType();
  float duration = 5.0f;

  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  // How often Play and a restarting Simulate ran (tests watch restarts).
  int playCount() const { return play_count_; }
  int restartCount() const { return restart_count_; }

  // Moves playback to `t` seconds; with `restart` from the beginning. The
  // system is paused afterwards, as simulating leaves it.
  void Simulate(float t, bool withChildren, bool restart);
  void Play(bool withChildren);
  void Stop(bool withChildren);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Copies the live particles into the front of `out` (as many as fit);
  // answers how many were copied.
  int GetParticles(std::vector<Particle>& out) const;
  // The live particles become the given ones; those with no lifetime left
  // are dead and dropped.
  void SetParticles(const std::vector<Particle>& particles);

  // The renderer beside it; null when the object has none.
  ParticleSystemRenderer* renderer() const;

 private:
  template <class F>
  void Apply(bool withChildren, F&& f);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0.0f;
  int play_count_ = 0;
  int restart_count_ = 0;
};

}  // namespace engine
