// Particle systems as far as the game drives them: restart, play, stop and
// the sorting order of their renderer. Headless, no particle is simulated;
// the playback time only advances when simulated to a time.
#pragma once

#include "platform/object/component.h"

namespace engine {

// Draws the particles of the particle system on the same object.
class ParticleSystemRenderer : public Component {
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

  // The renderer beside it; null when the object has none.
  ParticleSystemRenderer* renderer() const;

 private:
  template <class F>
  void Apply(bool withChildren, F&& f);

  bool playing_ = false;
  float time_ = 0.0f;
  int play_count_ = 0;
  int restart_count_ = 0;
};

}  // namespace engine
