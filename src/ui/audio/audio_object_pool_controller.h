// The static door to the one shared audio pool; the pool's object is made on
// first use and survives scene loads.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ui/audio/shared_audio_pool.h"

class AudioObjectPoolController {
 public:
  static engine::SceneObject* Instantiate(const engine::SceneObject* audioPrefab, engine::Transform* parent);
  static engine::SceneObject* Instantiate(const engine::SceneObject* audioPrefab, const glm::vec3& position,
                                          const glm::quat& rotation, engine::Transform* parent);
  static void Release(engine::SceneObject* obj);
  static void Preload(const engine::SceneObject* audioPrefab, int count);
  static void DestroyObjectPool();
  static SharedAudioPool* GetAudioObjectPool();

 private:
  static engine::Handle<SharedAudioPool> _audioObjectPool;
  static bool _isInitedPool;
};
